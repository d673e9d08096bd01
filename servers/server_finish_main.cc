#include "common/failure.h"
#include "common/options.h"
#include "servers/server_finish.h"

constexpr char ProgramSummary[] =
    "Reads a number of jobs and the job times of the servers from input.txt in\n"
    "the current directory and writes which servers come free at the last\n"
    "event to output.txt there.\n";

int main(int argc, char** argv) {
  common::AnswerInfoOptions(argc, argv, PROGRAM_NAME, ProgramSummary);
  common::StartProgram(common::FailureMode::Strict);
  servers::RunServerFinish();
}
