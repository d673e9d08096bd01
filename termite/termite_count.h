// The whole of termite_count as one routine, called by its main and by the
// in-process tests; termite_count.cc describes what the program does.

#ifndef TERMITE_TERMITE_COUNT_H_
#define TERMITE_TERMITE_COUNT_H_

namespace termite {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(Strict) has been called.
[[noreturn]] void RunCounter();

}  // namespace termite

#endif  // TERMITE_TERMITE_COUNT_H_
