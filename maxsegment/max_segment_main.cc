#include "common/failure.h"
#include "common/options.h"
#include "maxsegment/max_segment.h"

constexpr char ProgramSummary[] =
    "Reads a count and a list of numbers from input.txt in the current\n"
    "directory and writes the first and last position of the run with the\n"
    "largest sum to output.txt there.\n";

int main(int argc, char** argv) {
  common::AnswerInfoOptions(argc, argv, PROGRAM_NAME, ProgramSummary);
  common::StartProgram(common::FailureMode::Strict);
  maxsegment::RunMaxSegment();
}
