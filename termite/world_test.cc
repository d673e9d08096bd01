#include "termite/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace termite {
namespace {

std::unique_ptr<TermiteWorld> MakeWorld(int16_t side, std::vector<Termite> termites) {
  auto world = std::make_unique<TermiteWorld>();
  world->grid.Clear(side);
  world->termiteCount = static_cast<int16_t>(termites.size());
  for (size_t i = 0; i < termites.size(); ++i) world->termites[i] = termites[i];
  return world;
}

TEST(TermiteWorld, StepTableOfOneTermiteOnThreeByThree) {
  const struct {
    int16_t x, y;
    Heading heading;
    int32_t set;
  } table[] = {{2, 1, West, 1},  {1, 1, South, 2}, {1, 2, East, 3},  {2, 2, North, 4},
               {2, 1, East, 3},  {3, 1, North, 4}, {3, 3, West, 5},  {2, 3, South, 6},
               {2, 1, East, 7},  {3, 1, South, 6}, {3, 2, East, 7},  {1, 2, South, 6}};
  auto world = MakeWorld(3, {{2, 2, North}});
  int32_t live = 0;
  int step = 0;
  for (const auto& row : table) {
    ++step;
    live += world->RunStep();
    const Termite& t = world->termites[0];
    EXPECT_EQ(t.x, row.x) << "step " << step;
    EXPECT_EQ(t.y, row.y) << "step " << step;
    EXPECT_EQ(t.heading, row.heading) << "step " << step;
    EXPECT_EQ(world->grid.CountSet(), row.set) << "step " << step;
    EXPECT_EQ(live, row.set) << "step " << step;
  }
}

TEST(TermiteWorld, SideOneFlipsTheOnlyCell) {
  auto world = MakeWorld(1, {{1, 1, North}});
  EXPECT_EQ(world->RunStep(), 1);
  EXPECT_EQ(world->termites[0].heading, West);
  EXPECT_EQ(world->RunStep(), -1);
  EXPECT_EQ(world->termites[0].heading, North);
  EXPECT_EQ(world->grid.CountSet(), 0);
}

TEST(TermiteWorld, TwoTermitesOnOneCellFlipItTwice) {
  auto world = MakeWorld(5, {{3, 3, North}, {3, 3, North}});
  EXPECT_EQ(world->RunStep(), 0);
  EXPECT_EQ(world->grid.CountSet(), 0);
  EXPECT_EQ(world->RunStep(), 2);
  EXPECT_EQ(world->grid.Cell(2, 2), 1);
  EXPECT_EQ(world->grid.Cell(4, 2), 1);
}

TEST(TermiteWorld, NoTermitesChangeNothing) {
  auto world = MakeWorld(4, {});
  EXPECT_EQ(world->RunStep(), 0);
}

TEST(Termite, WrapBringsAnyStartIntoRange) {
  const struct {
    int16_t x, y;
    Heading heading;
    int16_t endX, endY;
  } cases[] = {{0, 0, North, 5, 5},         {-32768, 3, West, 1, 3},
               {32767, 3, East, 5, 3},       {100, 100, South, 1, 1},
               {3, 1, North, 3, 5},          {5, 3, East, 1, 3}};
  for (const auto& c : cases) {
    auto world = MakeWorld(5, {{c.x, c.y, c.heading}});
    world->RunStep();
    EXPECT_EQ(world->termites[0].x, c.endX) << c.x << "," << c.y;
    EXPECT_EQ(world->termites[0].y, c.endY) << c.x << "," << c.y;
  }
}

TEST(TermiteGrid, ListenerHearsEveryFlip) {
  struct Recorder : CellListener {
    std::vector<std::vector<int>> calls;
    void CellChanged(int16_t x, int16_t y, uint8_t state) override {
      calls.push_back({x, y, state});
    }
  } recorder;
  auto world = MakeWorld(5, {{3, 3, North}, {3, 3, North}});
  world->grid.SetListener(&recorder);
  world->RunStep();
  EXPECT_EQ(recorder.calls, (std::vector<std::vector<int>>{{3, 2, 1}, {3, 2, 0}}));
}

TEST(HeadingFromLetter, OnlyFourUpperCaseLetters) {
  EXPECT_EQ(HeadingFromLetter('N'), North);
  EXPECT_EQ(HeadingFromLetter('O'), East);
  EXPECT_EQ(HeadingFromLetter('S'), South);
  EXPECT_EQ(HeadingFromLetter('W'), West);
  for (uint8_t c : {'E', 'n', 'o', ' ', '\t', '\x1a'}) EXPECT_EQ(HeadingFromLetter(c), -1);
}

// Whether two worlds of the same side hold the same cells and termites.
::testing::AssertionResult SameWorld(const TermiteWorld& a, const TermiteWorld& b) {
  const int16_t side = a.grid.Size();
  for (int16_t x = 1; x <= side; ++x) {
    for (int16_t y = 1; y <= side; ++y) {
      if (a.grid.Cell(x, y) != b.grid.Cell(x, y)) {
        return ::testing::AssertionFailure() << "cell " << x << "," << y;
      }
    }
  }
  for (int i = 0; i < a.termiteCount; ++i) {
    const Termite& s = a.termites[i];
    const Termite& t = b.termites[i];
    if (s.x != t.x || s.y != t.y || s.heading != t.heading) {
      return ::testing::AssertionFailure()
             << "termite " << i + 1 << ": " << s.x << "," << s.y << "," << int{s.heading}
             << " against " << t.x << "," << t.y << "," << int{t.heading};
    }
  }
  return ::testing::AssertionSuccess();
}

// Worlds for the long-run paths: starts inside and outside the grid, on the
// edges, on one cell together, and the largest side.
struct RunCase {
  const char* name;
  int16_t side;
  std::vector<Termite> termites;
};
const RunCase kRunCases[] = {
    {"side one", 1, {{1, 1, North}}},
    {"side two, two termites", 2, {{1, 1, North}, {2, 2, South}}},
    {"example world", 3, {{2, 2, North}}},
    {"starts outside", 3, {{0, 0, South}, {-32768, 3, West}, {32767, 9, East}}},
    {"starts outside, side 6", 6, {{0, 0, South}, {32767, 9, East}}},
    {"three on one cell", 4, {{1, 1, North}, {1, 1, East}, {1, 1, South}}},
    {"on the edges", 8, {{1, 8, West}, {8, 1, East}, {1, 1, North}, {8, 8, South}}},
    {"largest side, corners", MaxSide, {{1, 1, North}, {MaxSide, MaxSide, West}}},
};

TEST(TermiteWorld, RunStepsEndsAsRunStepByStep) {
  for (const RunCase& c : kRunCases) {
    for (int32_t count : {0, 1, 2, 7, 500, 20000}) {
      auto fast = MakeWorld(c.side, c.termites);
      auto plain = MakeWorld(c.side, c.termites);
      int32_t plainNet = 0;
      for (int32_t step = 0; step < count; ++step) plainNet += plain->RunStep();
      EXPECT_EQ(fast->RunSteps(count), plainNet) << c.name << ", " << count << " steps";
      EXPECT_TRUE(SameWorld(*fast, *plain)) << c.name << ", " << count << " steps";
      EXPECT_EQ(fast->grid.CountSet(), plain->grid.CountSet()) << c.name;
    }
  }
}

TEST(TermiteWorld, RunStepsInPiecesContinuesTheSameRun) {
  // The prepared termites are rebuilt from x, y and heading at every call.
  auto pieces = MakeWorld(6, {{3, 3, North}, {4, 4, South}});
  auto whole = MakeWorld(6, {{3, 3, North}, {4, 4, South}});
  int32_t net = 0;
  for (int32_t piece : {1, 3, 100, 1, 2000}) net += pieces->RunSteps(piece);
  EXPECT_EQ(whole->RunSteps(2105), net);
  EXPECT_TRUE(SameWorld(*pieces, *whole));
}

TEST(TermiteWorld, SkippedPeriodsEndAsTheFullRun) {
  // Limits on both sides of multiples of the period; the period is found
  // here by stepping, from the state after step 1.
  for (const RunCase& c : kRunCases) {
    if (c.side > 8) continue;
    auto probe = MakeWorld(c.side, c.termites);
    probe->RunStep();
    auto start = MakeWorld(c.side, {});
    *start = *probe;
    int32_t period = 0;
    do {
      probe->RunStep();
      ++period;
    } while (!SameWorld(*probe, *start) && period < 100000);
    ASSERT_LT(period, 100000) << c.name;
    for (int32_t limit : {period, period + 1, period + 2, 2 * period, 2 * period + 1,
                          3 * period + 2, 5 * period}) {
      auto skipped = MakeWorld(c.side, c.termites);
      auto plain = MakeWorld(c.side, c.termites);
      int32_t plainNet = 0;
      for (int32_t step = 0; step < limit; ++step) plainNet += plain->RunStep();
      EXPECT_EQ(skipped->RunStepsSkippingPeriods(limit), plainNet)
          << c.name << ", period " << period << ", limit " << limit;
      EXPECT_TRUE(SameWorld(*skipped, *plain))
          << c.name << ", period " << period << ", limit " << limit;
    }
  }
}

TEST(TermiteWorld, SkippingLeavesNoMarkInTheCells) {
  // The run's own bookkeeping in the cell table must not show in the cells
  // or the count, neither after a return nor after a run that never
  // returned.
  for (int32_t limit : {66 * 3 + 1, 40}) {
    auto world = MakeWorld(3, {{2, 2, North}});
    world->RunStepsSkippingPeriods(limit);
    int32_t set = 0;
    for (int16_t x = 1; x <= 3; ++x) {
      for (int16_t y = 1; y <= 3; ++y) {
        EXPECT_LE(world->grid.Cell(x, y), 1) << x << "," << y << " after " << limit;
        set += world->grid.Cell(x, y);
      }
    }
    EXPECT_EQ(world->grid.CountSet(), set);
  }
}

TEST(TermiteWorld, RunStepsWithListenerReportsEveryFlip) {
  struct Recorder : CellListener {
    std::vector<std::vector<int>> calls;
    void CellChanged(int16_t x, int16_t y, uint8_t state) override {
      calls.push_back({x, y, state});
    }
  } fast, plain;
  auto a = MakeWorld(4, {{0, 2, West}, {2, 2, North}});
  auto b = MakeWorld(4, {{0, 2, West}, {2, 2, North}});
  a->grid.SetListener(&fast);
  b->grid.SetListener(&plain);
  a->RunStepsSkippingPeriods(300);
  for (int step = 0; step < 300; ++step) b->RunStep();
  EXPECT_EQ(fast.calls.size(), 600u);
  EXPECT_EQ(fast.calls, plain.calls);
}

TEST(TermiteGrid, ClearForASmallerSideAfterARun) {
  // Cells of a larger earlier run around the new square play no part.
  auto world = MakeWorld(MaxSide, {{125, 125, North}});
  world->RunSteps(20000);
  world->grid.Clear(4);
  world->termites[0] = {2, 2, North};
  auto fresh = MakeWorld(4, {{2, 2, North}});
  EXPECT_EQ(world->RunSteps(5000), fresh->RunSteps(5000));
  EXPECT_TRUE(SameWorld(*world, *fresh));
  EXPECT_EQ(world->grid.CountSet(), fresh->grid.CountSet());
}

}  // namespace
}  // namespace termite
