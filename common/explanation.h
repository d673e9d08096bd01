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
// (one line; on Windows the way to save it is Notepad's: "in Notepad, Save
// As with the encoding "UTF-8", not "UTF-8 with BOM"").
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

// How to save file, which starts with the UTF-8 byte-order mark EF BB BF,
// without it, in the words of system, into buffer (cut to size - 1 bytes
// and ended by a NUL): on Linux the command that removes the mark, on
// Windows the encoding to choose in Notepad's Save As. Makes no
// allocation. REQUIRES: file is not null, buffer holds size >= 1 bytes.
void FormatByteOrderMarkRemedy(System system, const char* file, char* buffer, size_t size);

// Writes the explanation of the failure stop with number at where to fd
// (nothing when fd is negative). Makes no allocation.
void WriteExplanation(int fd, int number, const SourcePlace& where);

}  // namespace common

#endif  // COMMON_EXPLANATION_H_
