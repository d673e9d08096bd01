#include "callcost/call_cost.h"
#include "common/failure.h"
#include "common/options.h"
#include "common/program_name.h"

constexpr char ProgramSummary[] =
    "Reads a time-of-day tariff and a list of calls from input.txt in the\n"
    "current directory and writes the total price, rounded to 0.05, to\n"
    "output.txt there.\n";

int main(int argc, char** argv) {
  common::SetProgramName(PROGRAM_NAME);
  common::AnswerInfoOptions(argc, argv, ProgramSummary);
  common::StartProgram(common::FailureMode::Strict);
  callcost::RunCallCost();
}
