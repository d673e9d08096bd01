// Fuzz target for TextReader: the first bytes choose a sequence of reader
// operations and the failure mode, the rest is the file they run over.
// Checks what every operation promises about what it yields.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/failure.h"
#include "common/in_process.h"
#include "common/reader.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static common::ScratchDir* dir = new common::ScratchDir();
  if (size < 2) return 0;
  size_t opCount = data[0] % 32;
  bool lenient = data[1] & 1;
  size_t start = 2 + opCount < size ? 2 + opCount : size;
  dir->Write("input.txt", std::string(reinterpret_cast<const char*>(data) + start, size - start));
  common::StartProgram(lenient ? common::FailureMode::kLenient : common::FailureMode::kStrict);
  common::TextReader reader;
  reader.Open("input.txt");
  Require(reader.IsOpen());
  for (size_t i = 0; i < opCount && 2 + i < size; ++i) {
    uint8_t op = data[2 + i];
    bool silenced = common::PendingFailure() != 0;
    switch (op % 6) {
      case 0: {
        int32_t value = reader.ReadInteger();
        if (silenced || common::PendingFailure() != 0) Require(value == 0);
        break;
      }
      case 1: {
        uint8_t c = reader.ReadChar();
        if (silenced) Require(c == common::kEndMark);
        break;
      }
      case 2: {
        int n = 1 + op / 6 % 255;
        std::string text = reader.ReadString(n);
        Require(text.size() <= static_cast<size_t>(n));
        Require(text.find('\r') == std::string::npos);
        Require(text.find('\x1a') == std::string::npos);
        if (silenced) Require(text.empty());
        break;
      }
      case 3: {
        bool end = reader.SeekLineEnd();
        if (silenced) Require(!end);
        break;
      }
      case 4:
        reader.SkipLine();
        break;
      case 5: {
        int32_t value = 0;
        const uint8_t* text = data + start;
        size_t length = (size - start) % 40;
        if (common::ParseNumber(text, length, &value) && length > 0) {
          Require(text[0] == '+' || text[0] == '-' || text[0] == '$' ||
                  (text[0] >= '0' && text[0] <= '9'));
        }
        break;
      }
    }
  }
  reader.Close();
  return 0;
}
