// call_cost: prices the calls of "input.txt" under its time-of-day tariff
// and writes the total, rounded to twentieths, to "output.txt".

#ifndef CALLCOST_CALL_COST_H_
#define CALLCOST_CALL_COST_H_

namespace callcost {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(kStrict) has been called.
[[noreturn]] void RunCallCost();

}  // namespace callcost

#endif  // CALLCOST_CALL_COST_H_
