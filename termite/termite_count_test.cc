#include "termite/termite_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/failure.h"
#include "termite/plain_termites.h"
#include "termite/world.h"
#include "testing/in_process.h"
#include "testing/program_testing.h"

namespace termite {
namespace {

// A small world as the counter reads it, and its termites as the model
// holds them.
struct SmallWorld {
  const char* name;
  int16_t side;
  std::vector<Termite> termites;
};

const SmallWorld SmallWorlds[] = {
    {"side 1", 1, {{1, 1, West}}},
    {"side 2", 2, {{1, 1, East}}},
    {"example", 3, {{2, 2, North}}},
    {"side 4, start outside", 4, {{0, 5, North}}},
    {"side 5", 5, {{-1, 2, West}}},
    {"side 6, two", 6, {{3, 3, North}, {4, 4, South}}},
    {"side 3, three", 3, {{1, 1, East}, {2, 2, East}, {3, 3, South}}},
    {"side 4, three on one cell", 4, {{1, 1, North}, {1, 1, East}, {1, 1, South}}},
    {"side 8, two", 8, {{1, 8, West}, {8, 1, East}}},
    {"side 2, outside", 2, {{-5, 9, South}}},
    {"side 3, meeting head on", 3, {{1, 2, East}, {3, 2, West}}},
};

char Letter(Heading heading) { return "NOSW"[heading]; }

std::string InputText(const SmallWorld& world, int32_t stepLimit) {
  std::string text = std::to_string(world.termites.size()) + " " +
                     std::to_string(world.side) + " " + std::to_string(stepLimit) + "\r\n";
  for (const Termite& t : world.termites) {
    text += std::to_string(t.x) + " " + std::to_string(t.y) + " " + Letter(t.heading) + "\r\n";
  }
  return text;
}

// The count after limit steps of the plain simulation, as the output line.
std::string FullRunOutput(const SmallWorld& world, int64_t limit) {
  std::vector<PlainTermite> start;
  for (const Termite& t : world.termites) start.push_back({t.x, t.y, t.heading});
  PlainTermites plain(world.side, start);
  plain.Run(limit);
  return std::to_string(plain.CountSet()) + "\r\n";
}

// The number of steps after which the state after step 1 comes back.
int32_t Period(const SmallWorld& world) {
  std::vector<PlainTermite> start;
  for (const Termite& t : world.termites) start.push_back({t.x, t.y, t.heading});
  return static_cast<int32_t>(PlainTermites(world.side, start).Period(1000000));
}

std::string CounterOutput(const SmallWorld& world, int32_t stepLimit) {
  test::ScratchDir dir;
  dir.Write("input.txt", InputText(world, stepLimit));
  test::ProgramResult result = test::RunInProcess(RunCounter, common::FailureMode::Strict);
  EXPECT_EQ(result.status, 0) << world.name;
  EXPECT_EQ(result.console, "") << world.name;
  return dir.Read("output.txt");
}

TEST(RunCounter, SkippedPeriodsChangeNoResult) {
  for (const SmallWorld& world : SmallWorlds) {
    const int32_t period = Period(world);
    for (int32_t k : {1, 2, 3}) {
      for (int32_t limit : {k * period - 1, k * period, k * period + 1, k * period + 2}) {
        EXPECT_EQ(CounterOutput(world, limit), FullRunOutput(world, limit))
            << world.name << ", period " << period << ", stepLimit " << limit;
      }
    }
  }
}

TEST(RunCounter, LargestStepLimitOnSmallWorlds) {
  // The state after step 1 returns after every period, so the last step
  // shows the state that step 1 + (limit - 1) mod period shows.
  for (const SmallWorld& world : SmallWorlds) {
    const int32_t period = Period(world);
    EXPECT_EQ(CounterOutput(world, INT32_MAX),
              FullRunOutput(world, 1 + (INT32_MAX - 1) % period))
        << world.name << ", period " << period;
  }
}

TEST(RunCounter, WorldThatNeverComesBackRunsEveryStep) {
  // One termite on a 250 x 250 grid does not return within this limit.
  const SmallWorld world = {"side 250", MaxSide, {{125, 125, South}}};
  EXPECT_EQ(CounterOutput(world, 30000), FullRunOutput(world, 30000));
}

std::string HundredTermites() {
  std::string text;
  for (int i = 0; i < MaxTermites; ++i) text += "7 9 O\r\n";
  return text;
}

// The black-box cases run each input in a fresh process; here the runs
// follow one another in one process, as in the fuzz targets, and each must
// start clean: no termites, cells or pending failure left from the run
// before, even one that stopped with its table of termites full.
TEST(RunCounter, EachRunInOneProcessStartsClean) {
  test::ScratchDir dir;
  test::ExpectEachRunStartsClean(
      dir, RunCounter,
      {{"example", "1 3 12\r\n2 2 N\r\n", "6\r\n"}, {"no termites", "0 3 12\r\n", "0\r\n"}},
      {{"stop with a full table", "101 250 10\r\n" + HundredTermites() + "1 1 N\r\n", 201},
       {"stop on a missing termite line", "2 3 12\r\n2 2 N\r\n", 201},
       {"stop with a pending failure", "1 3 12\r\n2 2x N\r\n", 106}});
}

}  // namespace
}  // namespace termite
