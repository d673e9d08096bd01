#include "termite/pace_option.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace termite {
namespace {

// ReadPaceOption on the arguments after the program's name.
bool Read(std::vector<const char*> args, Pace* pace, std::string* why) {
  args.insert(args.begin(), "termite_view");
  return ReadPaceOption(static_cast<int>(args.size()), args.data(), pace, why);
}

TEST(PaceOption, ReadsTheRangeAndLeavesOtherArgumentsAlone) {
  const struct {
    std::vector<const char*> args;
    int64_t stepsPerSecond;  // 0 for no pace
  } cases[] = {
      {{}, 0},
      {{"--steps-per-second=1"}, 1},
      {{"--steps-per-second=1000000000"}, 1000000000},
      {{"x", "--steps-per-second=0250", "-y"}, 250},
      {{"--steps-per-secondx=5"}, 0},
      {{"--", "--steps-per-second=0"}, 0},
      {{"--steps-per-second=5", "--", "--steps-per-second=7"}, 5},
  };
  for (const auto& c : cases) {
    Pace pace(99);
    std::string why;
    ASSERT_TRUE(Read(c.args, &pace, &why)) << why;
    EXPECT_EQ(pace.paced(), c.stepsPerSecond != 0);
    if (pace.paced()) {
      EXPECT_EQ(pace.stepsPerSecond(), c.stepsPerSecond);
    }
  }
}

TEST(PaceOption, UsageErrorsNameTheOptionAndTheRange) {
  const struct {
    std::vector<const char*> args;
    const char* why;
  } cases[] = {
      {{"--steps-per-second=0"},
       "--steps-per-second=\"0\": the value is not a whole number from 1 to 1000000000"},
      {{"--steps-per-second=-5"},
       "--steps-per-second=\"-5\": the value is not a whole number from 1 to 1000000000"},
      {{"--steps-per-second=+5"},
       "--steps-per-second=\"+5\": the value is not a whole number from 1 to 1000000000"},
      {{"--steps-per-second=1000000001"},
       "--steps-per-second=\"1000000001\": the value is not a whole number from 1 to 1000000000"},
      {{"--steps-per-second=99999999999999999999999"},
       "--steps-per-second=\"99999999999999999999999\": the value is not a whole number from 1 "
       "to 1000000000"},
      {{"--steps-per-second=1.5"},
       "--steps-per-second=\"1.5\": the value is not a whole number from 1 to 1000000000"},
      {{"--steps-per-second=ten"},
       "--steps-per-second=\"ten\": the value is not a whole number from 1 to 1000000000"},
      {{"--steps-per-second= 5"},
       "--steps-per-second=\" 5\": the value is not a whole number from 1 to 1000000000"},
      {{"--steps-per-second=5\n"},
       "--steps-per-second=\"5\\x0A\": the value is not a whole number from 1 to 1000000000"},
      {{"--steps-per-second="},
       "--steps-per-second=\"\": the value is not a whole number from 1 to 1000000000"},
      {{"--steps-per-second"},
       "--steps-per-second needs a value: --steps-per-second=N, with N a whole number from 1 to "
       "1000000000"},
      {{"--steps-per-second=5", "--steps-per-second=5"},
       "--steps-per-second is given twice; give it once, with a whole number from 1 to "
       "1000000000"},
  };
  for (const auto& c : cases) {
    Pace pace;
    std::string why;
    EXPECT_FALSE(Read(c.args, &pace, &why)) << c.why;
    EXPECT_EQ(why, c.why);
  }
}

}  // namespace
}  // namespace termite
