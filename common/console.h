// The console: what a program asks of the terminal that standard error may
// be, where its --help says the manual is, and whose conventions the words
// a person reads follow. One form for each system: console_linux.cc (Linux) and
// console_windows.cc.

#ifndef COMMON_CONSOLE_H_
#define COMMON_CONSOLE_H_

#include <string>

namespace common {

// The systems whose users the programs speak to: each has its own way to
// convert a file's line ends and its own form of the manual.
enum class System { Linux, Windows };

// The system this build runs on.
System ThisSystem();

// True when fd is a terminal (on Windows a console) that a person watches.
bool IsTerminal(int fd);

// True when fd, a terminal, erases to the end of the line on ESC [ K:
// always on Linux. On Windows a console takes it once its virtual-terminal
// processing is on, which this switches on where the console allows it; an
// older console does not (nor does anything but a console), and a line is
// then erased by overwriting it with spaces. Async-signal-safe.
bool TerminalErasesLine(int fd);

// Where the manual of program is, as --help names it: "man program" on
// Linux; on Windows the manual's file in the folder that holds the .exe.
// REQUIRES: program is not null.
std::string ManualReference(const char* program);

// The version of the Windows this program runs on, as the system itself
// reports it (not as a manifest lets GetVersionEx tell it): true with
// *major, *minor and *build set on Windows, false elsewhere.
// REQUIRES: major, minor and build are not null.
bool WindowsVersion(unsigned* major, unsigned* minor, unsigned* build);

}  // namespace common

#endif  // COMMON_CONSOLE_H_
