// The failure state of a run, which every read and write consults: the
// failure mode, the pending failure of file operations and malformed
// numbers, and what is known of that failure beyond its number, for the
// explanation line (common/explanation.h). Readers and writers record here
// at the moment a failure happens; the failure stop (common/failure.h)
// reads it. Nothing here allocates.

#ifndef COMMON_FAILURE_STATE_H_
#define COMMON_FAILURE_STATE_H_

#include <cstddef>
#include <cstdint>

#include "common/failure_numbers.h"
#include "common/os_error.h"

namespace common {

class TextReader;

// A place in the source: the file and line of the code that calls an
// operation taking a defaulted SourcePlace.
struct SourcePlace {
  constexpr SourcePlace(const char* f = __builtin_FILE(), unsigned l = __builtin_LINE())
      : file(f), line(l) {}
  const char* file;
  unsigned line;
};

enum class FailureMode { Strict, Lenient };

// The state behind Mode and PendingFailure; kept here so that both are
// inlined. Only failure_state.cc changes it.
namespace run_state {
extern FailureMode mode;
extern int pending;
}  // namespace run_state

// Starts the state of a run (StartProgram calls it): the failure mode, no
// pending failure, nothing recorded, no input being read.
void StartFailureState(FailureMode mode);

// The failure mode of this run.
inline FailureMode Mode() { return run_state::mode; }
inline bool IsStrict() { return Mode() == FailureMode::Strict; }

// The pending failure number, 0 while none is pending.
inline int PendingFailure() { return run_state::pending; }

// Records a failure of a file operation or a malformed number. A later
// failure overwrites an earlier one, and what was recorded with it.
// REQUIRES: 1 <= number <= 255.
void SetPendingFailure(int number);

// Records a failed file operation: sets the pending failure to number and
// keeps the file's name, the operation and the system's error number err
// for the explanation. REQUIRES: 1 <= number <= 255, name is not null.
void SetFileFailure(int number, const char* name, FileOperation op, int err);

// The most characters of a malformed number token that count, and that
// the explanation shows.
constexpr size_t TokenShown = 32;

// Records a malformed number token: sets the pending failure to 106 and
// keeps the token's first characters (at most TokenShown).
void SetNumberFailure(const uint8_t* token, size_t length);

// What is known of the pending failure beyond its number.
struct FailureDetails {
  enum class Kind { Nothing, File, Number };
  Kind kind = Kind::Nothing;
  int number = 0;  // the pending failure the details belong to
  // Kind::File: the file's name (cut to 255 characters), the operation and
  // the errno behind it.
  char name[256] = {};
  FileOperation op = FileOperation::Open;
  int err = 0;
  // Kind::Number: the token's first characters.
  uint8_t token[TokenShown] = {};
  size_t tokenLength = 0;
};

// The details of the pending failure; kind Nothing when nothing more than
// its number is known.
const FailureDetails& PendingFailureDetails();

// Makes reader the input being read, whose file and line a failure met
// while reading names; nullptr when no input is open. A reader calls it
// when it opens and closes.
void SetInputBeingRead(const TextReader* reader);

// The input being read, or nullptr.
const TextReader* InputBeingRead();

}  // namespace common

#endif  // COMMON_FAILURE_STATE_H_
