// The polynomial reader: a one-character look-ahead over the line, fetched
// by Advance, and one routine per term.

#include "polymul/poly_reader.h"

#include <cstdint>

#include "common/arith.h"
#include "common/failure.h"

namespace polymul {
namespace {

// The current character once the line (or the data) has ended. A byte 0 in
// the file never becomes current: SeekLineEnd passes over it as a blank.
constexpr uint8_t EndOfLine = 0;

// The reader of the line and its current character.
struct LineScan {
  common::TextReader& reader;
  uint8_t current;
};

bool IsSign(uint8_t c) { return c == '+' || c == '-'; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsVariable(uint8_t c) { return c == 'x' || c == 'X'; }

// Fetches the next current character: skipped characters are passed over;
// a CR or the end mark gives EndOfLine and stays unread for SkipLine.
void Advance(LineScan& scan) {
  bool atLineEnd = scan.reader.SeekLineEnd();
  common::CheckFailure();
  if (atLineEnd) {
    scan.current = EndOfLine;
    return;
  }
  scan.current = scan.reader.ReadChar();
  common::CheckFailure();
}

// Reads the digit run starting at the current character as a 16-bit
// wrapping number. REQUIRES: the current character is a digit.
int16_t ReadDigitRun(LineScan& scan) {
  int16_t value = 0;
  while (IsDigit(scan.current)) {
    int16_t digit = static_cast<int16_t>(scan.current - '0');
    value = common::Add16(common::Mul16(value, 10), digit);
    Advance(scan);
  }
  return value;
}

// Reads one term and adds it to poly.
void ReadTerm(LineScan& scan, Polynomial& poly) {
  // A character outside the grammar would be consumed by no step of the
  // term, and the line would never end.
  if (scan.current != EndOfLine && !IsSign(scan.current) &&
      !IsDigit(scan.current) && !IsVariable(scan.current)) {
    common::RunError(common::FailureInvalidNumber);
  }

  int16_t sign = 1;
  if (IsSign(scan.current)) {
    if (scan.current == '-') sign = -1;
    Advance(scan);
  }

  int16_t coefficient = 1;
  if (IsDigit(scan.current)) coefficient = ReadDigitRun(scan);
  coefficient = common::Mul16(coefficient, sign);

  int16_t exponent = 0;
  if (IsVariable(scan.current)) {
    Advance(scan);
    exponent = IsDigit(scan.current) ? ReadDigitRun(scan) : int16_t{1};
  }

  int16_t& entry = poly.At(exponent);
  entry = common::Add16(entry, coefficient);
}

}  // namespace

void ReadPolynomial(common::TextReader& reader, Polynomial& poly) {
  for (int32_t degree = 0; degree <= MaxDegree; ++degree) poly.At(degree) = 0;
  LineScan scan{reader, EndOfLine};
  Advance(scan);
  // The first term is read even on an empty line.
  do {
    ReadTerm(scan, poly);
  } while (scan.current != EndOfLine);
  reader.SkipLine();
  common::CheckFailure();
}

}  // namespace polymul
