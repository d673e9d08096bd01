// The line-end note of strict programs. Input files end their lines with
// CR LF, and a lone LF is a blank to the programs; a file written with
// Unix line ends therefore reads as one long line and usually fails in a
// puzzling way. When the part of its input that a strict program has read
// holds an LF and no CR, the end of the run (ExitProgram and RunError)
// writes one line to standard error:
//
//   <program>: note: <file> has no CR LF line ends; convert it with: unix2dos <file> (see <program>(1))
//
// (unix2dos comes with the Debian package dos2unix.) On Windows, which has
// no unix2dos and whose manuals are text files beside the .exe files, the
// command is Windows PowerShell's, which every Windows since 7 has, and
// runs from cmd as from PowerShell:
//
//   <program>: note: <file> has no CR LF line ends; convert it with: powershell -Command "(Get-Content <file>) | Set-Content -Encoding ascii <file>" (see <program>.txt)
//
// When the run ends with
// a failure stop, the note follows the explanation line of the failure.
// Nothing else changes: standard output, the exit status and the files stay
// as they are. The reader records here what it has read; failure.cc writes
// the note. termite_view, which is lenient and writes no note, puts the
// same words (from "<file> has no CR LF line ends") at the end of its line
// on input that it cannot run.

#ifndef COMMON_LINE_END_NOTE_H_
#define COMMON_LINE_END_NOTE_H_

#include <cstddef>

#include "common/console.h"

namespace common {

// Forgets everything recorded (the start of a run).
void ClearLineEndRecord();

// Starts the record of the input file name, of which nothing is read yet;
// a later call replaces the record. REQUIRES: name is not null.
void RecordInputFile(const char* name);

// Records that the part of the input file read so far holds a CR (cr) or
// an LF (lf); a false argument records nothing.
void RecordLineEnds(bool cr, bool lf);

// The note after "<program>: " for the input file and program in the words
// of system, into buffer: cut to size - 1 bytes and ended by a NUL, no LF.
// Makes no allocation.
// REQUIRES: file and program are not null, buffer holds size >= 1 bytes.
void FormatLineEndNote(System system, const char* file, const char* program, char* buffer,
                       size_t size);

// The note without its "note: ": "<file> has no CR LF line ends; convert
// it with: ... (see ...)", into buffer as FormatLineEndNote puts the note.
// REQUIRES: as FormatLineEndNote.
void FormatLineEndMend(System system, const char* file, const char* program, char* buffer,
                       size_t size);

// True when the part of the recorded input file read so far holds an LF
// and no CR: the case in which WriteLineEndNote writes the note.
bool InputLacksCrLf();

// Writes the note (in the words of ThisSystem) to fd when the part of the recorded input file read
// holds an LF and no CR; otherwise writes nothing. Makes no allocation.
void WriteLineEndNote(int fd);

}  // namespace common

#endif  // COMMON_LINE_END_NOTE_H_
