#include "blackbox/case_table.h"

#include <gtest/gtest.h>

namespace blackbox {
namespace {

TEST(Unescape, Escapes) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"a\\r\\nb", "a\r\nb"}, {"\\t\\s\\|\\\\", "\t |\\"},
               {"\\x1a\\x41", "\x1a" "A"}, {"\\R3{ab\\r}", "ab\rab\rab\r"},
               {"x\\R0{y}z", "xz"}};
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(Unescape(c.text, &out)) << c.text;
    EXPECT_EQ(out, c.expected) << c.text;
  }
  std::string out;
  EXPECT_FALSE(Unescape("\\q", &out));
  EXPECT_FALSE(Unescape("\\x4", &out));
  EXPECT_FALSE(Unescape("\\R{a}", &out));
}

TEST(ConsoleMatches, LocationWildcard) {
  EXPECT_TRUE(ConsoleMatches("Runtime error 201 at ????:????.\r\n",
                             "Runtime error 201 at 0A1F:00C3.\r\n"));
  EXPECT_FALSE(ConsoleMatches("Runtime error 201 at ????:????.\r\n",
                              "Runtime error 201 at 0a1f:00C3.\r\n"));
  EXPECT_FALSE(ConsoleMatches("Runtime error 201 at ????:????.\r\n",
                              "Runtime error 106 at 0A1F:00C3.\r\n"));
  EXPECT_TRUE(ConsoleMatches("", ""));
  EXPECT_FALSE(ConsoleMatches("", "x"));
}

}  // namespace
}  // namespace blackbox
