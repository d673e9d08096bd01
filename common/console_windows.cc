// The Windows form of the console. The Windows bundle holds each program's
// manual as a text file beside the .exe files.

#include <windows.h>

#include <io.h>

#include "common/console.h"

namespace common {
namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

System ThisSystem() { return System::Windows; }

bool IsTerminal(int fd) {
  DWORD mode = 0;
  return GetConsoleMode(HandleOf(fd), &mode) != 0;
}

bool TerminalErasesLine(int fd) {
  const HANDLE handle = HandleOf(fd);
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  return SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::string ManualReference(const char* program) {
  return std::string(program) + ".txt, in the folder of " + program + ".exe";
}

bool WindowsVersion(unsigned* major, unsigned* minor, unsigned* build) {
  // RtlGetVersion tells the true version; GetVersionEx tells at most the
  // newest Windows that the program's manifest names.
  using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return false;
  const auto get =
      reinterpret_cast<GetVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (get == nullptr || get(&info) != 0) return false;
  *major = info.dwMajorVersion;
  *minor = info.dwMinorVersion;
  *build = info.dwBuildNumber;
  return true;
}

}  // namespace common
