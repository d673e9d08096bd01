#include "polymul/poly_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/failure.h"
#include "common/reader.h"
#include "polymul/poly_testing.h"
#include "testing/in_process.h"

namespace polymul {
namespace {

using common::FailureMode;

struct Reading {
  int status = -1;
  std::string console;
  std::vector<std::string> lines;  // Describe of each table read
  std::string rest;                // what ReadString(255) yields afterwards
};

// Reads count polynomials from input, each into a table filled with junk
// beforehand, then the rest of the line the reader stands on.
Reading ReadLines(const std::string& input, int count) {
  test::ScratchDir dir;
  dir.Write("input.txt", input);
  Reading reading;
  test::ProgramResult result = test::RunInProcess(
      [&] {
        common::TextReader reader;
        reader.Open("input.txt");
        common::CheckFailure();
        for (int i = 0; i < count; ++i) {
          Polynomial poly = Filled(7);
          ReadPolynomial(reader, poly);
          reading.lines.push_back(Describe(poly));
        }
        reading.rest = reader.ReadString(255);
        reader.Close();
        common::ExitProgram(0);
      },
      FailureMode::Strict);
  reading.status = result.status;
  reading.console = result.console;
  return reading;
}

struct LineCase {
  std::string line;
  const char* entries;
};

TEST(ReadPolynomial, OneLine) {
  const LineCase cases[] = {
      {"3x2-x+1", "2:3 1:-1 0:1"},
      {"X2+x2", "2:2"},
      {"2x2-2x2", ""},
      {"1 2x", "1:12"},
      {"3 x 2", "2:3"},
      {"-x", "1:-1"},
      {"x0", "0:1"},
      {"1x1", "1:1"},
      {"007x", "1:7"},
      {"+-x", "1:-1 0:1"},
      {"--x", "1:-1 0:-1"},
      {"x+", "1:1 0:1"},
      {"-", "0:-1"},
      {"", "0:1"},
      {" \t ", "0:1"},
      {"x40", "40:1"},
      {"0x5", ""},
      {"5x3 + 2x - 7", "3:5 1:2 0:-7"},
      {"x2 x2 x2", "2:3"},
      {"x\t2\n0", "20:1"},
      {"1\n2\tx\x01" "3", "3:12"},
      {std::string("1\0" "2x", 4), "1:12"},
      {"-7+x3+7", "3:1"},
      // 16-bit wrap of coefficients, sums and exponents.
      {"40000", "0:-25536"},
      {"-32768", "0:-32768"},
      {"-32768x", "1:-32768"},
      {"32767+1", "0:-32768"},
      {"65537x", "1:1"},
      {"x65576", "40:1"},
      {"3x2-x+1 \t ", "2:3 1:-1 0:1"},
  };
  for (const LineCase& c : cases) {
    Reading r = ReadLines(c.line + "\r\nnext", 1);
    EXPECT_EQ(r.status, 0) << "[" << c.line << "] " << r.console;
    ASSERT_EQ(r.lines.size(), 1u) << "[" << c.line << "]";
    EXPECT_EQ(r.lines[0], c.entries) << "[" << c.line << "]";
    EXPECT_EQ(r.rest, "next") << "[" << c.line << "]";
  }
}

TEST(ReadPolynomial, LineEndsAndEndMark) {
  const struct {
    std::string input;
    std::vector<std::string> lines;
    const char* rest;
  } cases[] = {
      {"x+1\r\nx-1\r\ntail", {"1:1 0:1", "1:1 0:-1"}, "tail"},
      // A lone LF is skipped: the whole file is one line, and the 1 before
      // it joins the x behind it into the term 1x.
      {"x+1\nx-1\n", {"1:2 0:-1", "0:1"}, ""},
      // SkipLine takes one LF after the CR, not a second one.
      {"x\r\n\ntail", {"1:1"}, "\ntail"},
      {"x\n\r\ntail", {"1:1"}, "tail"},
      {"x2\r\r\nx", {"2:1", "0:1"}, "x"},
      // The end mark ends the line and all later ones read as 1.
      {"x+1\x1ax-1\r\n", {"1:1 0:1", "0:1", "0:1"}, ""},
      {"", {"0:1", "0:1"}, ""},
  };
  for (const auto& c : cases) {
    Reading r = ReadLines(c.input, static_cast<int>(c.lines.size()));
    EXPECT_EQ(r.status, 0) << "[" << c.input << "] " << r.console;
    EXPECT_EQ(r.lines, c.lines) << "[" << c.input << "]";
    EXPECT_EQ(r.rest, c.rest) << "[" << c.input << "]";
  }
}

TEST(ReadPolynomial, StopsOnExponentOutOfRangeOrForeignCharacter) {
  const struct {
    std::string input;
    int status;
  } cases[] = {
      {"x41", 201},
      {"0x41", 201},
      {"3x2+x41-1", 201},
      {"x32768", 201},   // wraps to -32768
      {"x65535", 201},   // wraps to -1
      {"x99999", 201},   // wraps to 34463
      {"x\r\nx 4 1", 201},
      {"x^2", 106},
      {"3*x", 106},
      {"(x+1)", 106},
      {"1.5", 106},
      {"y", 106},
      {"2x+ab", 106},
      {"\x80", 106},
      {"x2;", 106},
      {"x\r\n+^", 106},
  };
  for (const auto& c : cases) {
    Reading r = ReadLines(c.input, 2);
    EXPECT_EQ(r.status, c.status) << "[" << c.input << "]";
    EXPECT_EQ(r.console.rfind("Runtime error " + std::to_string(c.status) + " at ", 0), 0u)
        << "[" << c.input << "] " << r.console;
  }
}

}  // namespace
}  // namespace polymul
