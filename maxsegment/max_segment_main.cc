/*
 * Prepares the process and hands over to RunMaxSegment, which ends it through an exit call, so
 * main has nothing to return.
 */
#include "common/failure.h"
#include "common/options.h"
#include "common/program_name.h"
#include "maxsegment/max_segment.h"

constexpr char ProgramSummary[] =
    "Reads a count and a list of numbers from input.txt in the current\n"
    "directory and writes the first and last position of the run with the\n"
    "largest sum to output.txt there.\n";

int main(int argc, char** argv) {
  common::SetProgramName(PROGRAM_NAME);
  common::AnswerInfoOptions(argc, argv, ProgramSummary);
  // RunMaxSegment requires strict mode to be set first.
  common::StartProgram(common::FailureMode::Strict);
  maxsegment::RunMaxSegment();
}
