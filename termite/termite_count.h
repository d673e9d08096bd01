// termite_count: runs the termite world of "input.txt" for its step limit
// and writes the number of set cells to "output.txt".

#ifndef TERMITE_TERMITE_COUNT_H_
#define TERMITE_TERMITE_COUNT_H_

namespace termite {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(kStrict) has been called.
[[noreturn]] void RunCounter();

}  // namespace termite

#endif  // TERMITE_TERMITE_COUNT_H_
