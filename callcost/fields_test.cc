/*
 * Checks the three field parsers with tables of text and expected value. Each table test walks its
 * rows with EXPECT, which carries on after a mismatch and prints the quoted text, so leading and
 * trailing spaces stay visible. Number rows that must parse are kept apart from those that must
 * count as 0.
 */
#include "callcost/fields.h"

#include <gtest/gtest.h>

#include <string>

namespace callcost {
namespace {

struct IntegerCase {
  std::string text;
  int32_t value;
};

TEST(TextToInteger, WholeTextAfterLeadingSpaces) {
  const IntegerCase cases[] = {
      {"15", 15},
      {"   15", 15},
      {"007", 7},
      {"+5", 5},
      {"-3", -3},
      {"  -0", 0},
      {"$ff", 255},
      {"$FFFFFFFF", -1},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"$80000000", INT32_MIN},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(TextToInteger(c.text), c.value) << '"' << c.text << '"';
  }
}

// The decimal "-2147483648" is refused although it fits 32 bits; "$80000000" is the form that
// yields it. The last row passes its length of 2, since a plain literal would end at the NUL and
// parse as 1.
TEST(TextToInteger, AnythingElseIsZero) {
  const std::string cases[] = {
      "",          "   ",        "15 ",      "1 5",        "\t15",
      "1.5",       "1,5",        "12abc",    "-",          "+",
      "$",         "-$",         "+-1",      "2147483648", "-2147483648",
      "$100000000", "15\r",      "\xb5",     "0x10",       std::string("1\0", 2),
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(TextToInteger(text), 0) << '"' << text << '"';
  }
}

struct ClockCase {
  std::string text;
  int16_t minutes;
};

// "$F:$F" gives 15 * 60 + 15 = 915. In "1 :30" the hours text is "1 ", whose trailing space makes
// it 0, so only the 30 minutes remain.
TEST(ParseClock, HoursAndMinutesByPosition) {
  const ClockCase cases[] = {
      {"22:00", 1320},
      {"00:00", 0},
      {"24:00", 1440},
      {"10:75", 675},   // minutes are not checked against the hour
      {"30:00", 1800},  // nor hours against the day
      {"22x30", 1350},  // the separator is not examined
      {" 8:30", 510},
      {"8:30", 0},      // the separator falls into the hours
      {"08:3", 483},
      {"-1:00", -60},
      {"-9:-9", -549},
      {"99:99", 6039},
      {"$F:$F", 915},
      {"22", 1320},     // a short line: no minutes
      {"", 0},
      {"ab:cd", 0},
      {"1 :30", 30},
  };
  for (const ClockCase& c : cases) {
    EXPECT_EQ(ParseClock(c.text), c.minutes) << '"' << c.text << '"';
  }
}

TEST(Columns, CutsAtFixedPositionsAndStopsAtLineEnd) {
  const std::string line = "22:00 - 06:00 15";
  EXPECT_EQ(Columns(line, 1, 5), "22:00");
  EXPECT_EQ(Columns(line, 9, 13), "06:00");
  EXPECT_EQ(Columns(line, 15, LineEnd), "15");
  EXPECT_EQ(Columns("22:00 - 06", 9, 13), "06");
  EXPECT_EQ(Columns("22:00 - 06:00", 15, LineEnd), "");
  EXPECT_EQ(Columns("22:00 - 06:00 ", 15, LineEnd), "");
  EXPECT_EQ(Columns("", 1, 5), "");
}

}  // namespace
}  // namespace callcost
