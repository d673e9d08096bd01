/*
 * Holds the latest failure of a run in static storage: a number, plus details whose kind says
 * which other fields are meaningful. Both detailed setters go through SetPendingFailure, so a new
 * failure discards the old details.
 */
#include "common/failure_state.h"

#include <cstring>

namespace common {

namespace run_state {
FailureMode mode = FailureMode::Strict;
int pending = 0;
}  // namespace run_state

namespace {

FailureDetails details;
// Not owned: it must be reset before that reader is destroyed.
const TextReader* inputBeingRead = nullptr;

}  // namespace

void StartFailureState(FailureMode mode) {
  run_state::mode = mode;
  run_state::pending = 0;
  details.kind = FailureDetails::Kind::Nothing;
  inputBeingRead = nullptr;
}

void SetPendingFailure(int number) {
  run_state::pending = number;
  // Details never outlive the failure they belong to.
  details.kind = FailureDetails::Kind::Nothing;
}

void SetFileFailure(int number, const char* name, FileOperation op, int err) {
  // Comes first because it resets kind to Nothing, which would undo the File set below.
  SetPendingFailure(number);
  details.kind = FailureDetails::Kind::File;
  details.number = number;
  std::strncpy(details.name, name, sizeof details.name - 1);
  // strncpy adds no terminator when name has 255 or more characters.
  details.name[sizeof details.name - 1] = '\0';
  details.op = op;
  details.err = err;
}

void SetNumberFailure(const uint8_t* token, size_t length) {
  SetPendingFailure(FailureInvalidNumber);
  details.kind = FailureDetails::Kind::Number;
  details.number = FailureInvalidNumber;
  // A 40-digit token keeps 32 bytes, with no terminator, so tokenLength marks the end.
  details.tokenLength = length < TokenShown ? length : TokenShown;
  std::memcpy(details.token, token, details.tokenLength);
}

const FailureDetails& PendingFailureDetails() { return details; }

void SetInputBeingRead(const TextReader* reader) { inputBeingRead = reader; }

const TextReader* InputBeingRead() { return inputBeingRead; }

}  // namespace common
