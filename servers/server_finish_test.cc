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

const std::vector<common::OutputCase> kRuns = {
    {"one value a line", "4\r\n2\r\n3\r\n5\r\n", "1\r\n2\r\n"},
    {"blank lines and text after values", "\r\n4 jobs\r\n\r\n2 servers\r\n3\t5\r\n\r\n5 x\r\n",
     "1\r\n2\r\n"},
    // Server 3 has no line and its period reads as 0: it is due at every
    // event and listed with servers 1 and 2, which are never due again.
    {"missing period reads as 0", "4\r\n3\r\n1000\r\n5\r\n", "1\r\n1\r\n2\r\n3\r\n"},
    {"no jobs lists the servers of period 0", "0\r\n3\r\n0\r\n5\r\n0\r\n", "0\r\n1\r\n3\r\n"},
    {"fewer than no jobs", "-3\r\n2\r\n7\r\n7\r\n", "0\r\n"},
    {"no servers", "5\r\n0\r\n", "0\r\n"},
    {"fewer than no servers", "5\r\n-4\r\n3\r\n", "0\r\n"},
    {"empty file", "", "0\r\n"},
};

TEST(RunServerFinish, Runs) {
  common::ScratchDir dir;
  common::ExpectOutputs(dir, RunServerFinish, kRuns);
}

std::string HundredPeriods() {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "7\r\n";
  return text;
}

TEST(RunServerFinish, FailuresLeaveOutputAloneAndNextRunStartsClean) {
  const std::vector<common::FailureCase> failures = {
      {"101st period", "5\r\n101\r\n" + HundredPeriods() + "7\r\n", 201},
      {"101 servers, 100 lines", "5\r\n101\r\n" + HundredPeriods(), 201},
      {"jobs above 32767", "32768\r\n1\r\n1\r\n", 201},
      {"period below -32768", "5\r\n2\r\n1\r\n-40000\r\n", 201},
      {"malformed period", "5\r\n2\r\n1\r\n2.5\r\n", 106},
      {"malformed server count", "5\r\n2x\r\n1\r\n", 106},
  };
  common::ScratchDir dir;
  common::ExpectFailures(dir, RunServerFinish, failures);
  RunOutcome full = RunOn(dir, "101\r\n100\r\n" + HundredPeriods());
  EXPECT_EQ(full.result.status, 0);
  EXPECT_EQ(full.output.substr(0, 11), "100\r\n1\r\n2\r\n");
}

TEST(RunServerFinish, MissingInputStopsWithFileNotFound) { common::ExpectMissingInputFails(RunServerFinish); }

}  // namespace
}  // namespace servers
