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

// Each line gives three sizes; the rest of a line is skipped, and a short
// line takes its missing sizes from the next one.
const std::vector<common::OutputCase> kLayouts = {
    {"three lines", "100 60 40\r\n30 20 12\r\n7 5 3\r\n", "750\r\n"},
    {"tabs and text after the sizes", "100\t60\t40 container\r\n30 20 12 12\r\n7 5 3 x\r\n",
     "750\r\n"},
    {"blank lines before a size", "\r\n\r\n100 60 40\r\n30 20 12\r\n7 5 3\r\n", "750\r\n"},
    {"hexadecimal sizes", "$64 $3C $28\r\n$1E $14 $C\r\n7 5 3\r\n", "750\r\n"},
    // The third container size comes from line 2, whose rest is skipped
    // unread.
    {"short first line", "100 60\r\n40 x\r\n30 20 12\r\n7 5 3\r\n", "750\r\n"},
    {"no last line end", "100 100 100\r\n24 24 24\r\n5 5 5", "1024\r\n"},
    {"empty file", "", "0\r\n"},
};

TEST(RunBoxPack, InputLayout) {
  common::ScratchDir dir;
  common::ExpectOutputs(dir, RunBoxPack, kLayouts);
}

const std::vector<common::FailureCase> kFailures = {
    {"size above 32767", "100 40000 40\r\n30 20 12\r\n7 5 3\r\n", 201},
    {"size below -32768", "100 60 40\r\n30 20 12\r\n7 5 -32769\r\n", 201},
    {"malformed size", "100 60 40\r\n30 2O 12\r\n7 5 3\r\n", 106},
    // The malformed size silences the reads behind it, so the 40000 on the
    // same line is never seen.
    {"malformed before too large", "100 6x 40000\r\n30 20 12\r\n7 5 3\r\n", 106},
    {"too large before malformed", "100 40000 6x\r\n30 20 12\r\n7 5 3\r\n", 201},
    {"box size 0", "100 60 40\r\n0 20 12\r\n7 5 3\r\n", 200},
};

TEST(RunBoxPack, FailuresLeaveOutputAloneAndNextRunStartsClean) {
  common::ScratchDir dir;
  common::ExpectFailures(dir, RunBoxPack, kFailures);
  RunOutcome again = RunOn(dir, "10 10 10\r\n10 10 10\r\n6 6 6\r\n");
  EXPECT_EQ(again.result.status, 0);
  EXPECT_EQ(again.output, "1\r\n");
}

TEST(RunBoxPack, MissingInputStopsWithFileNotFound) { common::ExpectMissingInputFails(RunBoxPack); }

}  // namespace
}  // namespace boxpack
