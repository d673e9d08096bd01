#include "termite/progress.h"

#include <time.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program_name.h"

namespace termite {
namespace {

// The program these lines stand for, as its main names it.
[[maybe_unused]] const bool named = (common::SetProgramName("termite_count"), true);

TEST(ProgressClock, SecondsHave64Bits) {
  // The clock's seconds (time_t) have 64 bits on every machine, 32-bit
  // ones included, so that no reading of the clock ends in 2038.
  EXPECT_EQ(sizeof(time_t), 8u);
}

TEST(ProgressText, TableOfRuns) {
  const struct {
    const char* name;
    int32_t done, count;
    int termites;
    double seconds;
    const char* text;
  } cases[] = {
      {"start", 0, 100, 1, 0.0, "termite_count: 0% 0/100 steps"},
      {"a quarter, slow", 1000, 4000, 100, 2.0,
       "termite_count: 25% 1000/4000 steps, 50000 moves/s, 0:06 left"},
      {"middle", 880000000, INT32_MAX, 1, 1.0,
       "termite_count: 40% 880000000/2147483647 steps, 880 M moves/s, 0:01 left"},
      {"near the end", 2147483000, INT32_MAX, 100, 350.0,
       "termite_count: 99% 2147483000/2147483647 steps, 614 M moves/s, 0:00 left"},
      {"hours left", 1000000, 5000000, 10, 1000.0,
       "termite_count: 20% 1000000/5000000 steps, 10000 moves/s, 1:06:40 left"},
      {"millions with a decimal", 300000, 1000000, 10, 1.0,
       "termite_count: 30% 300000/1000000 steps, 3.0 M moves/s, 0:02 left"},
      {"very slow", 10, INT32_MAX, 1, 100.0,
       "termite_count: 0% 10/2147483647 steps, 0 moves/s, more than 99 h left"},
      {"very fast", 2000000000, INT32_MAX, 100, 100.0,
       "termite_count: 93% 2000000000/2147483647 steps, 2000 M moves/s, 0:07 left"},
      {"done", 4000, 4000, 1, 3.0, "termite_count: 100% 4000/4000 steps, 1333 moves/s, 0:00 left"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgressText(c.done, c.count, c.termites, c.seconds), c.text) << c.name;
  }
  EXPECT_EQ(PeriodText(1, 67),
            "termite_count: the world repeats every 66 steps from step 1, finishing early");
}

// A ProgressLine on a fake clock, recording what it writes.
struct FakeTerminal {
  double now = 0;
  std::vector<std::string> writes;
  ProgressLine line{100, 1.0, [this] { return now; },
                    [this](const std::string& bytes) { writes.push_back(bytes); }};
};

TEST(ProgressLine, ShowsAfterTheFirstDelayAtMostEveryInterval) {
  FakeTerminal terminal;
  const struct {
    double at;
    int32_t done;
    bool written;
  } calls[] = {{0.5, 100, false}, {0.99, 200, false}, {1.0, 210, true},
               {1.1, 220, false}, {1.25, 250, true},  {1.26, 260, false}, {3.0, 600, true}};
  size_t expected = 0;
  for (const auto& call : calls) {
    terminal.now = call.at;
    terminal.line.StepsDone(call.done, 1000);
    if (call.written) {
      ++expected;
      ASSERT_EQ(terminal.writes.size(), expected) << "at " << call.at;
      EXPECT_EQ(terminal.writes.back(),
                std::string("\r") + ProgressText(call.done, 1000, 100, call.at) + "\033[K");
    }
    EXPECT_EQ(terminal.writes.size(), expected) << "at " << call.at;
  }
  terminal.line.Finish();
  ASSERT_EQ(terminal.writes.size(), expected + 1);
  EXPECT_EQ(terminal.writes.back(), "\r\033[K");
}

TEST(ProgressLine, PeriodFoundShowsOnceAndStays) {
  FakeTerminal terminal;
  terminal.now = 2.0;
  terminal.line.StepsDone(100, 1000);
  terminal.now = 3.0;
  terminal.line.PeriodFound(1, 67);
  terminal.now = 9.0;
  terminal.line.StepsDone(101, 1000);
  terminal.line.Finish();
  EXPECT_EQ(terminal.writes,
            (std::vector<std::string>{std::string("\r") + ProgressText(100, 1000, 100, 2.0) + "\033[K",
                                      std::string("\r") + PeriodText(1, 67) + "\033[K", "\r\033[K"}));
}

TEST(ProgressLine, ShortRunWritesNothing) {
  FakeTerminal terminal;
  terminal.now = 0.5;
  terminal.line.StepsDone(100, 1000);
  terminal.line.PeriodFound(1, 67);
  terminal.line.Finish();
  EXPECT_TRUE(terminal.writes.empty());
}

}  // namespace
}  // namespace termite
