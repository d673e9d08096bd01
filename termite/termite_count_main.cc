/*
 * Sets the program name, handles the information options and starts strict mode, in that order,
 * before the counter runs.
 */
#include "common/failure.h"
#include "common/options.h"
#include "common/program_name.h"
#include "termite/termite_count.h"

constexpr char ProgramSummary[] =
    "Reads a termite world from input.txt in the current directory, runs it for\n"
    "its step limit and writes the number of set cells to output.txt there.\n";

int main(int argc, char** argv) {
  common::SetProgramName(PROGRAM_NAME);
  common::AnswerInfoOptions(argc, argv, ProgramSummary);
  common::StartProgram(common::FailureMode::Strict);
  // Never returns: the exit status comes from ExitProgram or RunError.
  termite::RunCounter();
}
