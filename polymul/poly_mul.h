// The whole of poly_mul as one routine, called by its main and by the
// in-process tests; poly_mul.cc describes what the program does.

#ifndef POLYMUL_POLY_MUL_H_
#define POLYMUL_POLY_MUL_H_

namespace polymul {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(Strict) has been called.
[[noreturn]] void RunPolyMul();

}  // namespace polymul

#endif  // POLYMUL_POLY_MUL_H_
