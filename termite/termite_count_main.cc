#include "common/failure.h"
#include "termite/termite_count.h"

int main() {
  common::StartProgram(common::FailureMode::kStrict);
  termite::RunCounter();
}
