// The Windows signal layer in a console (console_windows_test.sh): a
// Ctrl-C sent to a child process that has started the signal handling
// with a cleanup runs the cleanup and ends the child with InterruptStatus.
// (Ctrl-Break has no test: wine hands a console's Ctrl-Break to a program
// as SIGQUIT, which never reaches its console handler.)

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/signals.h"

namespace common {
namespace {

constexpr char ChildWord[] = "--interrupted-child";

// The child (started with ChildWord in the working directory of the
// test): the signal handling started with a cleanup that writes
// cleanup.txt, then ready.txt to say it waits, then 30 seconds of waiting.
int InterruptedChild() {
  StartSignalHandling();
  SetInterruptCleanup([] {
    const HANDLE file = CreateFileA("cleanup.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    WriteFile(file, "cleaned up", 10, &done, nullptr);
    CloseHandle(file);
  });
  std::ofstream("ready.txt") << "ready";
  Sleep(30000);
  return 0;
}

// The parent keeps running through the Ctrl-C it sends to its console.
BOOL WINAPI ParentTakesCtrlC(DWORD event) { return event == CTRL_C_EVENT; }

struct Interrupted {
  DWORD status = 0;
  bool cleanedUp = false;
};

// Starts the child, sends a Ctrl-C to every process of the console once
// the child waits, as the keyboard sends it, and returns how the child
// ended.
Interrupted InterruptChild() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() /
                       ("signals_windows_test." + std::to_string(GetCurrentProcessId()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = std::string("\"") + self + "\" " + ChildWord;
  STARTUPINFOA start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  Interrupted got;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      dir.string().c_str(), &start, &child)) {
    ADD_FAILURE() << "cannot start the child: " << GetLastError();
    return got;
  }
  for (int waited = 0; waited < 30000 && !fs::exists(dir / "ready.txt"); waited += 20) Sleep(20);
  EXPECT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  if (WaitForSingleObject(child.hProcess, 30000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the child goes on after the event";
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, INFINITE);
  }
  GetExitCodeProcess(child.hProcess, &got.status);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  std::ifstream mark(dir / "cleanup.txt");
  std::stringstream text;
  text << mark.rdbuf();
  got.cleanedUp = text.str() == "cleaned up";
  mark.close();
  fs::remove_all(dir);
  return got;
}

TEST(InterruptWindows, CtrlCRunsTheCleanupAndEndsTheRun) {
  ASSERT_TRUE(SetConsoleCtrlHandler(ParentTakesCtrlC, TRUE));
  const Interrupted got = InterruptChild();
  SetConsoleCtrlHandler(ParentTakesCtrlC, FALSE);
  EXPECT_EQ(got.status, static_cast<DWORD>(InterruptStatus));
  EXPECT_TRUE(got.cleanedUp);
}

}  // namespace
}  // namespace common

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], common::ChildWord) == 0) return common::InterruptedChild();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
