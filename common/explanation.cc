#include "common/explanation.h"

#include <cstdio>

#include "common/console.h"
#include "common/failure_state.h"
#include "common/message_line.h"
#include "common/reader.h"

namespace common {
namespace {

using Kind = FailureDetails::Kind;

const char* OperationWords(FileOperation op) {
  switch (op) {
    case FileOperation::Open: return "cannot open";
    case FileOperation::Create: return "cannot create";
    case FileOperation::Read: return "cannot read";
    case FileOperation::Write: return "cannot write";
    case FileOperation::Close: return "cannot close";
  }
  // Reached only by a value outside the enumerators. Leaving out a default lets the compiler warn
  // when a new operation has no words.
  return "cannot use";
}

// " (failure N at FILE:LINE)"
void AddPlace(MessageLine& line, int number, const SourcePlace& where) {
  // Only the low 8 bits are shown, so 201 stays 201 while 257 would appear as 1.
  line.Add(" (failure ").AddNumber(number & 0xFF).Add(" at ");
  line.Add(where.file).Add(":").AddNumber(where.line).Add(")");
}

// "; the file starts with a UTF-8 byte-order mark (EF BB BF); save it
// without one: " and how, for input that starts with the mark.
void AddByteOrderMark(MessageLine& line, const TextReader& input) {
  char remedy[320];
  FormatByteOrderMarkRemedy(ThisSystem(), input.name(), remedy, sizeof remedy);
  line.Add("; the file starts with a UTF-8 byte-order mark (EF BB BF); save it without one: ");
  line.Add(remedy);
}

}  // namespace

Notepad NotepadOfWindows(unsigned major, unsigned minor, unsigned build) {
  // Windows 10 is 10.0; its 1903 update is build 18362, whose Notepad
  // writes UTF-8 without the mark under "UTF-8".
  if (major > 10 || (major == 10 && (minor > 0 || build >= 18362))) return Notepad::Utf8;
  return Notepad::Ansi;
}

void FormatByteOrderMarkRemedyFor(System system, Notepad notepad, const char* file, char* buffer,
                                  size_t size) {
  if (system == System::Linux) {
    std::snprintf(buffer, size,
                  "sed -i '1s/^\\xEF\\xBB\\xBF//' %s (in Windows' Notepad: Save As with the "
                  "encoding \"UTF-8\" on Windows 10 1903 and later, \"ANSI\" before)",
                  file);
    return;
  }
  switch (notepad) {
    case Notepad::Utf8:
      std::snprintf(buffer, size,
                    "in Notepad, Save As with the encoding \"UTF-8\", not \"UTF-8 with BOM\"");
      break;
    case Notepad::Ansi:
      std::snprintf(buffer, size,
                    "in Notepad, Save As with the encoding \"ANSI\" (this Windows' Notepad puts "
                    "the mark before \"UTF-8\")");
      break;
    case Notepad::Unknown:
      std::snprintf(buffer, size,
                    "in Notepad, Save As with the encoding \"UTF-8\" on Windows 10 1903 and "
                    "later, \"ANSI\" before");
      break;
  }
}

void FormatByteOrderMarkRemedy(System system, const char* file, char* buffer, size_t size) {
  unsigned major = 0, minor = 0, build = 0;
  const Notepad notepad = WindowsVersion(&major, &minor, &build)
                              ? NotepadOfWindows(major, minor, build)
                              : Notepad::Unknown;
  FormatByteOrderMarkRemedyFor(system, notepad, file, buffer, size);
}

const char* FailureWords(int number) {
  switch (number) {
    case FailureFileNotOpen: return "close of a file that is not open";
    case FailureInvalidNumber: return "malformed number";
    case FailureDivisionByZero: return "division by zero or a quotient beyond 16 bits";
    case FailureRange: return "value out of range";
    case FailureUnsplittableCall: return "call cannot be split at midnight";
    case FailureOutOfMemory: return "out of memory";
    case FailureFloatOverflow: return "value too large to round to a 32-bit integer";
    default: return "failure";
  }
}

void WriteExplanation(int fd, int number, const SourcePlace& where) {
  if (fd < 0) return;
  // The record belongs to the pending failure; it explains this stop only
  // when the stop is the failure test that met that failure.
  const FailureDetails& details = PendingFailureDetails();
  const bool recorded = details.kind != Kind::Nothing && details.number == number &&
                        PendingFailure() == number;
  MessageLine line;
  if (recorded && details.kind == Kind::File) {
    line.Add(details.name).Add(": ").Add(OperationWords(details.op)).Add(": ");
    line.AddReason(details.err);
    line.Add(" (failure ").AddNumber(number & 0xFF).Add(")");
    line.WriteTo(fd);
    return;
  }
  const TextReader* input = InputBeingRead();
  const bool whileReading = input != nullptr && (number == FailureInvalidNumber ||
                                                 number == FailureRange ||
                                                 number == FailureUnsplittableCall);
  if (whileReading) {
    line.Add(input->name()).Add(":");
    line.AddNumber(static_cast<int64_t>(input->Line())).Add(": ");
  }
  line.Add(FailureWords(number));
  if (recorded && details.kind == Kind::Number) {
    line.Add(" ").AddQuoted(details.token, details.tokenLength);
  }
  AddPlace(line, number, where);
  if (whileReading && input->StartsWithByteOrderMark()) AddByteOrderMark(line, *input);
  line.WriteTo(fd);
}

}  // namespace common
