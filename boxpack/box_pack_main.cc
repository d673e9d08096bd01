#include "boxpack/box_pack.h"
#include "common/failure.h"
#include "common/options.h"
#include "common/program_name.h"

constexpr char ProgramSummary[] =
    "Reads the sizes of a container, a box and an item from input.txt in the\n"
    "current directory and writes the largest number of items that fit to\n"
    "output.txt there.\n";

int main(int argc, char** argv) {
  common::SetProgramName(PROGRAM_NAME);
  common::AnswerInfoOptions(argc, argv, ProgramSummary);
  common::StartProgram(common::FailureMode::Strict);
  boxpack::RunBoxPack();
}
