#include "common/failure.h"
#include "common/options.h"
#include "polymul/poly_mul.h"

constexpr char ProgramSummary[] =
    "Reads two polynomials in x from input.txt in the current directory and\n"
    "writes their product, up to degree 40, to output.txt there.\n";

int main(int argc, char** argv) {
  common::AnswerInfoOptions(argc, argv, PROGRAM_NAME, ProgramSummary);
  common::StartProgram(common::FailureMode::Strict);
  polymul::RunPolyMul();
}
