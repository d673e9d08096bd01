// Fixed-width integer arithmetic as the programs define it: 16-bit and
// 32-bit two's complement values whose additions, subtractions and
// multiplications wrap within their width, and divisions that truncate
// toward zero and stop the program with failure 200 on a zero divisor or a
// quotient that does not fit. Every wrap is explicit, so no signed
// overflow ever happens in the C++ sense.

#ifndef COMMON_ARITH_H_
#define COMMON_ARITH_H_

#include <cstdint>

#include "common/failure.h"

namespace common {

// The low 16 bits of value, read as a signed number (40000 gives -25536).
constexpr int16_t Wrap16(int32_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}
constexpr int16_t Add16(int16_t a, int16_t b) { return Wrap16(int32_t{a} + b); }
constexpr int16_t Sub16(int16_t a, int16_t b) { return Wrap16(int32_t{a} - b); }
constexpr int16_t Mul16(int16_t a, int16_t b) { return Wrap16(int32_t{a} * b); }

constexpr int32_t Add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t Mul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// 16-bit division truncating toward zero. RunError 200 when divisor is 0 or
// the quotient does not fit in 16 bits (-32768 / -1).
inline int16_t Div16(int16_t dividend, int16_t divisor,
                     SourcePlace where = SourcePlace()) {
  if (divisor == 0 || (dividend == INT16_MIN && divisor == -1)) {
    RunError(FailureDivisionByZero, where);
  }
  return static_cast<int16_t>(dividend / divisor);
}

// A number read into a 16-bit destination: in strict mode CheckRange with
// -32768..32767 (RunError 201 outside it), in lenient mode its low 16 bits.
inline int16_t Narrow16(int32_t value,
                        SourcePlace where = SourcePlace()) {
  CheckRange(value, INT16_MIN, INT16_MAX, where);
  return Wrap16(value);
}

}  // namespace common

#endif  // COMMON_ARITH_H_
