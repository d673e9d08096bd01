#include "maxsegment/max_segment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/failure.h"
#include "common/in_process.h"
#include "common/program_testing.h"

namespace maxsegment {
namespace {

using common::RunOutcome;

// Runs the program on input in dir, with "output.txt" holding "old" first.
RunOutcome RunOn(const common::ScratchDir& dir, const std::string& input) {
  return common::RunOnInput(dir, RunMaxSegment, input);
}

// The black-box cases run each input in a fresh process; here the runs
// follow one another in one process, as in the fuzz targets, and each must
// start clean after a stopped one.
TEST(RunMaxSegment, EachRunInOneProcessStartsClean) {
  const std::vector<common::FailureCase> failures = {
      {"stop with a pending failure", "2\r\n1.5\r\n1\r\n", 106},
      {"stop on a number above 32767", "2\r\n1\r\n40000\r\n", 201},
  };
  common::ScratchDir dir;
  common::ExpectFailures(dir, RunMaxSegment, failures);
  RunOutcome again = RunOn(dir, "1\r\n0\r\n");
  EXPECT_EQ(again.result.status, 0);
  EXPECT_EQ(again.output, "1 1\r\n");
}

}  // namespace
}  // namespace maxsegment
