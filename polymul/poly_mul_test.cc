#include "polymul/poly_mul.h"

#include <gtest/gtest.h>

#include <string>

#include "common/failure.h"
#include "common/in_process.h"

namespace polymul {
namespace {

using common::RunOutcome;

// Runs the program on input in dir, with "output.txt" holding "old" first.
RunOutcome RunOn(const common::ScratchDir& dir, const std::string& input) {
  return common::RunOnInput(dir, RunPolyMul, input);
}

// The black-box cases run each input in a fresh process; here the runs
// follow one another in one process, as in the fuzz targets, and each must
// start clean after a stopped one.
TEST(RunPolyMul, EachRunInOneProcessStartsClean) {
  common::ScratchDir dir;
  RunOutcome good = RunOn(dir, "5x3 + 2x - 7\r\nx - 1\r\n");
  EXPECT_EQ(good.result.status, 0);
  EXPECT_EQ(good.result.console, "");
  EXPECT_EQ(good.output, "5x4-5x3+2x2-9x+7\r\n");

  for (const char* input : {"x2+1\r\nx41\r\n", "x2+1\r\nx*x\r\n"}) {
    RunOutcome bad = RunOn(dir, input);
    EXPECT_NE(bad.result.status, 0) << input;
    EXPECT_EQ(bad.output, "old") << input;
  }

  RunOutcome again = RunOn(dir, "x\r\n");
  EXPECT_EQ(again.result.status, 0);
  EXPECT_EQ(again.output, "x\r\n");
}

}  // namespace
}  // namespace polymul
