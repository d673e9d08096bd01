#include "maxsegment/segment_pass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace maxsegment {
namespace {

std::pair<int, int> Pass(const std::vector<int16_t>& values) {
  SegmentPass pass;
  for (size_t i = 0; i < values.size(); ++i) {
    TakeValue(pass, static_cast<int16_t>(i + 1), values[i]);
  }
  return {pass.bestFirst, pass.bestLast};
}

std::string Text(const std::vector<int16_t>& values) {
  std::string text;
  for (int16_t v : values) text += std::to_string(v) + " ";
  return text;
}

struct SegmentCase {
  std::vector<int16_t> values;
  int first, last;
};

const SegmentCase SegmentCases[] = {
    {{}, 1, 0},
    {{-3, -1, -2}, 1, 0},
    {{0}, 1, 1},                   // sum 0 beats the empty best by length
    {{-5, 0}, 2, 2},
    {{2, -2, 2}, 1, 3},            // equal sum, longer run
    {{5, -6, 5}, 1, 1},            // equal sum and length: the first stays
    {{3, -3, 2}, 1, 1},
    {{1, -1, 3}, 1, 3},            // a prefix of sum 0 stays in the run
    {{0, -1, 0, 0}, 3, 4},
    {{-2, 11, -4, 13, -5, -2}, 2, 4},
    {{32767, -32768, 32767}, 1, 1},
    {{-32768, 1}, 2, 2},
};

TEST(TakeValue, Cases) {
  for (const SegmentCase& c : SegmentCases) {
    EXPECT_EQ(Pass(c.values), std::make_pair(c.first, c.last)) << Text(c.values);
  }
}

// The result by its definition: of all runs of sum 0 or more, the largest
// sum, then the greatest length, then the one that ends first; the empty
// run 1 0 when there is none.
std::pair<int, int> ByDefinition(const std::vector<int16_t>& values) {
  std::pair<int, int> best = {1, 0};
  int64_t bestSum = -1;
  int bestLength = 0;
  const int n = static_cast<int>(values.size());
  for (int last = 1; last <= n; ++last) {
    for (int first = last; first >= 1; --first) {
      int64_t sum = 0;
      for (int k = first; k <= last; ++k) sum += values[k - 1];
      const int length = last - first + 1;
      if (sum < 0) continue;
      if (sum > bestSum || (sum == bestSum && length > bestLength)) {
        best = {first, last};
        bestSum = sum;
        bestLength = length;
      }
    }
  }
  return best;
}

TEST(TakeValue, MatchesTheDefinitionOnEveryShortList) {
  // Every list of up to 7 numbers from -2..2, and of up to 5 numbers from
  // the extremes, where sums run far outside 16 bits.
  const std::vector<std::vector<int16_t>> alphabets = {
      {-2, -1, 0, 1, 2},
      {-32768, -32767, -1, 0, 1, 32767},
  };
  const size_t longest[] = {7, 5};
  for (size_t a = 0; a < alphabets.size(); ++a) {
    const std::vector<int16_t>& alphabet = alphabets[a];
    for (size_t length = 0; length <= longest[a]; ++length) {
      std::vector<size_t> digits(length, 0);
      while (true) {
        std::vector<int16_t> values(length);
        for (size_t k = 0; k < length; ++k) values[k] = alphabet[digits[k]];
        ASSERT_EQ(Pass(values), ByDefinition(values)) << Text(values);
        size_t k = 0;
        while (k < length && ++digits[k] == alphabet.size()) digits[k++] = 0;
        if (k == length) break;
      }
    }
  }
}

TEST(TakeValue, LongestListKeepsExactSums) {
  // 32767 numbers of the largest magnitude: the sums reach about 2^30.
  std::vector<int16_t> highest(32767, 32767);
  EXPECT_EQ(Pass(highest), std::make_pair(1, 32767));
  std::vector<int16_t> lowest(32767, -32768);
  EXPECT_EQ(Pass(lowest), std::make_pair(1, 0));
  // The last number of a long rise drops nothing it should not.
  std::vector<int16_t> tail(32767, 32767);
  tail.back() = -32768;
  EXPECT_EQ(Pass(tail), std::make_pair(1, 32766));
}

}  // namespace
}  // namespace maxsegment
