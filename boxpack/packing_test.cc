#include "boxpack/packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <set>

#include "common/failure.h"
#include "testing/in_process.h"

namespace boxpack {
namespace {

TEST(Orientations, RowsAreTheSixPermutations) {
  std::set<std::array<int, 3>> rows;
  for (const auto& row : Orientations) {
    std::array<int, 3> sorted = {row[0], row[1], row[2]};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 3>{1, 2, 3}));
    rows.insert({row[0], row[1], row[2]});
  }
  EXPECT_EQ(rows.size(), 6u);
  const Sizes turned = Turn({{20, 30, 12}}, 3);  // row 4: sizes 2, 3, 1
  EXPECT_EQ(turned.sizes[0], 30);
  EXPECT_EQ(turned.sizes[1], 12);
  EXPECT_EQ(turned.sizes[2], 20);
}

struct PackCase {
  const char* name;
  Sizes container, box, item;
  int32_t bestTotal;
};

const PackCase PackCases[] = {
    {"turned box and item", {{100, 60, 40}}, {{30, 20, 12}}, {{7, 5, 3}}, 750},
    {"cubes", {{100, 100, 100}}, {{24, 24, 24}}, {{5, 5, 5}}, 1024},
    {"inner height 4 takes no item", {{10, 10, 10}}, {{8, 8, 8}}, {{5, 5, 5}}, 0},
    {"item as high as the inner height", {{10, 10, 10}}, {{10, 10, 10}}, {{6, 6, 6}}, 1},
    {"item above the inner height", {{10, 10, 10}}, {{10, 10, 10}}, {{7, 7, 7}}, 0},
    {"best item turn is not the first", {{10, 10, 10}}, {{10, 10, 10}}, {{6, 1, 1}}, 36},
    {"counts formed in 16 bits", {{1000, 1000, 1000}}, {{10, 10, 10}}, {{1, 1, 1}}, 610560},
    {"all zero: height test fails everywhere", {{0, 0, 0}}, {{0, 0, 0}}, {{0, 0, 0}}, 0},
    {"zero box, height test fails everywhere", {{10, 10, 10}}, {{0, 0, 0}}, {{1, 1, 1}}, 0},
    {"zero item, height test fails everywhere", {{10, 10, 10}}, {{3, 3, 3}}, {{0, 0, 0}}, 0},
    {"quotients truncate toward zero", {{11, 11, -11}}, {{-5, -5, -5}}, {{-9, -9, -9}}, 8},
    {"negative total counts for nothing", {{10, 10, 10}}, {{-5, -5, -5}}, {{-9, -9, -9}}, 0},
    {"inner height wraps in 16 bits", {{10, 10, -32768}}, {{5, 5, -32768}}, {{1, 1, 1}}, 4},
};

TEST(BestTotal, Cases) {
  for (const PackCase& c : PackCases) {
    EXPECT_EQ(BestTotal(c.container, c.box, c.item), c.bestTotal) << c.name;
  }
}

// The best total with small positive sizes, where nothing wraps, counted
// with plain arithmetic over every permutation of box and item.
int64_t PlainBest(const std::array<int, 3>& container, std::array<int, 3> box,
                  std::array<int, 3> item) {
  int64_t best = 0;
  std::sort(box.begin(), box.end());
  do {
    std::array<int, 3> turnedItem = item;
    std::sort(turnedItem.begin(), turnedItem.end());
    do {
      if (box[2] - 4 < turnedItem[2]) continue;
      int64_t boxes = int64_t{container[0] / box[0]} * (container[1] / box[1]) *
                      (container[2] / box[2]);
      int64_t items = int64_t{(box[0] - 4) / turnedItem[0]} * ((box[1] - 4) / turnedItem[1]);
      best = std::max(best, boxes * items);
    } while (std::next_permutation(turnedItem.begin(), turnedItem.end()));
  } while (std::next_permutation(box.begin(), box.end()));
  return best;
}

TEST(BestTotal, MatchesEveryTurnCountedPlainly) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> containerSize(1, 120);
  std::uniform_int_distribution<int> boxSize(1, 40);
  std::uniform_int_distribution<int> itemSize(1, 20);
  for (int round = 0; round < 2000; ++round) {
    std::array<int, 3> container, box, item;
    for (int& s : container) s = containerSize(random);
    for (int& s : box) s = boxSize(random);
    for (int& s : item) s = itemSize(random);
    const auto narrow = [](const std::array<int, 3>& s) {
      return Sizes{{static_cast<int16_t>(s[0]), static_cast<int16_t>(s[1]),
                    static_cast<int16_t>(s[2])}};
    };
    ASSERT_EQ(BestTotal(narrow(container), narrow(box), narrow(item)),
              PlainBest(container, box, item))
        << container[0] << " " << container[1] << " " << container[2] << " / " << box[0]
        << " " << box[1] << " " << box[2] << " / " << item[0] << " " << item[1] << " "
        << item[2];
  }
}

struct DivisionCase {
  const char* name;
  Sizes container, box, item;
};

// Combinations that pass the height test and then divide by zero or
// divide -32768 by -1.
const DivisionCase DivisionFailures[] = {
    {"box size 0 on a floor axis", {{10, 10, 10}}, {{0, 10, 10}}, {{1, 1, 1}}},
    {"item size 0 on a floor axis", {{10, 10, 10}}, {{10, 10, 10}}, {{0, 1, 1}}},
    {"container -32768 over box -1", {{-32768, 1, 1}}, {{-1, -1, -1}}, {{-5, -5, -5}}},
    {"inner -32768 over item -1", {{1, 1, 1}}, {{-32764, 10, 10}}, {{-1, 1, 1}}},
};

TEST(BestTotal, DivisionFailuresStopWith200) {
  for (const DivisionCase& c : DivisionFailures) {
    test::ProgramResult result = test::RunInProcess(
        [&c] {
          BestTotal(c.container, c.box, c.item);
          common::ExitProgram(0);
        },
        common::FailureMode::Strict);
    EXPECT_EQ(result.status, common::FailureDivisionByZero) << c.name;
    EXPECT_EQ(result.console.rfind("Runtime error 200 at ", 0), 0u) << c.name;
  }
}

}  // namespace
}  // namespace boxpack
