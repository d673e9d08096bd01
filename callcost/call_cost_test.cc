#include "callcost/call_cost.h"

#include <gtest/gtest.h>

#include <string>

#include "common/failure.h"
#include "testing/in_process.h"
#include "testing/program_testing.h"

namespace callcost {
namespace {

// The black-box cases run each input in a fresh process; here the runs
// follow one another in one process, as in the fuzz targets, and each must
// start clean, after a good run or a stopped one: from an empty tariff table
// and a zero total.
TEST(RunCallCost, EachRunStartsFromAnEmptyTableAndZeroTotal) {
  const std::string dayNight =
      "2 3\r\n"
      "08:00 - 20:00 30\r\n"
      "20:00 - 08:00 12\r\n"
      "09:15 - 09:27\r\n"
      "19:50 - 20:20 ignored\r\n"
      "23:30 - 00:10\r\n";
  test::ScratchDir dir;
  test::ExpectEachRunStartsClean(
      dir, RunCallCost,
      // 12 * 30 + 10 * 30 + 20 * 12 + 40 * 12 minutes, each rate per 60.
      {{"day and night", dayNight, "23\r\n"}, {"no tariffs", "0 1\r\n10:00 - 11:00\r\n", "0\r\n"}},
      {{"stop on an hour of 25", "1 1\r\n00:00 - 00:00 60\r\n25:00 - 01:00\r\n", 202}});
}

}  // namespace
}  // namespace callcost
