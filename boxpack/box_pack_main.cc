#include "boxpack/box_pack.h"
#include "common/failure.h"
#include "common/options.h"

constexpr char ProgramSummary[] =
    "Reads the sizes of a container, a box and an item from input.txt in the\n"
    "current directory and writes the largest number of items that fit to\n"
    "output.txt there.\n";

int main(int argc, char** argv) {
  common::AnswerInfoOptions(argc, argv, PROGRAM_NAME, ProgramSummary);
  common::StartProgram(common::FailureMode::Strict);
  boxpack::RunBoxPack();
}
