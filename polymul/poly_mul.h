// poly_mul: multiplies the two polynomials of "input.txt" and writes the
// product to "output.txt".

#ifndef POLYMUL_POLY_MUL_H_
#define POLYMUL_POLY_MUL_H_

namespace polymul {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(kStrict) has been called.
[[noreturn]] void RunPolyMul();

}  // namespace polymul

#endif  // POLYMUL_POLY_MUL_H_
