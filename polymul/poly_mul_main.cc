#include "common/failure.h"
#include "polymul/poly_mul.h"

int main() {
  common::StartProgram(common::FailureMode::kStrict);
  polymul::RunPolyMul();
}
