#include "servers/server_finish.h"

#include <gtest/gtest.h>

#include <string>

#include "common/failure.h"
#include "testing/in_process.h"
#include "testing/program_testing.h"

namespace servers {
namespace {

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
  test::ScratchDir dir;
  test::ExpectEachRunStartsClean(
      dir, RunServerFinish, {{"four requests", "4\r\n2\r\n3\r\n5\r\n", "1\r\n2\r\n"}},
      {{"stop with a full table", "5\r\n101\r\n" + HundredPeriods() + "7\r\n", 201},
       {"stop with a pending failure", "5\r\n2x\r\n1\r\n", 106}});
}

}  // namespace
}  // namespace servers
