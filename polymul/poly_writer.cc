// Writes the terms from degree MaxDegree down; every write is followed by
// the failure test, so the first failed write stops the program there.

#include "polymul/poly_writer.h"

#include <cstdint>

#include "common/failure.h"

namespace polymul {

void WritePolynomial(common::TextWriter& writer, const Polynomial& poly) {
  bool firstTerm = true;
  for (int32_t degree = MaxDegree; degree >= 0; --degree) {
    int16_t value = poly.At(degree);
    if (value == 0) continue;
    if (value > 0 && !firstTerm) {
      writer.WriteChar('+');
      common::CheckFailure();
    }
    if (value < 0) {
      writer.WriteChar('-');
      common::CheckFailure();
    }
    // Widened first, so that -32768 has the magnitude 32768.
    int32_t magnitude = value < 0 ? -int32_t{value} : int32_t{value};
    if (degree == 0 || magnitude > 1) {
      writer.WriteInteger(magnitude);
      common::CheckFailure();
    }
    if (degree > 0) {
      writer.WriteChar('x');
      common::CheckFailure();
    }
    if (degree > 1) {
      writer.WriteInteger(degree);
      common::CheckFailure();
    }
    firstTerm = false;
  }
  if (firstTerm) {
    writer.WriteChar('0');
    common::CheckFailure();
  }
  writer.EndLine();
  common::CheckFailure();
}

}  // namespace polymul
