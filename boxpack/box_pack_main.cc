#include "boxpack/box_pack.h"
#include "common/failure.h"

int main() {
  common::StartProgram(common::FailureMode::kStrict);
  boxpack::RunBoxPack();
}
