#include "termite/termite_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/in_process.h"
#include "graphics/frame.h"
#include "graphics/recording_screen.h"

namespace termite {
namespace {

using graphics::RecordingScreen;
using graphics::ScriptedKeyboard;

struct ViewerRun {
  common::ProgramResult result;
  bool outExists = false;
  std::string out;
};

// Runs the whole viewer on input ("Termiit.in" is left out when input is
// nullptr) against screen and keyboard.
ViewerRun RunOn(const char* input, RecordingScreen& screen, ScriptedKeyboard& keyboard) {
  common::ScratchDir dir;
  if (input != nullptr) dir.Write("Termiit.in", input);
  ViewerRun run;
  run.result = common::RunInProcess([&] { RunViewer(screen, keyboard); },
                                    common::FailureMode::kLenient);
  run.out = dir.Read("Termiit.out", &run.outExists);
  return run;
}

// The step counts of the counter redraws, from the texts drawn at (300, 40);
// checks that each redraw drew its live count at (300, 60) right after.
std::vector<int> RedrawSteps(const RecordingScreen& screen) {
  std::vector<int> steps;
  const auto& texts = screen.texts();
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].x == 300 && texts[i].y == 40) {
      steps.push_back(std::stoi(texts[i].text));
      EXPECT_EQ(texts[i].poll, steps.back()) << "the step count shows its own step";
      EXPECT_TRUE(i + 1 < texts.size() && texts[i + 1].x == 300 && texts[i + 1].y == 60);
    }
  }
  return steps;
}

// The number written first in a result line "A B\r\n", checking that both
// numbers are equal.
int LiveCountOf(const std::string& out) {
  const size_t space = out.find(' ');
  EXPECT_NE(space, std::string::npos) << out;
  EXPECT_EQ(out.substr(0, space) + "\r\n", out.substr(space + 1)) << "live count and recount differ";
  return std::stoi(out.substr(0, space));
}

TEST(TermiteView, ExampleWorldPaintsEveryFlipAtOnce) {
  // The cell that the single termite lands on, and so flips, in steps 1 to 12.
  const int landing[12][2] = {{2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {3, 1},
                              {3, 3}, {2, 3}, {2, 1}, {3, 1}, {3, 2}, {1, 2}};
  RecordingScreen screen;
  ScriptedKeyboard keyboard(&screen);
  keyboard.PressWhileWaiting(" ");
  bool expected[4][4] = {};
  keyboard.OnPoll([&](int poll) {
    ASSERT_LE(poll, 12);
    bool& cell = expected[landing[poll - 1][0]][landing[poll - 1][1]];
    cell = !cell;
    EXPECT_EQ(screen.pixelWrites(), poll) << "one pixel per flip";
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool set = x >= 1 && x <= 3 && y >= 1 && y <= 3 && expected[x][y];
        ASSERT_EQ(screen.frame().At(x, y), set ? 15 : 0)
            << "pixel (" << x << ", " << y << ") after step " << poll;
      }
    }
    EXPECT_TRUE(screen.texts().empty()) << "no counters before the stop";
  });
  const ViewerRun run = RunOn("1 3 12\r\n2 2 N\r\n", screen, keyboard);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.console, "");
  EXPECT_EQ(screen.opens(), 1);
  EXPECT_EQ(screen.driverPath(), " ");
  EXPECT_EQ(keyboard.polls(), 12);
  EXPECT_EQ(keyboard.waits(), 1) << "waits for a key at the limit";
  ASSERT_EQ(screen.texts().size(), 2u);
  EXPECT_EQ(screen.texts()[0].text, "12");
  EXPECT_EQ(screen.texts()[1].text, "6");
  EXPECT_EQ(screen.rectangles(), 1);
  EXPECT_EQ(screen.emptyFills(), 1) << "the box is cleared in the background colour";
  EXPECT_TRUE(run.outExists);
  EXPECT_EQ(run.out, "6 6\r\n");
}

TEST(TermiteView, CountersRedrawAtHundredsAndAtTheStop) {
  const struct {
    const char* name;
    int32_t stepLimit;
    std::vector<std::pair<int, std::string>> presses;
    std::vector<int> redraws;
    int waits;
    std::string read;
  } cases[] = {
      {"limit below 100", 50, {}, {50}, 1, " "},
      {"limit between hundreds", 250, {}, {100, 200, 250}, 1, " "},
      {"limit on a hundred", 300, {}, {100, 200, 300}, 1, " "},
      {"q stops after its step", 1000, {{250, "q"}}, {100, 200, 250}, 0, "q"},
      {"Q and other keys are ignored", 1000, {{20, "Q"}, {150, "a"}, {420, "q"}},
       {100, 200, 300, 400, 420}, 0, "Qaq"},
      {"one character per step", 1000, {{10, std::string("\0H", 2)}, {130, "xq"}},
       {100, 131}, 0, std::string("\0Hxq", 4)},
      {"q in the last step still waits", 100, {{100, "q"}}, {100}, 1, "q "},
      {"limit 0 runs until q", 0, {{350, "q"}}, {100, 200, 300, 350}, 0, "q"},
      {"negative limit runs until q", -5, {{120, "q"}}, {100, 120}, 0, "q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingScreen screen;
    ScriptedKeyboard keyboard(&screen);
    for (const auto& [poll, keys] : c.presses) keyboard.Press(poll, keys);
    keyboard.PressWhileWaiting(" ");
    const std::string input = "2 250 " + std::to_string(c.stepLimit) + "\r\n100 100 O\r\n30 40 S\r\n";
    const ViewerRun run = RunOn(input.c_str(), screen, keyboard);
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(RedrawSteps(screen), c.redraws);
    EXPECT_EQ(screen.rectangles(), static_cast<int>(c.redraws.size()));
    EXPECT_EQ(screen.emptyFills(), screen.rectangles());
    EXPECT_EQ(keyboard.waits(), c.waits);
    EXPECT_EQ(keyboard.read(), c.read);
    EXPECT_EQ(keyboard.polls(), c.redraws.back()) << "one key poll per step";
    ASSERT_TRUE(run.outExists);
    const int live = LiveCountOf(run.out);
    EXPECT_EQ(std::to_string(live), screen.texts().back().text);
  }
}

TEST(TermiteView, CounterBoxShowsOnlyTheLastCounters) {
  // Redraws at 100, 200 and 205: "205" over "200" would leave both glyphs
  // if the box were not cleared first.
  RecordingScreen screen;
  ScriptedKeyboard keyboard(&screen);
  keyboard.PressWhileWaiting(" ");
  const ViewerRun run = RunOn("1 250 205\r\n125 125 N\r\n", screen, keyboard);
  ASSERT_EQ(run.result.status, 0);
  graphics::Frame box;
  box.DrawText(300, 40, "205", 15);
  box.DrawText(300, 60, std::to_string(LiveCountOf(run.out)), 15);
  for (int y = 20; y <= 80; ++y) {
    for (int x = 300; x <= 400; ++x) {
      ASSERT_EQ(screen.frame().At(x, y), box.At(x, y)) << "pixel (" << x << ", " << y << ")";
    }
  }
}

TEST(TermiteView, InputFromTheDirectionFieldToTheResult) {
  const char kMessage[] = "Viga sisendandmetes!\r\n";
  const struct {
    const char* name;
    const char* input;  // nullptr: no "Termiit.in"
    const char* keys;   // pressed at step 1
    const char* console;
    bool opens;
    const char* out;  // nullptr: no "Termiit.out"
  } cases[] = {
      {"one space", "1 3 12\r\n2 2 N\r\n", "", "", true, "6 6\r\n"},
      {"two spaces", "1 3 12\r\n2 2  N\r\n", "", "", true, "6 6\r\n"},
      {"letters after the letter", "1 3 12 extra\r\n2 2 North\r\n", "", "", true, "6 6\r\n"},
      {"numbers on several lines", "1\r\n3\r\n12\r\n2 2 N\r\n", "", "", true, "6 6\r\n"},
      {"three spaces", "1 3 12\r\n2 2   N\r\n", "", kMessage, false, nullptr},
      {"tab before the letter", "1 3 12\r\n2 2\tN\r\n", "", kMessage, false, nullptr},
      {"lower-case letter", "1 3 12\r\n2 2 n\r\n", "", kMessage, false, nullptr},
      {"E for east", "1 3 12\r\n2 2 E\r\n", "", kMessage, false, nullptr},
      {"nothing after y", "1 3 12\r\n2 2\r\n", "", kMessage, false, nullptr},
      {"missing termite line", "2 3 12\r\n2 2 N\r\n", "", kMessage, false, nullptr},
      {"second of three bad", "3 9 12\r\n2 2 N\r\n4 4 x\r\n6 6 S\r\n", "", kMessage, false, nullptr},
      {"LF line ends", "1 3 12\n2 2 N\n", "", kMessage, false, nullptr},
      {"side above 250", "1 251 10\r\n2 2 N\r\n", "", kMessage, false, nullptr},
      {"101 termites", "101 250 10\r\n", "", kMessage, false, nullptr},
      {"termites on side 0", "1 0 10\r\n1 1 N\r\n", "", kMessage, false, nullptr},
      {"side 0 and no termites", "0 0 10\r\n", "", "", true, "0 0\r\n"},
      {"start outside wraps", "1 5 1\r\n0 0 N\r\n", "", "", true, "1 1\r\n"},
      {"empty input runs until q", "", "q", "", true, "0 0\r\n"},
      {"missing input: empty result", nullptr, "q", "", true, ""},
      {"malformed first number", "x 3 12\r\n2 2 N\r\n", "q", "", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingScreen screen;
    ScriptedKeyboard keyboard(&screen);
    keyboard.Press(1, c.keys);
    keyboard.PressWhileWaiting(" ");
    const ViewerRun run = RunOn(c.input, screen, keyboard);
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.result.console, c.console);
    EXPECT_EQ(screen.opens(), c.opens ? 1 : 0);
    EXPECT_EQ(run.outExists, c.out != nullptr);
    if (c.out != nullptr) {
      EXPECT_EQ(run.out, c.out);
    }
  }
}

TEST(TermiteView, FullWorldIsAccepted) {
  std::string input = "100 250 10\r\n";
  for (int i = 0; i < 100; ++i) input += std::to_string(i + 1) + " " + std::to_string(250 - i) + " W\r\n";
  RecordingScreen screen;
  ScriptedKeyboard keyboard(&screen);
  keyboard.PressWhileWaiting(" ");
  const ViewerRun run = RunOn(input.c_str(), screen, keyboard);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(screen.pixelWrites(), 1000) << "100 flips in each of 10 steps";
  int white = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 300; ++x) white += screen.frame().At(x, y) == 15;
  }
  EXPECT_EQ(LiveCountOf(run.out), white) << "the field shows the set cells";
}

TEST(TermiteView, ScreenThatCannotOpen) {
  const struct {
    const char* name;
    const char* input;
    const char* console;
  } cases[] = {
      {"message after the prefix", "1 3 12\r\n2 2 N\r\n", "Graphics error:no screen here\r\n"},
      {"silenced by a missing input", nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingScreen screen(graphics::kResultNoDisplay, "no screen here");
    ScriptedKeyboard keyboard(&screen);
    const ViewerRun run = RunOn(c.input, screen, keyboard);
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.result.console, c.console);
    EXPECT_EQ(keyboard.polls(), 0);
    EXPECT_FALSE(run.outExists);
  }
}

}  // namespace
}  // namespace termite
