// The explanation line of a failure stop: one line on standard error,
// written right after the failure report, that says in words what the
// report's number and location stand for, so that no tool and no source
// tree is needed to act on it:
//
//   termite_count: input.txt: cannot open: No such file or directory (failure 2)
//   termite_count: input.txt:2: value out of range (failure 201 at termite/termite_count.cc:64)
//   box_pack: division by zero or a quotient beyond 16 bits (failure 200 at boxpack/packing.cc:25)
//
// - A failed file operation names the file, the operation and the
//   system's own reason (the text of the errno behind it).
// - A malformed number (106), a value out of range (201) or a call that
//   cannot be split (202) met while an input file is open names that file
//   and the line the reader stood on: the line of the last character it
//   consumed, a line end counting to the line it ends (1 before anything
//   is consumed). A malformed number read as a token is shown too.
// - Every other failure (200, 203, 207, and 201 or 202 after the input is
//   closed) says what happened.
// The place after "at" is the source file, by its path in the tree, and the
// line that the report's location stands for. When the input being read
// starts with the UTF-8 byte-order mark (a file saved as "UTF-8 with BOM",
// whose first number the mark makes malformed), a failure met while
// reading it is followed by what the mark is and how to save the file
// without it:
//
//   poly_mul: input.txt:1: malformed number (failure 106 at polymul/poly_reader.cc:56); the
//   file starts with a UTF-8 byte-order mark (EF BB BF); save it without one: sed -i
//   '1s/^\xEF\xBB\xBF//' input.txt
//
// (one line). Windows users' files often reach Linux, so Linux's line
// names Notepad's way too: "UTF-8" writes no mark in Notepad from Windows
// 10 1903 on, "ANSI" is the encoding without one before. On Windows the way
// is that of the Notepad of the Windows the program runs on:
//
//   ...; save it without one: in Notepad, Save As with the encoding "UTF-8", not "UTF-8 with BOM"
//   ...; save it without one: in Notepad, Save As with the encoding "ANSI" (this Windows' Notepad puts the mark before "UTF-8")
//
// Readers and writers record what the line needs in the failure state
// (common/failure_state.h); the failure stop (common/failure.h) writes the
// line. Nothing here allocates, so the out-of-memory stop explains itself
// too.

#ifndef COMMON_EXPLANATION_H_
#define COMMON_EXPLANATION_H_

#include <cstddef>

#include "common/console.h"
#include "common/failure_state.h"

namespace common {

// The words for what failure number means when nothing more is known
// ("value out of range"); "failure" for a number without words of its own.
const char* FailureWords(int number);

// Which encoding of Notepad's Save As writes a text without the mark:
// "UTF-8" (Windows 10 1903 and later), "ANSI" (Windows 7 to 10 1809, whose
// "UTF-8" writes the mark), or not known (the text names both).
enum class Notepad { Unknown, Ansi, Utf8 };

// The Notepad of Windows version major.minor, build number build.
Notepad NotepadOfWindows(unsigned major, unsigned minor, unsigned build);

// How to save file, which starts with the UTF-8 byte-order mark EF BB BF,
// without it, in the words of system, into buffer (cut to size - 1 bytes
// and ended by a NUL): on Linux the command that removes the mark and the
// encodings of Notepad, on Windows the encoding to choose in Save As of
// notepad. Makes no allocation. REQUIRES: file is not null, buffer holds
// size >= 1 bytes.
void FormatByteOrderMarkRemedyFor(System system, Notepad notepad, const char* file, char* buffer,
                                  size_t size);

// FormatByteOrderMarkRemedyFor with the Notepad of the Windows this program
// runs on (common/console.h's WindowsVersion; Unknown elsewhere).
void FormatByteOrderMarkRemedy(System system, const char* file, char* buffer, size_t size);

// Writes the explanation of the failure stop with number at where to fd
// (nothing when fd is negative). Makes no allocation.
void WriteExplanation(int fd, int number, const SourcePlace& where);

}  // namespace common

#endif  // COMMON_EXPLANATION_H_
