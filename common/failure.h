// The failure conventions shared by every program: the failure mode of the
// run, the pending failure of file operations and malformed numbers, the
// failure stop with its report, the range test, and the normal end.
//
// A program calls StartProgram once, first. In strict mode a failed range
// test stops the program at once; a failed file operation only records a
// pending failure, which the next CheckFailure turns into a failure stop.
// In lenient mode nothing is ever tested and the pending failure silences
// all later reading and writing.

#ifndef COMMON_FAILURE_H_
#define COMMON_FAILURE_H_

#include <cstddef>
#include <cstdint>

namespace common {

// A place in the source: the file and line of the code that calls an
// operation taking a defaulted SourcePlace.
struct SourcePlace {
  constexpr SourcePlace(const char* f = __builtin_FILE(), unsigned l = __builtin_LINE())
      : file(f), line(l) {}
  const char* file;
  unsigned line;
};

enum class FailureMode { Strict, Lenient };

// Failure numbers used across the programs.
constexpr int FailureFileNotFound = 2;
constexpr int FailurePathNotFound = 3;
constexpr int FailureTooManyOpenFiles = 4;
constexpr int FailureAccessDenied = 5;
constexpr int FailureDiskFull = 101;
constexpr int FailureFileNotOpen = 103;
constexpr int FailureInvalidNumber = 106;
constexpr int FailureDivisionByZero = 200;
constexpr int FailureRange = 201;
constexpr int FailureStackOverflow = 202;
constexpr int FailureOutOfMemory = 203;
constexpr int FailureFloatOverflow = 207;

// Called once at the start of a run: sets the failure mode, clears the
// pending failure, the line-end record (common/line_end_note.h) and the
// failure record (common/explanation.h), opens the console writer on
// consoleFd and takes errorFd as standard error (see ErrorFd).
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

// The state of the run behind Mode and PendingFailure, which every read
// and write consults; kept here so that both are inlined. Only failure.cc
// changes it.
namespace run_state {
extern FailureMode mode;
extern int pending;
}  // namespace run_state

// The failure mode of this run.
inline FailureMode Mode() { return run_state::mode; }
inline bool IsStrict() { return Mode() == FailureMode::Strict; }

// The pending failure number, 0 while none is pending.
inline int PendingFailure() { return run_state::pending; }

// Records a failure of a file operation or a malformed number. A later
// failure overwrites an earlier one, and what common/explanation.h recorded
// with it. REQUIRES: 1 <= number <= 255.
void SetPendingFailure(int number);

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

// Writes length bytes of text to fd, again after an interrupted write;
// returns false when fd took less. Makes no allocation, so the failure stop
// may use it whatever failed.
bool WriteAll(int fd, const char* text, size_t length);

// The location text of a report for a source place: two groups of four
// upper-case hexadecimal digits, a number for the file and the line.
void FormatLocation(const SourcePlace& where, char out[10]);

}  // namespace common

#endif  // COMMON_FAILURE_H_
