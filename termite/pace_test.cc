#include "termite/pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/recording_screen.h"
#include "termite/termite_view.h"
#include "testing/in_process.h"

namespace termite {
namespace {

TEST(Pace, StepsAreDueAtTheirShareOfASecondRoundedUp) {
  Pace pace(3);
  pace.Start(1000);
  EXPECT_EQ(pace.DueNs(0), 1000);
  EXPECT_EQ(pace.DueNs(1), 1000 + 333333334);  // never early
  EXPECT_EQ(pace.DueNs(3), 1000 + 1000000000);
  EXPECT_EQ(pace.DueNs(4), 1000 + 1333333334);
  // A run of a year at the slowest pace and of a day at the fastest stays
  // exact in 64 bits.
  Pace slow(1);
  EXPECT_EQ(slow.DueNs(int64_t{365} * 86400), int64_t{365} * 86400 * 1000000000);
  Pace fast(1000000000);
  EXPECT_EQ(fast.DueNs(int64_t{86400} * 1000000000 + 7), int64_t{86400} * 1000000000 + 7);
}

TEST(Pace, ChunksLeaveRoomForSixtyPicturesASecond) {
  EXPECT_FALSE(Pace().paced());
  EXPECT_EQ(Pace().ChunkSteps(), INT32_MAX);
  EXPECT_EQ(Pace(1).ChunkSteps(), 1);
  EXPECT_EQ(Pace(59).ChunkSteps(), 1);
  EXPECT_EQ(Pace(1000).ChunkSteps(), 16);
  EXPECT_EQ(Pace(1000000000).ChunkSteps(), 16666666);
}

// The runs of the viewer: what a run leaves, and what its screen saw.
struct Seen {
  int status = 0;
  std::string console, out;
  std::vector<std::string> counters;  // every step count drawn, in order
  std::string read;                   // the characters read
  int64_t polls = 0;
  int64_t startPicturePoll = -1;
  int screenWaits = 0;
  int64_t endNs = 0;
};

// Runs the viewer on input at pace with presses (poll, keys) and a space in
// the final wait; onShow sees every picture with the step it is made at and
// the screen's clock.
Seen RunPaced(const std::string& input, const Pace& pace,
              const std::vector<std::pair<int, std::string>>& presses,
              const std::function<void(const graphics::Frame&, int64_t step, int64_t ns)>& onShow = {}) {
  test::ScratchDir dir;
  dir.Write("Termiit.in", input);
  graphics::RecordingScreen screen;
  graphics::ScriptedKeyboard keyboard(&screen);
  for (const auto& [poll, keys] : presses) keyboard.Press(poll, keys);
  keyboard.PressWhileWaiting(" ");
  if (onShow) {
    screen.OnShow([&](const graphics::Frame& frame) { onShow(frame, keyboard.polls(), screen.NowNs()); });
  }
  Seen seen;
  const test::ProgramResult result = test::RunInProcess(
      [&] { RunViewer(screen, keyboard, pace); }, common::FailureMode::Lenient);
  seen.status = result.status;
  seen.console = result.console;
  seen.out = dir.Read("Termiit.out");
  for (const auto& text : screen.texts()) {
    if (text.y == 40) seen.counters.push_back(text.text);
  }
  seen.read = keyboard.read();
  seen.polls = keyboard.polls();
  seen.startPicturePoll = screen.startPicturePoll();
  seen.screenWaits = screen.waits();
  seen.endNs = screen.NowNs();
  return seen;
}

// Ten termites on the whole field.
std::string BusyWorld(int32_t stepLimit) {
  std::string input = "10 250 " + std::to_string(stepLimit) + "\r\n";
  for (int i = 0; i < 10; ++i) {
    input += std::to_string(1 + (37 * i + 11) % 250) + " " + std::to_string(1 + (91 * i + 5) % 250) +
             " " + "NOSW"[i % 4] + "\r\n";
  }
  return input;
}

TEST(PacedRun, StartPictureComesBeforeStepOneAndTheDefaultRunNeverWaits) {
  const Seen seen = RunPaced(BusyWorld(5000), Pace(), {});
  EXPECT_EQ(seen.startPicturePoll, 0) << "the screen showed its start picture before step 1";
  EXPECT_EQ(seen.screenWaits, 0) << "a run without a pace has no delay";
  EXPECT_EQ(seen.endNs, 0);
}

TEST(PacedRun, StepsComeNoSoonerThanThePaceAndPicturesOftenEnough) {
  constexpr int64_t Ms = 1000000;
  for (const int64_t stepsPerSecond : {1000, 7, 250000}) {
    SCOPED_TRACE(stepsPerSecond);
    const int32_t limit = stepsPerSecond == 7 ? 30 : static_cast<int32_t>(2 * stepsPerSecond);
    int64_t lastStep = 0, lastNs = 0, longestGapNs = 0;
    size_t countersShown = 0;
    std::vector<std::string> counters;
    const Seen seen = RunPaced(BusyWorld(limit), Pace(stepsPerSecond), {},
                               [&](const graphics::Frame&, int64_t step, int64_t ns) {
                                 // Step k is done no sooner than k / N s after the start.
                                 EXPECT_GE(ns, step * 1000 * Ms / stepsPerSecond) << "step " << step;
                                 if (step > lastStep) longestGapNs = std::max(longestGapNs, ns - lastNs);
                                 lastStep = step;
                                 lastNs = ns;
                                 if (step % 100 == 0 || step == limit) ++countersShown;
                               });
    EXPECT_EQ(seen.status, 0);
    EXPECT_EQ(seen.polls, limit) << "one key poll per step";
    // The run takes its time: the last step is due at limit / N s.
    EXPECT_GE(seen.endNs, int64_t{limit} * 1000 * Ms / stepsPerSecond);
    EXPECT_LE(seen.endNs, int64_t{limit} * 1000 * Ms / stepsPerSecond + Ms);
    // A picture at least every 30th of a second while the steps go on (at
    // 7 steps a second, one each step), and one at every counter redraw.
    EXPECT_LE(longestGapNs, stepsPerSecond < 30 ? 1000 * Ms / stepsPerSecond + 1 : 1000 * Ms / 30);
    EXPECT_EQ(countersShown, seen.counters.size());
  }
}

TEST(PacedRun, SeenPartWayHoldsFewerCellsThanAtTheEnd) {
  // 10,000 steps at 2,000 a second: about half the cells that the run sets
  // by its end are set at 2.5 s, and the counters show about 5,000.
  constexpr int64_t Ms = 1000000;
  int64_t halfStep = -1;
  int halfCells = -1, lastCells = -1;
  const Seen seen =
      RunPaced(BusyWorld(10000), Pace(2000), {}, [&](const graphics::Frame& frame, int64_t step, int64_t ns) {
        int cells = 0;
        for (int y = 1; y <= 250; ++y) {
          for (int x = 1; x <= 250; ++x) cells += frame.At(x, y) == 15;
        }
        if (halfStep < 0 && ns >= 2500 * Ms) {
          halfStep = step;
          halfCells = cells;
        }
        lastCells = cells;
      });
  ASSERT_EQ(seen.status, 0);
  EXPECT_GE(halfStep, 4900);
  EXPECT_LE(halfStep, 5100);
  EXPECT_LT(halfCells, lastCells);
  EXPECT_GT(halfCells, 0);
}

TEST(PacedRun, GivesTheResultOfTheRunWithoutAPace) {
  const struct {
    const char* name;
    std::string input;
    std::vector<std::pair<int, std::string>> presses;
  } cases[] = {
      {"to the limit", BusyWorld(3210), {{15, "a"}, {1000, "Q"}}},
      {"q stops it", BusyWorld(100000), {{77, "x"}, {2345, "q"}}},
      {"the example world", "1 3 12\r\n2 2 N\r\n", {}},
      {"no termites, until q", "0 5 0\r\n", {{450, "q"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Seen fast = RunPaced(c.input, Pace(), c.presses);
    const Seen paced = RunPaced(c.input, Pace(5000), c.presses);
    EXPECT_EQ(paced.status, fast.status);
    EXPECT_EQ(paced.console, fast.console);
    EXPECT_EQ(paced.out, fast.out);
    EXPECT_EQ(paced.counters.back(), fast.counters.back());
    EXPECT_EQ(paced.read, fast.read);
    EXPECT_EQ(paced.polls, fast.polls);
  }
}

}  // namespace
}  // namespace termite
