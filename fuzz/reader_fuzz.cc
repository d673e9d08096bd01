// Fuzz target for TextReader: the first bytes choose a sequence of reader
// operations, the failure mode and a small read size, the rest is the file
// they run over. Checks what every operation promises about what it
// yields, and that reading the file through a buffer of 1, 2 or 3 bytes
// (a refill between nearly every two characters) yields exactly what the
// normal buffer yields.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/failure.h"
#include "common/reader.h"
#include "testing/in_process.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Runs the operations ops[0, opCount) over "input.txt" with read size
// readSize (0: the normal buffer) and returns a trace of what they yielded.
std::string RunOperations(const uint8_t* ops, size_t opCount, bool lenient, size_t readSize,
                          const uint8_t* text, size_t textSize) {
  common::StartProgram(lenient ? common::FailureMode::Lenient : common::FailureMode::Strict);
  common::SetReadSizeForTesting(readSize);
  common::TextReader reader;
  reader.Open("input.txt");
  common::SetReadSizeForTesting(0);
  Require(reader.IsOpen());
  std::string trace;
  for (size_t i = 0; i < opCount; ++i) {
    uint8_t op = ops[i];
    bool silenced = common::PendingFailure() != 0;
    switch (op % 6) {
      case 0: {
        int32_t value = reader.ReadInteger();
        if (silenced || common::PendingFailure() != 0) Require(value == 0);
        trace += "I" + std::to_string(value);
        break;
      }
      case 1: {
        uint8_t c = reader.ReadChar();
        if (silenced) Require(c == common::EndMark);
        trace += "C" + std::to_string(c);
        break;
      }
      case 2: {
        int n = 1 + op / 6 % 255;
        std::string s = reader.ReadString(n);
        Require(s.size() <= static_cast<size_t>(n));
        Require(s.find('\r') == std::string::npos);
        Require(s.find('\x1a') == std::string::npos);
        if (silenced) Require(s.empty());
        trace += "S[" + s + "]";
        break;
      }
      case 3: {
        bool end = reader.SeekLineEnd();
        if (silenced) Require(!end);
        trace += end ? "T" : "F";
        break;
      }
      case 4:
        reader.SkipLine();
        trace += "L";
        break;
      case 5: {
        int32_t value = 0;
        size_t length = textSize % 40;
        if (common::ConvertNumber(text, length, &value) && length > 0) {
          Require(text[0] == '+' || text[0] == '-' || text[0] == '$' ||
                  (text[0] >= '0' && text[0] <= '9'));
        }
        break;
      }
    }
    trace += "p" + std::to_string(common::PendingFailure()) + " ";
  }
  reader.Close();
  return trace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::ScratchDir* dir = new test::ScratchDir();
  if (size < 2) return 0;
  size_t opCount = data[0] % 32;
  bool lenient = data[1] & 1;
  size_t readSize = 1 + (data[1] >> 1) % 3;
  size_t start = 2 + opCount < size ? 2 + opCount : size;
  opCount = start - 2;
  const uint8_t* text = data + start;
  const size_t textSize = size - start;
  dir->Write("input.txt", std::string(reinterpret_cast<const char*>(text), textSize));
  const std::string normal = RunOperations(data + 2, opCount, lenient, 0, text, textSize);
  const std::string small = RunOperations(data + 2, opCount, lenient, readSize, text, textSize);
  Require(normal == small);
  return 0;
}
