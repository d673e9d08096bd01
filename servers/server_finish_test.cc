#include "servers/server_finish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/failure.h"
#include "common/in_process.h"
#include "common/program_testing.h"

namespace servers {
namespace {

using common::RunOutcome;

// Runs the program on input in dir, with "output.txt" holding "old" first.
RunOutcome RunOn(const common::ScratchDir& dir, const std::string& input) {
  return common::RunOnInput(dir, RunServerFinish, input);
}

std::string HundredPeriods() {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "7\r\n";
  return text;
}

// The black-box cases run each input in a fresh process; here the runs
// follow one another in one process, as in the fuzz targets, and each must
// start clean: no pending failure, no servers left from a run that stopped
// with its table full, output written again.
TEST(RunServerFinish, EachRunInOneProcessStartsClean) {
  const std::vector<common::FailureCase> failures = {
      {"stop with a full table", "5\r\n101\r\n" + HundredPeriods() + "7\r\n", 201},
      {"stop with a pending failure", "5\r\n2x\r\n1\r\n", 106},
  };
  common::ScratchDir dir;
  common::ExpectFailures(dir, RunServerFinish, failures);
  RunOutcome small = RunOn(dir, "4\r\n2\r\n3\r\n5\r\n");
  EXPECT_EQ(small.result.status, 0);
  EXPECT_EQ(small.output, "1\r\n2\r\n");
  RunOutcome again = RunOn(dir, "4\r\n2\r\n3\r\n5\r\n");
  EXPECT_EQ(again.output, "1\r\n2\r\n");
}

}  // namespace
}  // namespace servers
