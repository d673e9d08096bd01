// The console: what a program asks of the terminal that standard error may
// be, and where its --help says the manual is. One form for each system:
// console.cc (Linux) and console_windows.cc.

#ifndef COMMON_CONSOLE_H_
#define COMMON_CONSOLE_H_

#include <string>

namespace common {

// True when fd is a terminal (on Windows a console) that a person watches.
bool IsTerminal(int fd);

// True when the terminal fd erases to the end of the line on ESC [ K. On
// Windows a console takes it once its virtual-terminal processing is on,
// which this switches on where the console allows it; an older console
// does not, and a line is then erased by overwriting it with spaces.
// REQUIRES: IsTerminal(fd).
bool TerminalErasesLine(int fd);

// Where the manual of program is, as --help names it: "man program" on
// Linux; on Windows the manual's file in the folder that holds the .exe.
// REQUIRES: program is not null.
std::string ManualReference(const char* program);

}  // namespace common

#endif  // COMMON_CONSOLE_H_
