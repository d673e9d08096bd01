#include "boxpack/box_pack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/failure.h"
#include "common/in_process.h"
#include "common/program_testing.h"

namespace boxpack {
namespace {

using common::RunOutcome;

// Runs the program on input in dir, with "output.txt" holding "old" first.
RunOutcome RunOn(const common::ScratchDir& dir, const std::string& input) {
  return common::RunOnInput(dir, RunBoxPack, input);
}

// The black-box cases run each input in a fresh process; here the runs
// follow one another in one process, as in the fuzz targets, and each must
// start clean after a stopped one.
TEST(RunBoxPack, EachRunInOneProcessStartsClean) {
  const std::vector<common::FailureCase> failures = {
      {"stop with a pending failure", "100 60 40\r\n30 2O 12\r\n7 5 3\r\n", 106},
      {"stop in the division", "100 60 40\r\n0 20 12\r\n7 5 3\r\n", 200},
  };
  common::ScratchDir dir;
  common::ExpectFailures(dir, RunBoxPack, failures);
  RunOutcome again = RunOn(dir, "10 10 10\r\n10 10 10\r\n6 6 6\r\n");
  EXPECT_EQ(again.result.status, 0);
  EXPECT_EQ(again.output, "1\r\n");
}

}  // namespace
}  // namespace boxpack
