#include "callcost/amount_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "common/failure.h"
#include "testing/in_process.h"

namespace callcost {
namespace {

struct TextCase {
  int32_t k;
  const char* text;
};

TEST(TwentiethsText, ShortDecimalOfTwentieths) {
  const TextCase cases[] = {
      {0, "0"},          {1, "0.05"},        {2, "0.1"},
      {19, "0.95"},      {20, "1"},          {61, "3.05"},
      {200, "10"},       {250, "12.5"},      {-1, "-0.05"},
      {-2, "-0.1"},      {-20, "-1"},        {-250, "-12.5"},
      {1887379200, "94368960"},
      {2147483647, "107374182.35"},
      {-2147483647, "-107374182.35"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(TwentiethsText(c.k), c.text) << c.k;
  }
}

// k / 20 in fixed point with two decimals, then trailing zeros and a bare
// point removed: the text the short form must always agree with.
std::string TrimmedFixedPoint(int32_t k) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(k) / 20);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

TEST(TwentiethsText, AgreesWithRoundedFixedPointText) {
  for (int32_t k = -2000; k <= 2000; ++k) {
    ASSERT_EQ(TwentiethsText(k), TrimmedFixedPoint(k)) << k;
  }
  for (int32_t k = 2147483647; k > 2147483647 - 2000; --k) {
    ASSERT_EQ(TwentiethsText(k), TrimmedFixedPoint(k)) << k;
    ASSERT_EQ(TwentiethsText(-k), TrimmedFixedPoint(-k)) << -k;
  }
}

// The outcome of FormatAmount run as a whole program: the text, or the
// failure status.
struct Formatting {
  int status = -1;
  std::string text;
};

Formatting Format(Amount total) {
  Formatting formatting;
  test::ProgramResult result = test::RunInProcess(
      [&] {
        formatting.text = FormatAmount(total);
        common::ExitProgram(0);
      },
      common::FailureMode::Strict);
  formatting.status = result.status;
  return formatting;
}

struct AmountCase {
  Amount total;
  int status;
  const char* text;
};

TEST(FormatAmount, RoundsToTwentiethsAndStopsWhenTooLarge) {
  const Amount limit = 2147483647.5 / 20;  // exact in binary
  const AmountCase cases[] = {
      {0, 0, "0"},
      {1.0 / 60, 0, "0"},           // a minute at rate 1
      {2.0 / 60, 0, "0.05"},
      {5.0 / 60, 0, "0.1"},
      {-2.0 / 60, 0, "-0.05"},
      {-0.01, 0, "0"},              // rounds to zero without a sign
      {0.125, 0, "0.15"},           // 2.5 twentieths: away from zero
      {-0.125, 0, "-0.15"},
      {0.375, 0, "0.4"},
      {12.5, 0, "12.5"},
      {94368960, 0, "94368960"},
      {std::nextafter(limit, 0.0), 0, "107374182.35"},
      {-std::nextafter(limit, 0.0), 0, "-107374182.35"},
      {limit, 207, ""},
      {-limit, 207, ""},
      {110097120, 207, ""},
      {std::numeric_limits<Amount>::infinity(), 207, ""},
      {std::numeric_limits<Amount>::quiet_NaN(), 207, ""},
  };
  for (const AmountCase& c : cases) {
    Formatting formatting = Format(c.total);
    EXPECT_EQ(formatting.status, c.status) << c.total;
    EXPECT_EQ(formatting.text, c.text) << c.total;
  }
}

}  // namespace
}  // namespace callcost
