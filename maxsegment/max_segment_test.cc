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

const std::vector<common::OutputCase> kLayouts = {
    {"one number a line", "3\r\n2\r\n-2\r\n2\r\n", "1 3\r\n"},
    // Only the first number of a line counts; the missing lines read as 0.
    {"three numbers on one line", "3\r\n1 2 3\r\n", "1 3\r\n"},
    {"blank lines before a number", "3\r\n\r\n-1\r\n\r\n\r\n4\r\n-9\r\n", "2 2\r\n"},
    {"numbers beyond the count", "2\r\n-1\r\n-1\r\n50\r\n", "1 0\r\n"},
    {"count of 0", "0\r\n5\r\n", "1 0\r\n"},
    {"negative count", "-4\r\n5\r\n", "1 0\r\n"},
    {"empty file", "", "1 0\r\n"},
    {"end mark inside", "3\r\n-1\r\n\x1a" "7\r\n7\r\n", "2 3\r\n"},
};

TEST(RunMaxSegment, InputLayout) {
  common::ScratchDir dir;
  common::ExpectOutputs(dir, RunMaxSegment, kLayouts);
}

const std::vector<common::FailureCase> kFailures = {
    {"number above 32767", "2\r\n1\r\n40000\r\n", 201},
    {"count above 32767", "32768\r\n1\r\n", 201},
    {"number with a decimal point", "2\r\n1.5\r\n1\r\n", 106},
    {"malformed count", "two\r\n1\r\n1\r\n", 106},
    // The failure test behind the malformed number's line comes before
    // the next number is read.
    {"too large after a malformed number", "2\r\n1x 40000\r\n40000\r\n", 106},
};

TEST(RunMaxSegment, FailuresLeaveOutputAloneAndNextRunStartsClean) {
  common::ScratchDir dir;
  common::ExpectFailures(dir, RunMaxSegment, kFailures);
  RunOutcome again = RunOn(dir, "1\r\n0\r\n");
  EXPECT_EQ(again.result.status, 0);
  EXPECT_EQ(again.output, "1 1\r\n");
}

TEST(RunMaxSegment, MissingInputStopsWithFileNotFound) { common::ExpectMissingInputFails(RunMaxSegment); }

}  // namespace
}  // namespace maxsegment
