/*
 * Checks the termite simulation in two ways: against small worked tables, and against a slower
 * plain simulation that is run from the same start and compared cell by cell and termite by
 * termite. The tests build a world, run it by single steps, by a batch of steps, or by a batch
 * that may skip whole periods, and then compare the net change in set cells with the resulting
 * state. Coordinates start at 1, and y falls towards north. Listeners are checked by recording the
 * flips they are told of.
 */
#include "termite/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "termite/plain_termites.h"

namespace termite {
namespace {

// Copies the starts exactly as given, so positions outside the grid stay there until the first
// step wraps them. The loop does no bounds check: a caller must pass no more termites than the
// world's termites member can hold.
std::unique_ptr<TermiteWorld> MakeWorld(int16_t side, std::vector<Termite> termites) {
  auto world = std::make_unique<TermiteWorld>();
  world->grid.MakeEmpty(side);
  world->termiteCount = static_cast<int16_t>(termites.size());
  for (size_t i = 0; i < termites.size(); ++i) world->termites[i] = termites[i];
  return world;
}

// Each row is the state after one step. A termite first moves one cell, then flips the cell it
// reached, turning left if that cell was clear and right if it was set. Step 1 goes from 2,2 north
// to 2,1, sets it and turns west. Step 5 comes back to 2,1, clears it (4 set cells become 3) and
// turns right to east. Step 7 leaves 3,1 northwards and wraps to 3,3.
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
    // RunStep returns the change in the number of set cells, not the total, so the running sum
    // from an empty grid must equal CountSet after each row.
    live += world->RunStep();
    const Termite& t = world->termites[0];
    EXPECT_EQ(t.x, row.x) << "step " << step;
    EXPECT_EQ(t.y, row.y) << "step " << step;
    EXPECT_EQ(t.heading, row.heading) << "step " << step;
    EXPECT_EQ(world->grid.CountSet(), row.set) << "step " << step;
    EXPECT_EQ(live, row.set) << "step " << step;
  }
}

// With side 1 every move wraps back to the same cell, so it is set and cleared in turn: left to
// west on the first step, right back to north on the second.
TEST(TermiteWorld, SideOneFlipsTheOnlyCell) {
  auto world = MakeWorld(1, {{1, 1, North}});
  EXPECT_EQ(world->RunStep(), 1);
  EXPECT_EQ(world->termites[0].heading, West);
  EXPECT_EQ(world->RunStep(), -1);
  EXPECT_EQ(world->termites[0].heading, North);
  EXPECT_EQ(world->grid.CountSet(), 0);
}

TEST(TermiteWorld, TwoTermitesOnOneCellFlipItTwice) {
  // Termites act one after another within a step, each seeing the flips made before it. Both reach
  // 3,2: the first sets it and turns west, the second clears it and turns east, for a net change
  // of 0. The next step therefore takes them apart, to 2,2 and 4,2.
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

// Wrapping is not a modulo: after the move, a coordinate below 1 becomes the side and one above
// the side becomes 1. So 0,0 heading north reaches y -1 and ends at 5, not 4. The move itself is
// in 16 bits: -32768 going west turns into 32767, which is above 5 and ends at 1, while 32767
// going east turns into -32768 and ends at 5.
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
  // The grid calls back through this pointer during RunStep, so the recorder must still exist
  // whenever the world runs.
  world->grid.SetListener(&recorder);
  world->RunStep();
  // Both flips of the same cell are reported in order with the state after each, even though the
  // step's net change is 0.
  EXPECT_EQ(recorder.calls, (std::vector<std::vector<int>>{{3, 2, 1}, {3, 2, 0}}));
}

TEST(HeadingFromLetter, OnlyFourUpperCaseLetters) {
  EXPECT_EQ(HeadingFromLetter('N'), North);
  EXPECT_EQ(HeadingFromLetter('O'), East);
  EXPECT_EQ(HeadingFromLetter('S'), South);
  EXPECT_EQ(HeadingFromLetter('W'), West);
  // East is the letter O, so E is refused like the lower-case letters, the blank and the control
  // characters.
  for (uint8_t c : {'E', 'n', 'o', ' ', '\t', '\x1a'}) EXPECT_EQ(HeadingFromLetter(c), -1);
}

std::vector<PlainTermite> PlainStart(const std::vector<Termite>& termites) {
  std::vector<PlainTermite> start;
  for (const Termite& t : termites) start.push_back({t.x, t.y, t.heading});
  return start;
}

// Whether the world holds the cells and termites of the plain simulation.
::testing::AssertionResult SameAsPlain(const TermiteWorld& world, const PlainTermites& plain) {
  // Stops at the first difference, cells before termites, so the message names one place only.
  const int16_t side = world.grid.side();
  for (int16_t x = 1; x <= side; ++x) {
    for (int16_t y = 1; y <= side; ++y) {
      if (world.grid.Cell(x, y) != plain.Cell(x, y)) {
        return ::testing::AssertionFailure() << "cell " << x << "," << y;
      }
    }
  }
  // Both sides must have been built from the same list in the same order, since termites are
  // matched by index.
  for (int i = 0; i < world.termiteCount; ++i) {
    const Termite& s = world.termites[i];
    const PlainTermite& t = plain.termites[static_cast<size_t>(i)];
    if (s.x != t.x || s.y != t.y || s.heading != t.heading) {
      return ::testing::AssertionFailure()
             << "termite " << i + 1 << ": " << s.x << "," << s.y << "," << int{s.heading}
             << " against " << t.x << "," << t.y << "," << t.heading;
    }
  }
  // Reached only once all cells have matched, so a failure here points at the count itself.
  if (world.grid.CountSet() != plain.CountSet()) {
    return ::testing::AssertionFailure() << "count " << world.grid.CountSet();
  }
  return ::testing::AssertionSuccess();
}

// Worlds for the long-run paths: the smallest sides (where the lone
// termite's read-ahead of two moves meets the border at every move, and
// a lone start heading east or west takes one move apart first), starts inside and
// outside the grid, on the edges, on one cell together, meeting head on,
// and the largest side.
struct RunCase {
  const char* name;
  int16_t side;
  // Order matters: when two termites reach one cell in the same step, the earlier one in the list
  // flips it first and the later one sees the result.
  std::vector<Termite> termites;
};
const RunCase RunCases[] = {
    {"side one", 1, {{1, 1, North}}},
    {"side one, outside", 1, {{0, 7, East}}},
    {"side one, two", 1, {{1, 1, North}, {1, 1, West}}},
    {"side two", 2, {{1, 1, East}}},
    {"side two, outside", 2, {{3, -1, South}}},
    {"side two, two termites", 2, {{1, 1, North}, {2, 2, South}}},
    {"side two, two on one cell", 2, {{2, 1, West}, {2, 1, West}}},
    {"example world", 3, {{2, 2, North}}},
    {"side three, meeting head on", 3, {{1, 2, East}, {3, 2, West}}},
    {"starts outside", 3, {{0, 0, South}, {-32768, 3, West}, {32767, 9, East}}},
    {"starts outside, side 6", 6, {{0, 0, South}, {32767, 9, East}}},
    {"lone, outside, side 5", 5, {{-32768, -32768, West}}},
    {"lone, heading south, side 4", 4, {{2, 3, South}}},
    {"lone, heading west, side 11", 11, {{6, 1, West}}},
    {"three on one cell", 4, {{1, 1, North}, {1, 1, East}, {1, 1, South}}},
    {"on the edges", 8, {{1, 8, West}, {8, 1, East}, {1, 1, North}, {8, 8, South}}},
    {"largest side, lone", MaxSide, {{MaxSide, 1, North}}},
    {"largest side, corners", MaxSide, {{1, 1, North}, {MaxSide, MaxSide, West}}},
};

TEST(TermiteWorld, RunStepByStepAsThePlainSimulation) {
  for (const RunCase& c : RunCases) {
    auto world = MakeWorld(c.side, c.termites);
    PlainTermites plain(c.side, PlainStart(c.termites));
    for (int step = 1; step <= 300; ++step) {
      // ASSERT ends the test at the first step that differs, as later steps would only repeat the
      // damage.
      ASSERT_EQ(world->RunStep(), plain.Step()) << c.name << ", step " << step;
      ASSERT_TRUE(SameAsPlain(*world, plain)) << c.name << ", step " << step;
    }
  }
}

TEST(TermiteWorld, RunStepsEndsAsThePlainSimulation) {
  for (const RunCase& c : RunCases) {
    // A fresh pair of worlds is built for each count, so a failure belongs to that run length
    // alone. Count 0 also checks that starts outside the grid are left alike in both.
    for (int32_t count : {0, 1, 2, 7, 500, 20000}) {
      auto fast = MakeWorld(c.side, c.termites);
      PlainTermites plain(c.side, PlainStart(c.termites));
      EXPECT_EQ(fast->RunSteps(count), plain.Run(count)) << c.name << ", " << count << " steps";
      EXPECT_TRUE(SameAsPlain(*fast, plain)) << c.name << ", " << count << " steps";
    }
  }
}

TEST(TermiteWorld, RunStepsInPiecesContinuesTheSameRun) {
  // The fast path's termites are rebuilt from x, y and heading at every call.
  for (const RunCase& c : RunCases) {
    auto pieces = MakeWorld(c.side, c.termites);
    PlainTermites plain(c.side, PlainStart(c.termites));
    int32_t net = 0;
    for (int32_t piece : {1, 3, 100, 1, 2000}) net += pieces->RunSteps(piece);
    // The pieces add up to 1 + 3 + 100 + 1 + 2000 = 2105 steps, and their net changes must add up
    // to that of one unbroken run.
    EXPECT_EQ(plain.Run(2105), net) << c.name;
    EXPECT_TRUE(SameAsPlain(*pieces, plain)) << c.name;
  }
}

TEST(TermiteWorld, SkippedPeriodsEndAsTheFullRun) {
  // Limits on both sides of multiples of the period of the state after
  // step 1, found by the plain simulation.
  for (const RunCase& c : RunCases) {
    if (c.side > 8) continue;
    const PlainTermites start(c.side, PlainStart(c.termites));
    // The period is counted from the state after step 1 because a start outside the grid can't
    // recur: once wrapped, a termite stays within 1 to side.
    const int64_t period = start.Period(100000);
    ASSERT_GT(period, 0) << c.name;
    // The state after step 1 returns at step period + 1, so the first three limits end just
    // before, on and just after the first return. With a period of 66 these are 66, 67 and 68; 133
    // ends on the second return, and 330 passes four returns and then needs 65 more steps.
    for (int64_t limit : {period, period + 1, period + 2, 2 * period, 2 * period + 1,
                          3 * period + 2, 5 * period}) {
      auto skipped = MakeWorld(c.side, c.termites);
      // Copying the untouched start gives each limit its own plain run from step 0.
      PlainTermites plain = start;
      int32_t simulated = -1;
      EXPECT_EQ(skipped->RunStepsSkippingPeriods(static_cast<int32_t>(limit), &simulated),
                plain.Run(limit))
          << c.name << ", period " << period << ", limit " << limit;
      EXPECT_TRUE(SameAsPlain(*skipped, plain))
          << c.name << ", period " << period << ", limit " << limit;
      EXPECT_LE(simulated, limit) << c.name;
    }
  }
}

TEST(TermiteWorld, PeriodSkipRunsFewStepsOfALongRun) {
  // The example world comes back after 66 steps; 2147483647 steps must not
  // all be run. A world that never comes back runs every step.
  auto small = MakeWorld(3, {{2, 2, North}});
  int32_t simulated = -1;
  small->RunStepsSkippingPeriods(INT32_MAX, &simulated);
  EXPECT_GT(simulated, 0);
  EXPECT_LT(simulated, 10000);
  // 2147483647 is 66 * 32537631 + 1, so the run must end in the state after step 1, which has one
  // set cell.
  EXPECT_EQ(small->grid.CountSet(), 1);

  auto large = MakeWorld(MaxSide, {{125, 125, South}});
  large->RunStepsSkippingPeriods(30000, &simulated);
  EXPECT_EQ(simulated, 30000);
  auto plainRun = MakeWorld(MaxSide, {{125, 125, South}});
  plainRun->RunSteps(30000);
  EXPECT_EQ(large->grid.CountSet(), plainRun->grid.CountSet());
}

TEST(TermiteWorld, SkippingLeavesNoMarkInTheCells) {
  // The run's own bookkeeping in the cell table must not show in the cells
  // or the count, neither after a return nor after a run that never
  // returned.
  for (int32_t limit : {66 * 3 + 1, 40}) {
    // 66 * 3 + 1 = 199 steps end exactly on a return, while 40 steps end before the first one.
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
  // With a listener set, the flips can't be skipped over: two termites over 300 steps must give
  // 600 calls, in the same order as single steps give them.
  a->RunStepsSkippingPeriods(300);
  for (int step = 0; step < 300; ++step) b->RunStep();
  EXPECT_EQ(fast.calls.size(), 600u);
  EXPECT_EQ(fast.calls, plain.calls);
}

TEST(TermiteGrid, ClearForASmallerSideAfterARun) {
  // Cells of a larger earlier run around the new square play no part.
  auto world = MakeWorld(MaxSide, {{125, 125, North}});
  world->RunSteps(20000);
  // The same world is reused on purpose, keeping its termiteCount of 1; only the grid and the
  // termite's start are set anew.
  world->grid.MakeEmpty(4);
  world->termites[0] = {2, 2, North};
  PlainTermites plain(4, {{2, 2, North}});
  EXPECT_EQ(world->RunSteps(5000), plain.Run(5000));
  EXPECT_TRUE(SameAsPlain(*world, plain));
}

}  // namespace
}  // namespace termite
