// The Windows console as the programs meet it: standard error a console
// (console_windows_test.sh starts this program with standard error a
// pseudo-terminal, which wine gives a program as its console), standard
// output a file.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "common/console.h"

namespace common {
namespace {

bool StandardErrorIsAConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

TEST(ConsoleWindows, OnlyAConsoleIsATerminal) {
  ASSERT_TRUE(StandardErrorIsAConsole()) << "run through console_windows_test.sh";
  EXPECT_TRUE(IsTerminal(2));
  EXPECT_FALSE(IsTerminal(1));  // a file
  // The C library's isatty takes the NUL device for a terminal.
  const int nul = _open("NUL", _O_WRONLY | _O_BINARY);
  ASSERT_GE(nul, 0);
  EXPECT_FALSE(IsTerminal(nul));
  _close(nul);
  int pipe[2];
  ASSERT_EQ(_pipe(pipe, 64, _O_BINARY), 0);
  EXPECT_FALSE(IsTerminal(pipe[1]));
  _close(pipe[0]);
  _close(pipe[1]);
}

// A console starts without virtual-terminal processing; the first question
// switches it on, so that ESC [ K erases and is never shown as text.
TEST(ConsoleWindows, ErasingSwitchesVirtualTerminalProcessingOn) {
  ASSERT_TRUE(StandardErrorIsAConsole()) << "run through console_windows_test.sh";
  const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  ASSERT_TRUE(GetConsoleMode(console, &mode));
  ASSERT_TRUE(SetConsoleMode(console, mode & ~ENABLE_VIRTUAL_TERMINAL_PROCESSING));
  EXPECT_TRUE(TerminalErasesLine(2));
  ASSERT_TRUE(GetConsoleMode(console, &mode));
  EXPECT_NE(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
  EXPECT_TRUE(TerminalErasesLine(2));  // on already
  EXPECT_FALSE(TerminalErasesLine(1));
}

// A console that refuses virtual-terminal processing cannot erase a line:
// the progress line then covers the old text with spaces (the bytes are
// message_line_windows_test's). Under wine the one such console is a
// handle to it without write access, since switching the mode takes the
// same access as writing; wine's console takes the mode on any other.
TEST(ConsoleWindows, AConsoleThatRefusesVirtualTerminalProcessingCannotErase) {
  ASSERT_TRUE(StandardErrorIsAConsole()) << "run through console_windows_test.sh";
  const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  ASSERT_TRUE(GetConsoleMode(console, &mode));
  ASSERT_TRUE(SetConsoleMode(console, mode & ~ENABLE_VIRTUAL_TERMINAL_PROCESSING));
  const HANDLE readOnly = CreateFileA("CONOUT$", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(readOnly), _O_RDONLY | _O_BINARY);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(IsTerminal(fd));
  EXPECT_FALSE(TerminalErasesLine(fd));
  EXPECT_FALSE(TerminalErasesLine(fd)) << "asked again";
  DWORD after = 0;
  ASSERT_TRUE(GetConsoleMode(console, &after));
  EXPECT_EQ(after & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u) << "the refused switch changed the mode";
  _close(fd);
  // The console itself still takes it.
  EXPECT_TRUE(TerminalErasesLine(2));
}

// The version is the system's own, not the newest one the manifest names.
TEST(ConsoleWindows, WindowsVersionIsTheSystems) {
  unsigned major = 0, minor = 0, build = 0;
  ASSERT_TRUE(WindowsVersion(&major, &minor, &build));
  EXPECT_GE(major, 6u);
  EXPECT_GT(build, 0u);
}

}  // namespace
}  // namespace common
