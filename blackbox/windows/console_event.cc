// console_event EVENT DELAY COMMAND: starts COMMAND (a program and its
// arguments, one string) in the current folder, with this program's
// standard files, on a console of this program's own (AllocConsole),
// which COMMAND shares, and after DELAY milliseconds sends a console
// control event the Windows way (GenerateConsoleCtrlEvent), as a person
// at the console would:
//
//   c          Ctrl-C to every process of the console; this program's own
//              handler takes it
//   ignored-c  the same, COMMAND started with Ctrl-C ignored by its parent
//              (SetConsoleCtrlHandler(NULL, TRUE) here, which a child
//              inherits)
//   break      Ctrl-Break to COMMAND started in a process group of its own
//              (how a console sends Ctrl-Break to one program)
//
// It waits for COMMAND to end (60 seconds at most) and writes "sent" and
// "exit N" (COMMAND's status) on standard output. Exit status 0 when
// COMMAND ended, 2 for a wrong call, 3 when the event could not be sent
// ("cannot send" and the system's error code on standard output), 4 when
// COMMAND did not start or did not end. A helper of ctrl_events_test.sh.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// This program's own handler: it stays to see COMMAND end.
BOOL WINAPI KeepRunning(DWORD) { return TRUE; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const bool isBreak = std::strcmp(argv[1], "break") == 0;
  const bool ignored = std::strcmp(argv[1], "ignored-c") == 0;
  if (!isBreak && !ignored && std::strcmp(argv[1], "c") != 0) return 2;
  const DWORD delay = static_cast<DWORD>(std::atoi(argv[2]));
  std::string command = argv[3];

  // COMMAND gets this program's standard files, whatever the console.
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  // A console of its own, which COMMAND shares: the console that the
  // events go through.
  FreeConsole();
  AllocConsole();
  SetConsoleCtrlHandler(KeepRunning, TRUE);
  if (ignored) SetConsoleCtrlHandler(nullptr, TRUE);
  PROCESS_INFORMATION child{};
  const DWORD flags = isBreak ? CREATE_NEW_PROCESS_GROUP : 0;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                      &startup, &child)) {
    std::printf("cannot start %s: error %lu\n", argv[3], GetLastError());
    return 4;
  }
  Sleep(delay);
  const BOOL sent = isBreak ? GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, child.dwProcessId)
                            : GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  if (!sent) {
    std::printf("cannot send: error %lu\n", GetLastError());
    TerminateProcess(child.hProcess, 99);
    return 3;
  }
  std::printf("sent\n");
  if (WaitForSingleObject(child.hProcess, 60000) != WAIT_OBJECT_0) {
    std::printf("%s did not end\n", argv[3]);
    TerminateProcess(child.hProcess, 99);
    return 4;
  }
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  std::printf("exit %lu\n", status);
  return 0;
}
