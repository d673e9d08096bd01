/*
 * Prepares the process and runs the multiplication, which exits by itself, so control does not
 * come back to main.
 */
#include "common/failure.h"
#include "common/options.h"
#include "common/program_name.h"
#include "polymul/poly_mul.h"

constexpr char ProgramSummary[] =
    "Reads two polynomials in x from input.txt in the current directory and\n"
    "writes their product, up to degree 40, to output.txt there.\n";

int main(int argc, char** argv) {
  common::SetProgramName(PROGRAM_NAME);
  common::AnswerInfoOptions(argc, argv, ProgramSummary);
  // RunPolyMul requires this call before it.
  common::StartProgram(common::FailureMode::Strict);
  polymul::RunPolyMul();
}
