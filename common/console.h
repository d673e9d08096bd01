// The console: what a program asks of the terminal that standard error may
// be, where its --help says the manual is, and how a person on the system
// mends an input file. One form for each system: console.cc (Linux) and
// console_windows.cc.

#ifndef COMMON_CONSOLE_H_
#define COMMON_CONSOLE_H_

#include <cstddef>
#include <string>

namespace common {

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

// How to save file, which starts with the UTF-8 byte-order mark EF BB BF,
// without it: on Linux the command that removes the mark ("sed -i
// '1s/^\xEF\xBB\xBF//' input.txt"); on Windows the encoding to choose in
// Notepad's Save As. Put into buffer, which holds size bytes, and returned.
// Makes no allocation. REQUIRES: file and buffer are not null, size >= 1.
const char* ByteOrderMarkRemedy(const char* file, char* buffer, size_t size);

}  // namespace common

#endif  // COMMON_CONSOLE_H_
