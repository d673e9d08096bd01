#include "callcost/call_price.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "common/failure.h"
#include "testing/in_process.h"

namespace callcost {
namespace {

// A normalised table holding records, in order.
TariffTable Table(std::initializer_list<Tariff> records) {
  TariffTable table{};
  for (const Tariff& t : records) table.records.At(++table.tariffCount) = t;
  return table;
}

struct CallCase {
  int16_t from;
  int16_t to;
  Amount cost;
};

TEST(CallPrice, WholeDayAtSixtyCostsOnePerMinute) {
  const TariffTable table = Table({{0, 1440, 60}});
  const CallCase cases[] = {
      {600, 600, 0},      // start equals end: nothing, not a whole day
      {1380, 60, 120},    // over midnight
      {600, 599, 1439},
      {0, 1440, 1440},
      {1440, 0, 0},       // 24:00 - 00:00 splits into two empty calls
      {1440, 60, 60},
      {1500, 1560, 0},    // after the day: overlaps no record
      {1400, 1500, 40},   // partly after the day
      {-60, 60, 60},      // partly before it
      {1439, 1440, 1},
  };
  for (const CallCase& c : cases) {
    EXPECT_EQ(CallPrice(table, c.from, c.to), c.cost) << c.from << " - " << c.to;
  }
}

TEST(CallPrice, SumsEveryCoveringRecordAndSkipsGaps) {
  const CallCase stacked[] = {{0, 60, 3}, {1410, 30, 3}};
  for (const CallCase& c : stacked) {
    EXPECT_EQ(CallPrice(Table({{0, 1440, 1}, {0, 1440, 2}}), c.from, c.to), c.cost);
  }
  // Day and night with a gap between 06:00 and 22:00.
  const TariffTable dayNight = Table({{1320, 1440, 20}, {0, 360, 10}});
  EXPECT_EQ(CallPrice(dayNight, 1300, 400), 60 + 40);
  EXPECT_EQ(CallPrice(dayNight, 400, 1300), 0);
  // 08:00 - 18:00 charges 60 minutes of a call 17:00 - 19:00.
  EXPECT_EQ(CallPrice(Table({{480, 1080, 60}}), 1020, 1140), 60);
  // A record left covering nothing by the split, and its copy.
  EXPECT_EQ(CallPrice(Table({{1500, 1440, 60}, {0, 600, 60}}), 0, 1440), 600);
  // Negative rates subtract; no records or a negative count cost nothing.
  EXPECT_EQ(CallPrice(Table({{0, 1440, 60}, {600, 660, -30}}), 600, 720), 90);
  EXPECT_EQ(CallPrice(Table({}), 0, 1440), 0);
  TariffTable negative = Table({{0, 1440, 60}});
  negative.tariffCount = -1;
  EXPECT_EQ(CallPrice(negative, 0, 1440), 0);
}

TEST(CallPrice, PiecesAreExactProductsDividedBySixty) {
  // 1 minute at rate 1 is 1/60, not rounded to whole units on the way.
  const TariffTable table = Table({{0, 1440, 1}, {0, 1440, 1}});
  EXPECT_EQ(CallPrice(table, 0, 1), Amount{1} / 60 + Amount{1} / 60);
  // The largest pieces stay exact: 6039 + 549 minutes at -32768.
  const TariffTable wide = Table({{-549, 6039, -32768}});
  EXPECT_EQ(CallPrice(wide, -549, 6039), Amount{-6588} * 32768 / 60);
}

TEST(Amount, EachOperationRoundsOnceToTheNearestDouble) {
  // Each exact result lies just beside a midpoint between two doubles.
  // Rounded first to 64 bits, as the x87 does unless told otherwise, it
  // lands on the midpoint and then goes the wrong way.
  const struct {
    Amount a;
    char op;
    Amount b;
    Amount expected;
  } cases[] = {
      {1, '+', 0x1p-53 + 0x1p-105, 1 + 0x1p-52},
      {-1, '+', -(0x1p-53 + 0x1p-105), -(1 + 0x1p-52)},
      {144867593, '/', 465840, 0x1.36fb3f8282a47p+8},
      {135415232, '/', 369319, 0x1.6ea976d9343fbp+8},
  };
  for (const auto& c : cases) {
    volatile Amount a = c.a;  // computed while the test runs, not before
    volatile Amount b = c.b;
    const Amount result = c.op == '+' ? a + b : a / b;
    EXPECT_EQ(result, c.expected) << c.a << ' ' << c.op << ' ' << c.b;
  }
}

struct SplitCase {
  int16_t from;
  int16_t to;
  int status;
};

TEST(CallPrice, CallThatCannotBeSplitStopsWith202) {
  const SplitCase cases[] = {
      {1500, 60, 202},   // 25:00 - 01:00
      {60, -60, 202},    // 01:00 - -1:00
      {1441, 1440, 202},
      {0, -1, 202},
      {-60, -120, 202},
      {1440, 0, 0},      // the split ends at both bounds
      {1500, 1560, 0},   // not over midnight
      {-120, -60, 0},
  };
  const TariffTable table = Table({{0, 1440, 60}});
  for (const SplitCase& c : cases) {
    test::ProgramResult result = test::RunInProcess(
        [&] {
          CallPrice(table, c.from, c.to);
          common::ExitProgram(0);
        },
        common::FailureMode::Strict);
    EXPECT_EQ(result.status, c.status) << c.from << " - " << c.to;
  }
}

}  // namespace
}  // namespace callcost
