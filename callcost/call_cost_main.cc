#include "callcost/call_cost.h"
#include "common/failure.h"

int main() {
  common::StartProgram(common::FailureMode::kStrict);
  callcost::RunCallCost();
}
