// The whole of call_cost as one routine, called by its main and by the
// in-process tests; call_cost.cc describes what the program does.

#ifndef CALLCOST_CALL_COST_H_
#define CALLCOST_CALL_COST_H_

namespace callcost {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(Strict) has been called.
[[noreturn]] void RunCallCost();

}  // namespace callcost

#endif  // CALLCOST_CALL_COST_H_
