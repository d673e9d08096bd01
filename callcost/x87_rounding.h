// The rounding of Amount on 32-bit x86 built for the x87 floating-point
// unit (no SSE2 arithmetic, as Debian's i386 baseline has none): the x87
// rounds every result to 64 significant bits, and to a double's 53 only
// when the value is stored, so a sum or a quotient could come out one last
// bit away from every other machine's, which rounds each operation once.
// Every program and test that includes this header sets the unit's
// precision to 53 bits before main, so that each addition, multiplication
// and division of Amounts rounds once to the nearest double, as elsewhere.
// The exponent keeps its wider range, which no amount comes near. Nothing
// on any other machine.

#ifndef CALLCOST_X87_ROUNDING_H_
#define CALLCOST_X87_ROUNDING_H_

#if defined(__i386__) && !defined(__SSE2_MATH__)
#include <fpu_control.h>

namespace callcost {
namespace detail {

// Sets the x87 precision control to a double's 53 bits; true.
inline bool RoundX87ToDouble() {
  fpu_control_t word;
  _FPU_GETCW(word);
  word = static_cast<fpu_control_t>((word & ~_FPU_EXTENDED) | _FPU_DOUBLE);
  _FPU_SETCW(word);
  return true;
}

// Initialised, and so the precision set, before main.
inline const bool x87RoundsToDouble = RoundX87ToDouble();

}  // namespace detail
}  // namespace callcost
#endif

#endif  // CALLCOST_X87_ROUNDING_H_
