/*
 * Starts strict mode, which RunServerFinish requires, after the information options have been
 * answered; RunServerFinish never returns, so main ends without a return statement.
 */
#include "common/failure.h"
#include "common/options.h"
#include "common/program_name.h"
#include "servers/server_finish.h"

constexpr char ProgramSummary[] =
    "Reads a number of jobs and the job times of the servers from input.txt in\n"
    "the current directory and writes which servers come free at the last\n"
    "event to output.txt there.\n";

int main(int argc, char** argv) {
  common::SetProgramName(PROGRAM_NAME);
  common::AnswerInfoOptions(argc, argv, ProgramSummary);
  common::StartProgram(common::FailureMode::Strict);
  servers::RunServerFinish();
}
