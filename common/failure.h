// The failure conventions shared by every program: the start of a run, the
// failure stop with its report, the range test, the failure test and the
// normal end. The failure mode and the pending failure they act on are the
// failure state's (common/failure_state.h).
//
// A program calls StartProgram once, first. In strict mode a failed range
// test stops the program at once; a failed file operation only records a
// pending failure, which the next CheckFailure turns into a failure stop.
// In lenient mode nothing is ever tested and the pending failure silences
// all later reading and writing.

#ifndef COMMON_FAILURE_H_
#define COMMON_FAILURE_H_

#include <cstdint>

// The failure mode, the failure numbers, the pending failure and the
// source place come from the failure state, on which this unit stands.
#include "common/failure_state.h"

namespace common {

// Called once at the start of a run: starts the failure state in mode
// (common/failure_state.h), clears the line-end record
// (common/line_end_note.h), opens the console writer on consoleFd and
// takes errorFd as standard error (see ErrorFd).
//
// Starts the signal handling of common/signals.h: SIGPIPE and SIGXFSZ
// ignored, so failed writes take their failure numbers; the keyboard
// interrupt ends the run with status 255 and no report, unless SIGINT is
// ignored when the run starts: an inherited ignore stays.
//
// Installs the out-of-memory handler: an allocation that fails anywhere in
// the program ends it through RunError 203 with its report, in both modes.
// The report's location is that of the handler in failure.cc, the same for
// every failed allocation.
void StartProgram(FailureMode mode, int consoleFd = 1, int errorFd = 2);

// The descriptor of standard error for this run: StartProgram's errorFd,
// or -1 when that was not open at the start, so that no message reaches a
// file the program opened later under its number.
int ErrorFd();

// The failure stop: closes the console writer, writes
// "Runtime error NNN at XXXX:XXXX." and CR LF to standard output and ends
// the program with exit status number. The location names the place in the
// source that called it. Files opened by the program are not completed.
// Then the explanation line (common/explanation.h) goes to standard error,
// and in strict mode the line-end note after it when it applies.
// REQUIRES: 1 <= number <= 255.
[[noreturn]] void RunError(
    int number, SourcePlace where = SourcePlace());

// Strict mode: RunError 201 when value lies outside lowest..highest.
// Lenient mode: nothing.
inline void CheckRange(
    int32_t value, int32_t lowest, int32_t highest,
    SourcePlace where = SourcePlace()) {
  if ((value < lowest || value > highest) && IsStrict()) {
    RunError(FailureRange, where);
  }
}

// The failure test: in strict mode, RunError with the pending failure when
// one is set. Lenient mode: nothing.
inline void CheckFailure(
    SourcePlace where = SourcePlace()) {
  if (PendingFailure() != 0 && IsStrict()) RunError(PendingFailure(), where);
}

// The normal end: closes the console writer and ends with status. In
// strict mode the line-end note goes to standard error when it applies.
[[noreturn]] void ExitProgram(int status);

// How a run really ends. The default handler ends the process with the
// status; unit tests and fuzz targets install one that throws or jumps so
// that a whole program can run in-process. A handler must not return.
using StopHandler = void (*)(int status);
void SetStopHandler(StopHandler handler);

// The location text of a report for a source place: two groups of four
// upper-case hexadecimal digits, a number for the file and the line.
void FormatLocation(const SourcePlace& where, char out[10]);

}  // namespace common

#endif  // COMMON_FAILURE_H_
