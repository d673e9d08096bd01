#include "callcost/call_cost.h"
#include "common/failure.h"
#include "common/options.h"

constexpr char kSummary[] =
    "Reads a time-of-day tariff and a list of calls from input.txt in the\n"
    "current directory and writes the total price, rounded to 0.05, to\n"
    "output.txt there.\n";

int main(int argc, char** argv) {
  common::AnswerInfoOptions(argc, argv, PROGRAM_NAME, kSummary);
  common::StartProgram(common::FailureMode::kStrict);
  callcost::RunCallCost();
}
