#include "common/failure.h"
#include "servers/server_finish.h"

int main() {
  common::StartProgram(common::FailureMode::kStrict);
  servers::RunServerFinish();
}
