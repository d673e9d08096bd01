#include "common/explanation.h"

#include <cstring>

#include "common/message_line.h"
#include "common/reader.h"

namespace common {
namespace {

// Only the first 32 characters of a token count, and only they are shown.
constexpr size_t TokenShown = 32;

// What is known of the pending failure beyond its number.
enum class Detail { None, File, Number };

struct FailureRecord {
  Detail detail = Detail::None;
  int number = 0;
  // Detail::File: the file, the operation and the errno behind it.
  char name[256] = {};
  FileOperation op = FileOperation::Open;
  int err = 0;
  // Detail::Number: the token's first characters.
  uint8_t token[TokenShown] = {};
  size_t tokenLength = 0;
};

FailureRecord record;
const TextReader* inputBeingRead = nullptr;

const char* OperationWords(FileOperation op) {
  switch (op) {
    case FileOperation::Open: return "cannot open";
    case FileOperation::Create: return "cannot create";
    case FileOperation::Read: return "cannot read";
    case FileOperation::Write: return "cannot write";
    case FileOperation::Close: return "cannot close";
  }
  return "cannot use";
}

// " (failure N at FILE:LINE)"
void AddPlace(MessageLine& line, int number, const SourcePlace& where) {
  line.Add(" (failure ").AddNumber(number & 0xFF).Add(" at ");
  line.Add(where.file).Add(":").AddNumber(where.line).Add(")");
}

}  // namespace

void ClearFailureRecord() {
  record.detail = Detail::None;
  inputBeingRead = nullptr;
}

void ForgetFailureDetails() { record.detail = Detail::None; }

void SetFileFailure(int number, const char* name, FileOperation op, int err) {
  SetPendingFailure(number);
  record.detail = Detail::File;
  record.number = number;
  std::strncpy(record.name, name, sizeof record.name - 1);
  record.name[sizeof record.name - 1] = '\0';
  record.op = op;
  record.err = err;
}

void SetNumberFailure(const uint8_t* token, size_t length) {
  SetPendingFailure(FailureInvalidNumber);
  record.detail = Detail::Number;
  record.number = FailureInvalidNumber;
  record.tokenLength = length < TokenShown ? length : TokenShown;
  std::memcpy(record.token, token, record.tokenLength);
}

void SetInputBeingRead(const TextReader* reader) { inputBeingRead = reader; }

const TextReader* InputBeingRead() { return inputBeingRead; }

const char* FailureWords(int number) {
  switch (number) {
    case FailureFileNotOpen: return "close of a file that is not open";
    case FailureInvalidNumber: return "malformed number";
    case FailureDivisionByZero: return "division by zero or a quotient beyond 16 bits";
    case FailureRange: return "value out of range";
    case FailureStackOverflow: return "not enough stack left";
    case FailureOutOfMemory: return "out of memory";
    case FailureFloatOverflow: return "value too large to round to a 32-bit integer";
    default: return "failure";
  }
}

void WriteExplanation(int fd, int number, const SourcePlace& where) {
  if (fd < 0) return;
  // The record belongs to the pending failure; it explains this stop only
  // when the stop is the failure test that met that failure.
  const bool recorded = record.detail != Detail::None && record.number == number &&
                        PendingFailure() == number;
  MessageLine line;
  if (recorded && record.detail == Detail::File) {
    line.Add(record.name).Add(": ").Add(OperationWords(record.op)).Add(": ");
    line.AddReason(record.err);
    line.Add(" (failure ").AddNumber(number & 0xFF).Add(")");
    line.WriteTo(fd);
    return;
  }
  const bool whileReading =
      inputBeingRead != nullptr && (number == FailureInvalidNumber || number == FailureRange);
  if (whileReading) {
    line.Add(inputBeingRead->Name()).Add(":");
    line.AddNumber(static_cast<int64_t>(inputBeingRead->Line())).Add(": ");
  }
  line.Add(FailureWords(number));
  if (recorded && record.detail == Detail::Number) {
    line.Add(" ").AddQuoted(record.token, record.tokenLength);
  }
  AddPlace(line, number, where);
  line.WriteTo(fd);
}

}  // namespace common
