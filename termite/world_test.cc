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

}  // namespace
}  // namespace termite
