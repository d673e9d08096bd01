#include "callcost/call_cost.h"

#include <gtest/gtest.h>

#include <string>

#include "common/failure.h"
#include "common/in_process.h"

namespace callcost {
namespace {

using common::RunOutcome;

// Runs the program on input in dir, with "output.txt" holding "old" first.
RunOutcome RunOn(const common::ScratchDir& dir, const std::string& input) {
  return common::RunOnInput(dir, RunCallCost, input);
}

// The black-box cases run each input in a fresh process; here the runs
// follow one another in one process, as in the fuzz targets, and each must
// start clean.
TEST(RunCallCost, EachRunStartsFromAnEmptyTableAndZeroTotal) {
  common::ScratchDir dir;
  const std::string dayNight =
      "2 3\r\n"
      "08:00 - 20:00 30\r\n"
      "20:00 - 08:00 12\r\n"
      "09:15 - 09:27\r\n"
      "19:50 - 20:20 ignored\r\n"
      "23:30 - 00:10\r\n";
  // 12 * 30 + 10 * 30 + 20 * 12 + 40 * 12 minutes, each rate per 60.
  RunOutcome first = RunOn(dir, dayNight);
  EXPECT_EQ(first.result.status, 0);
  EXPECT_EQ(first.result.console, "");
  EXPECT_EQ(first.output, "23\r\n");

  RunOutcome again = RunOn(dir, dayNight);
  EXPECT_EQ(again.output, "23\r\n");

  // A failed run leaves the output alone and leaves nothing behind.
  RunOutcome failed = RunOn(dir, "1 1\r\n00:00 - 00:00 60\r\n25:00 - 01:00\r\n");
  EXPECT_EQ(failed.result.status, 202);
  EXPECT_EQ(failed.result.console.rfind("Runtime error 202 at ", 0), 0u);
  EXPECT_EQ(failed.output, "old");

  RunOutcome noTariffs = RunOn(dir, "0 1\r\n10:00 - 11:00\r\n");
  EXPECT_EQ(noTariffs.output, "0\r\n");
}

}  // namespace
}  // namespace callcost
