#include "callcost/tariff_table.h"

#include <gtest/gtest.h>

#include <string>

#include "common/failure.h"
#include "common/reader.h"
#include "testing/in_process.h"

namespace callcost {
namespace {

// The records in use, "start-finish@rate" each, in position order.
std::string Describe(const TariffTable& table) {
  std::string text;
  // The second bound keeps At inside the table even if tariffCount were above 20. A count of 0 or
  // less gives an empty text.
  for (int p = 1; p <= table.tariffCount && p <= MaxTariffs; ++p) {
    const Tariff& t = table.records.At(p);
    if (!text.empty()) text += ' ';
    text += std::to_string(t.start) + "-" + std::to_string(t.finish) + "@" +
            std::to_string(t.rate);
  }
  return text;
}

// The starting values of -1 and empty text mark what a run never reached: a stop inside ReadCounts
// leaves callCount at -1 and both table texts empty.
struct Loading {
  int status = -1;
  std::string read;        // the table as read
  std::string normalised;  // the table after the midnight pass
  int callCount = -1;
  std::string next;        // the line the reader stands on afterwards
};

// Reads the counts and the tariff lines of input into a table filled with
// junk beyond its count, then runs the midnight pass.
Loading Load(const std::string& input) {
  test::ScratchDir dir;
  dir.Write("input.txt", input);
  Loading loading;
  test::ProgramResult result = test::RunInProcess(
      [&] {
        TariffTable table;
        for (int p = 1; p <= MaxTariffs; ++p) table.records.At(p) = {-7, -7, -7};
        table.tariffCount = 0;
        common::TextReader reader;
        reader.Open("input.txt");
        common::CheckFailure();
        Counts counts{};
        ReadCounts(reader, &counts);
        loading.callCount = counts.calls;
        ReadTariffs(reader, counts.tariffs, table);
        loading.read = Describe(table);
        NormaliseTariffs(table);
        loading.normalised = Describe(table);
        loading.next = reader.ReadString(MaxLineLength);
        reader.Close();
        common::ExitProgram(0);
      },
      common::FailureMode::Strict);
  loading.status = result.status;
  return loading;
}

struct TariffCase {
  const char* line;
  const char* read;
  const char* normalised;
};

// For "22:00 - 06:00 7", 1320 is not below 360, so the record keeps 1320-1440 and 0-360 is
// appended. "24:00 - 06:00 7" does not split, because its start becomes 0 before the comparison.
// "25:00 - 10:00 7" does split and keeps 1500-1440, an interval that holds no minute. In "8:00 -
// 18:00 5" the missing character moves the 5 to column 14, so the rate field is empty and counts
// as 0.
TEST(ReadTariffs, OneLineThroughTheMidnightPass) {
  const TariffCase cases[] = {
      {"00:00 - 00:00 5", "0-0@5", "0-1440@5"},
      {"10:00 - 10:00 5", "600-600@5", "600-1440@5 0-600@5"},
      {"22:00 - 06:00 7", "1320-360@7", "1320-1440@7 0-360@7"},
      {"22:00 - 24:00 7", "1320-1440@7", "1320-1440@7"},
      {"22:00 - 00:00 7", "1320-0@7", "1320-1440@7"},
      {"24:00 - 06:00 7", "1440-360@7", "0-360@7"},
      {"24:00 - 24:00 7", "1440-1440@7", "0-1440@7"},
      {"25:00 - 10:00 7", "1500-600@7", "1500-1440@7 0-600@7"},
      {"08:00 - 30:00 7", "480-1800@7", "480-1800@7"},
      {"-1:00 - 02:00 7", "-60-120@7", "-60-120@7"},
      {"08:00 - 18:00 -3", "480-1080@-3", "480-1080@-3"},
      {"08:00 - 18:00    60", "480-1080@60", "480-1080@60"},
      {"08:00 - 18:00 $3C", "480-1080@60", "480-1080@60"},
      {"08:00 - 18:00 32767", "480-1080@32767", "480-1080@32767"},
      {"08:00 - 18:00 -32768", "480-1080@-32768", "480-1080@-32768"},
      // A rate that is not a whole number by itself counts as 0.
      {"08:00 - 18:00 60 ", "480-1080@0", "480-1080@0"},
      {"08:00 - 18:00 1.5", "480-1080@0", "480-1080@0"},
      {"08:00 - 18:00 \t60", "480-1080@0", "480-1080@0"},
      {"08:00 - 18:00\t60", "480-1080@60", "480-1080@60"},  // column 14 is free
      {"08:00 - 18:00", "480-1080@0", "480-1080@0"},
      {"08:00 - 18", "480-1080@0", "480-1080@0"},
      // One-digit hours without a leading space or zero read as 0.
      {"8:00  - 18:00 5", "0-1080@5", "0-1080@5"},
      {"8:00 - 18:00 5", "0-0@0", "0-1440@0"},  // and shift every column
      {" 8:00 - 18:00 5", "480-1080@5", "480-1080@5"},
      {"", "0-0@0", "0-1440@0"},
  };
  for (const TariffCase& c : cases) {
    // The call count of 4 and the closing "next" line are the same for each row, so a row that
    // disturbs the reading position fails on them.
    Loading loading = Load(std::string("1 4\r\n") + c.line + "\r\nnext\r\n");
    EXPECT_EQ(loading.status, 0) << c.line;
    EXPECT_EQ(loading.read, c.read) << c.line;
    EXPECT_EQ(loading.normalised, c.normalised) << c.line;
    EXPECT_EQ(loading.callCount, 4) << c.line;
    EXPECT_EQ(loading.next, "next") << c.line;
  }
}

// Records 1 and 3 split while the pass visits positions 1 to 3, so their second halves land at 4
// and 5, behind the unsplit record 2.
TEST(NormaliseTariffs, AppendsSplitHalvesInVisitOrderAndNeverRevisitsThem) {
  Loading loading = Load(
      "3 0\r\n"
      "22:00 - 02:00 1\r\n"
      "08:00 - 09:00 2\r\n"
      "12:00 - 12:00 3\r\n");
  EXPECT_EQ(loading.status, 0);
  EXPECT_EQ(loading.normalised, "1320-1440@1 480-540@2 720-1440@3 0-120@1 0-720@3");
}

TEST(ReadTariffs, CountsAndLinesAcrossLineEnds) {
  // Counts on two lines: the tariff lines begin after the line of the 3.
  Loading split = Load("2\r\n3\r\n01:00 - 02:00 1\r\n03:00 - 04:00 2\r\ncall\r\n");
  EXPECT_EQ(split.status, 0);
  EXPECT_EQ(split.callCount, 3);
  EXPECT_EQ(split.read, "60-120@1 180-240@2");
  EXPECT_EQ(split.next, "call");

  // A line longer than 255 characters: the rest is skipped with the line.
  Loading longLine =
      Load("1 1\r\n01:00 - 02:00 " + std::string(240, ' ') + "60\r\ncall\r\n");
  // The 14 leading columns and 240 spaces take 254 of the 255 characters, so only the 6 of "60" is
  // kept and the rate is 6.
  EXPECT_EQ(longLine.status, 0);
  EXPECT_EQ(longLine.read, "60-120@6");
  EXPECT_EQ(longLine.next, "call");

  // Missing lines read as empty ones; negative counts read no lines.
  Loading shortFile = Load("2 1\r\n01:00 - 02:00 1\r\n");
  EXPECT_EQ(shortFile.status, 0);
  EXPECT_EQ(shortFile.read, "60-120@1 0-0@0");

  // The count of -1 is stored as it is; the reading loop does not run, and the first tariff line
  // is still there to be read.
  Loading negative = Load("-1 -5\r\n01:00 - 02:00 1\r\n");
  EXPECT_EQ(negative.status, 0);
  EXPECT_EQ(negative.read, "");
  EXPECT_EQ(negative.callCount, -5);
  EXPECT_EQ(negative.next, "01:00 - 02:00 1");

  // Both counts read as 0 at the end of the input, without a failure.
  Loading empty = Load("");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.callCount, 0);
  EXPECT_EQ(empty.read, "");
}

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

struct CapacityCase {
  const char* name;
  std::string input;
  int status;
};

// Eighteen day lines and one night line make 19 records, and the split fills position 20; one more
// line leaves the split no room. With 21 counted and 20 present, the missing line reads as empty
// and storing it at position 21 gives the 201. Between two bad counts the first decides: 40000 is
// narrowed, and stops the run, before the x is read.
TEST(TariffTable, TwentyRecordsAfterTheSplit) {
  const std::string day = "09:00 - 17:00 1";
  const std::string night = "22:00 - 06:00 2";
  const CapacityCase cases[] = {
      {"twenty lines", "20 0\r\n" + Lines(20, day), 0},
      {"nineteen and a split fill the table", "19 0\r\n" + Lines(18, day) + night + "\r\n", 0},
      {"a split needs a 21st record", "20 0\r\n" + Lines(20, night), 201},
      {"twenty with one split", "20 0\r\n" + night + "\r\n" + Lines(19, day), 201},
      {"21 lines", "21 0\r\n" + Lines(21, day), 201},
      {"21 counted, 20 present", "21 0\r\n" + Lines(20, day), 201},
      {"count above 16 bits", "32768 0\r\n", 201},
      {"call count above 16 bits", "0 32768\r\n", 201},
      {"count below 16 bits", "-32769 0\r\n", 201},
      {"rate above 16 bits", "1 0\r\n01:00 - 02:00 40000\r\n", 201},
      {"rate below 16 bits", "1 0\r\n01:00 - 02:00 -32769\r\n", 201},
      {"malformed count", "x 0\r\n", 106},
      {"malformed call count", "0 1.5\r\n", 106},
      {"malformed, then too large", "x 40000\r\n", 106},
      {"too large, then malformed", "40000 x\r\n", 201},
  };
  for (const CapacityCase& c : cases) {
    EXPECT_EQ(Load(c.input).status, c.status) << c.name;
  }
  // The text after the last space is the record in position 20, here the appended half of the
  // night tariff.
  Loading full = Load("19 0\r\n" + Lines(18, day) + night + "\r\n");
  EXPECT_EQ(full.normalised.substr(full.normalised.rfind(' ') + 1), "0-360@2");
}

}  // namespace
}  // namespace callcost
