#include "termite/termite_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/explanation.h"
#include "common/program_name.h"
#include "graphics/frame.h"
#include "graphics/recording_screen.h"
#include "testing/in_process.h"

namespace termite {
namespace {

using graphics::RecordingScreen;
using graphics::ScriptedKeyboard;

struct ViewerRun {
  test::ProgramResult result;
  // Kept apart from out because an empty Termiit.out is an expected result: a missing input or a
  // malformed first number leaves one, while rejected termite data leaves no file.
  bool outExists = false;
  std::string out;
};

// Runs the whole viewer on input ("Termiit.in" is left out when input is
// nullptr) against screen and keyboard.
ViewerRun RunOn(const char* input, RecordingScreen& screen, ScriptedKeyboard& keyboard) {
  test::ScratchDir dir;
  if (input != nullptr) dir.Write("Termiit.in", input);
  ViewerRun run;
  run.result = test::RunInProcess([&] { RunViewer(screen, keyboard); },
                                    common::FailureMode::Lenient);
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
      // The recorded poll ties the drawn number to the moment of drawing, so a counter drawn late
      // or early fails even when its text is a plausible step.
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
  // For "6 6\r\n" the space is at 1, and "6" plus the line end must equal the rest, "6\r\n"; this
  // checks the line end too. Without a space, npos + 1 is 0, so substr stays in range and the
  // check above has already reported it.
  EXPECT_EQ(out.substr(0, space) + "\r\n", out.substr(space + 1)) << "live count and recount differ";
  return std::stoi(out.substr(0, space));
}

TEST(TermiteView, ExampleWorldShowsEveryFlipOfEachStep) {
  // The cell that the single termite lands on, and so flips, in steps 1 to 12.
  const int landing[12][2] = {{2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {3, 1},
                              {3, 3}, {2, 3}, {2, 1}, {3, 1}, {3, 2}, {1, 2}};
  RecordingScreen screen;
  // The keyboard holds a pointer to the screen, so the screen is declared first and destroyed
  // last.
  ScriptedKeyboard keyboard(&screen);
  // Asked at every step, the loop shows a picture after every step.
  keyboard.PollAtLeastEvery(1);
  keyboard.PressWhileWaiting(" ");
  // Replays the table of landings cell by cell; indices 1 to 3 are the world, and index 0 stays
  // unused so that coordinates need no shift.
  bool expected[4][4] = {};
  screen.OnShow([&](const graphics::Frame& frame) {
    const int step = keyboard.polls();
    ASSERT_EQ(step, screen.shows()) << "one picture per step";
    // Guards the table index below, since landing has entries for 12 steps only.
    ASSERT_LE(step, 12);
    bool& cell = expected[landing[step - 1][0]][landing[step - 1][1]];
    cell = !cell;
    // The counters drawn at step 12 must not count as pixel writes, and unchanged cells must not
    // be painted again.
    EXPECT_EQ(screen.pixelWrites(), step) << "one pixel per flip";
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool set = x >= 1 && x <= 3 && y >= 1 && y <= 3 && expected[x][y];
        ASSERT_EQ(frame.At(x, y), set ? 15 : 0) << "pixel (" << x << ", " << y << ") after step " << step;
      }
    }
    // At step 12 both counter texts are already there when the picture is shown, so the counters
    // have to be drawn before the last show.
    EXPECT_EQ(screen.texts().size(), step == 12 ? 2u : 0u) << "counters only at the stop";
  });
  const ViewerRun run = RunOn("1 3 12\r\n2 2 N\r\n", screen, keyboard);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.console, "");
  EXPECT_EQ(screen.opens(), 1);
  EXPECT_EQ(screen.driverPath(), " ");
  EXPECT_EQ(screen.shows(), 12);
  EXPECT_EQ(keyboard.polls(), 12);
  EXPECT_EQ(keyboard.waits(), 1) << "waits for a key at the limit";
  ASSERT_EQ(screen.texts().size(), 2u);
  EXPECT_EQ(screen.texts()[0].text, "12");
  EXPECT_EQ(screen.texts()[1].text, "6");
  EXPECT_EQ(screen.rectangles(), 1);
  EXPECT_EQ(screen.emptyFills(), 1) << "the box is cleared in the background colour";
  EXPECT_TRUE(run.outExists);
  // Of the 12 flips, 9 set a cell and 3 clear one, in steps 5, 10 and 12, which leaves 9 - 3 = 6
  // set cells.
  EXPECT_EQ(run.out, "6 6\r\n");
}

TEST(TermiteView, CountersRedrawAtHundredsAndAtTheStop) {
  const struct {
    const char* name;
    int32_t stepLimit;
    // Keys by the poll at which they arrive. Keys arriving together are read one per poll: "xq" at
    // 130 gives x in step 130 and q in step 131, where the run stops. Strings that hold a NUL need
    // an explicit length, or they would end at it.
    std::vector<std::pair<int, std::string>> presses;
    std::vector<int> redraws;
    // 1 when the run ends at its limit and waits for a key, 0 when q ends it. A q read in the last
    // step does not replace that wait, so its case reads "q " in all.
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
    // Asked at least every 100 steps, the loop ends a chunk of steps, and
    // draws the counters, at every multiple of 100.
    keyboard.PollAtLeastEvery(100);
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
    // The last redraw is at the stop, so its step is also the number of steps run.
    EXPECT_EQ(keyboard.polls(), c.redraws.back()) << "one key poll per step";
    ASSERT_TRUE(run.outExists);
    const int live = LiveCountOf(run.out);
    // The last text drawn is the live count, which must agree with the one written to the file.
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
  // Holds nothing but the last two counter texts, so any pixel left from an earlier redraw shows
  // up as a difference inside the box.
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
  const char BadInputMessage[] = "Viga sisendandmetes!\r\n";
  const struct {
    const char* name;
    const char* input;  // nullptr: no "Termiit.in"
    // The cases whose limit reads as 0, or is never read, have no stop of their own and need the
    // q.
    const char* keys;   // pressed at step 1
    const char* console;
    bool opens;
    // An empty string expects a file without content, unlike nullptr. In the case "start outside
    // wraps", (0, 0) heading north moves to (0, -1), which wraps to (5, 5) on side 5; that single
    // flip gives "1 1".
    const char* out;  // nullptr: no "Termiit.out"
  } cases[] = {
      {"one space", "1 3 12\r\n2 2 N\r\n", "", "", true, "6 6\r\n"},
      {"two spaces", "1 3 12\r\n2 2  N\r\n", "", "", true, "6 6\r\n"},
      {"letters after the letter", "1 3 12 extra\r\n2 2 North\r\n", "", "", true, "6 6\r\n"},
      {"numbers on several lines", "1\r\n3\r\n12\r\n2 2 N\r\n", "", "", true, "6 6\r\n"},
      {"three spaces", "1 3 12\r\n2 2   N\r\n", "", BadInputMessage, false, nullptr},
      {"tab before the letter", "1 3 12\r\n2 2\tN\r\n", "", BadInputMessage, false, nullptr},
      {"lower-case letter", "1 3 12\r\n2 2 n\r\n", "", BadInputMessage, false, nullptr},
      {"E for east", "1 3 12\r\n2 2 E\r\n", "", BadInputMessage, false, nullptr},
      {"nothing after y", "1 3 12\r\n2 2\r\n", "", BadInputMessage, false, nullptr},
      {"missing termite line", "2 3 12\r\n2 2 N\r\n", "", BadInputMessage, false, nullptr},
      {"second of three bad", "3 9 12\r\n2 2 N\r\n4 4 x\r\n6 6 S\r\n", "", BadInputMessage, false, nullptr},
      {"LF line ends", "1 3 12\n2 2 N\n", "", BadInputMessage, false, nullptr},
      {"side above 250", "1 251 10\r\n2 2 N\r\n", "", BadInputMessage, false, nullptr},
      {"101 termites", "101 250 10\r\n", "", BadInputMessage, false, nullptr},
      {"termites on side 0", "1 0 10\r\n1 1 N\r\n", "", BadInputMessage, false, nullptr},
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
    // Termite data is checked before the screen opens: a rejected input leaves the window closed,
    // yet the status above is still 0.
    EXPECT_EQ(screen.opens(), c.opens ? 1 : 0);
    EXPECT_EQ(run.outExists, c.out != nullptr);
    if (c.out != nullptr) {
      EXPECT_EQ(run.out, c.out);
    }
  }
}

TEST(TermiteView, FullWorldIsAccepted) {
  std::string input = "100 250 10\r\n";
  // Starts run from (1, 250) to (100, 151), so no two termites share a row or a column at first.
  for (int i = 0; i < 100; ++i) input += std::to_string(i + 1) + " " + std::to_string(250 - i) + " W\r\n";
  RecordingScreen screen;
  ScriptedKeyboard keyboard(&screen);
  // A picture after every step repaints the 100 cells of its flips.
  keyboard.PollAtLeastEvery(1);
  keyboard.PressWhileWaiting(" ");
  const ViewerRun run = RunOn(input.c_str(), screen, keyboard);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(screen.pixelWrites(), 1000) << "100 flips in each of 10 steps";
  int white = 0;
  for (int y = 0; y < 480; ++y) {
    // The field reaches x = 250 at most and the counter box begins at x = 300, so this range takes
    // in every cell but none of the counters' pixels, which have colour 15 too.
    for (int x = 0; x < 300; ++x) white += screen.frame().At(x, y) == 15;
  }
  EXPECT_EQ(LiveCountOf(run.out), white) << "the field shows the set cells";
}

TEST(TermiteView, StepCountWrapsAroundToANegativeLimit) {
  // An empty world runs fast enough to take its step count through the
  // whole positive range and on to -5; the multiples of 100 go on past the
  // wrap, 96 steps after 2147483600.
  RecordingScreen screen;
  ScriptedKeyboard keyboard(&screen);
  keyboard.PressWhileWaiting(" ");
  const ViewerRun run = RunOn("0 3 -5\r\n", screen, keyboard);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.out, "0 0\r\n");
  EXPECT_EQ(keyboard.waits(), 1) << "waits at the limit";
  // The count goes from 1 through 2147483647, on to -2147483648 and up to -5, which makes 2^32 - 5
  // steps. The shift needs a 64-bit operand because 32 places do not fit in an int.
  EXPECT_EQ(keyboard.polls(), (int64_t{1} << 32) - 5);
  const auto& texts = screen.texts();
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts.back().text, "0");
  EXPECT_EQ(texts[texts.size() - 2].text, "-5") << "the stop shows its step";
  bool beforeWrap = false, afterWrap = false;
  // Texts come in pairs, step then live count. The last pair is left out because it belongs to the
  // stop at -5, which is no multiple of 100.
  for (size_t i = 0; i + 2 < texts.size(); i += 2) {
    const long long step = std::stoll(texts[i].text);
    ASSERT_EQ(step % 100, 0) << "chunks end at multiples of 100: " << step;
    beforeWrap |= step == 2147483600;
    afterWrap |= step == -2147483600;
  }
  EXPECT_TRUE(beforeWrap);
  EXPECT_TRUE(afterWrap);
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
    RecordingScreen screen(graphics::ResultNoDisplay, "no screen here");
    ScriptedKeyboard keyboard(&screen);
    const ViewerRun run = RunOn(c.input, screen, keyboard);
    EXPECT_EQ(run.result.status, 0);
    // The graphics message appears only when the input was there; after a missing input the same
    // failure stays silent. Either way the loop is never entered and no result file is made.
    EXPECT_EQ(run.result.console, c.console);
    EXPECT_EQ(keyboard.polls(), 0);
    EXPECT_FALSE(run.outExists);
  }
}

TEST(TermiteView, ByteOrderMarkSaysSoInEnglish) {
  // A Termiit.in saved as "UTF-8 with BOM": the mark makes the first number
  // malformed, which silences the rest as ever (here the screen's message
  // too); standard error gets one line that says why.
  common::SetProgramName("termite_view");
  RecordingScreen screen(graphics::ResultNoDisplay, "no screen here");
  ScriptedKeyboard keyboard(&screen);
  const ViewerRun run = RunOn("\xEF\xBB\xBF" "1 3 12\r\n2 2 N\r\n", screen, keyboard);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.console, "");
  // The way to save the file without the mark is the system's own.
  char remedy[320];
  common::FormatByteOrderMarkRemedy(common::ThisSystem(), "Termiit.in", remedy, sizeof remedy);
  EXPECT_EQ(run.result.errors,
            std::string("termite_view: Termiit.in:1: the file starts with a UTF-8 byte-order mark "
                        "(EF BB BF), which makes its first number malformed, so nothing of it is "
                        "read; save it without one: ") +
                remedy + test::MessageLineEnd());
  EXPECT_FALSE(run.outExists);
  // The same bytes on a later line are only a malformed number: no line.
  RecordingScreen later(graphics::ResultNoDisplay, "no screen here");
  ScriptedKeyboard laterKeys(&later);
  const ViewerRun second = RunOn("1 3 12\r\n\xEF\xBB\xBF" "2 2 N\r\n", later, laterKeys);
  EXPECT_EQ(second.result.status, 0);
  EXPECT_EQ(second.result.errors, "");
}

// The screen as drawing every flip and the counters every 100 steps leaves
// it, from a simulation of its own: each step moves every termite one cell
// ahead (the edges wrap), flips the cell, paints its pixel, and turns left
// on a set cell, right on a clear one.
class ReferencePainter {
 public:
  struct Start {
    int x, y, heading;  // heading 0 north, 1 east, 2 south, 3 west
  };
  ReferencePainter(int side, std::vector<Start> termites) : side_(side), termites_(std::move(termites)) {}

  // Runs steps up to step, drawing the counters at each multiple of 100.
  void RunTo(int32_t step) {
    // Indexed by heading. Screen rows grow downwards, so north lowers y.
    const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
    // Goes on from where the last call stopped, so pictures must be asked for in rising step
    // order; a step already reached changes nothing.
    while (step_ < step) {
      ++step_;
      for (Start& t : termites_) {
        t.x += dx[t.heading];
        t.y += dy[t.heading];
        if (t.x < 1) t.x = side_;
        if (t.x > side_) t.x = 1;
        if (t.y < 1) t.y = side_;
        if (t.y > side_) t.y = 1;
        // The wrap above must come first, because it brings both coordinates into 1..side before
        // they index the table.
        const bool set = cells_[t.x][t.y] = !cells_[t.x][t.y];
        frame_.Set(t.x, t.y, set ? 15 : 0);
        live_ += set ? 1 : -1;
        // Adding 3 modulo 4 is a left turn: from north (0) a set cell gives 3, west, and a clear
        // one gives 1, east.
        t.heading = (t.heading + (set ? 3 : 1)) % 4;
      }
      // Drawn after all termites have moved, so the live count includes the whole step.
      if (step_ % 100 == 0) DrawCounters();
    }
  }
  void DrawCounters() {
    // Clears the box first, since text drawn over older digits would leave both visible.
    frame_.FillRect(300, 20, 400, 80, 0);
    frame_.DrawText(300, 40, std::to_string(step_), 15);
    frame_.DrawText(300, 60, std::to_string(live_), 15);
  }
  const graphics::Frame& frame() const { return frame_; }
  int32_t live() const { return live_; }

 private:
  int side_;
  std::vector<Start> termites_;
  bool cells_[252][252] = {};
  int32_t step_ = 0;
  int32_t live_ = 0;
  graphics::Frame frame_;
};

// Where two screens differ first, or "".
std::string FirstDifference(const graphics::Frame& shown, const graphics::Frame& expected) {
  for (int y = 0; y < graphics::ScreenHeight; ++y) {
    for (int x = 0; x < graphics::ScreenWidth; ++x) {
      if (shown.At(x, y) != expected.At(x, y)) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               std::to_string(shown.At(x, y)) + ", drawn " + std::to_string(expected.At(x, y));
      }
    }
  }
  return "";
}

TEST(TermiteView, EveryPictureEqualsDrawingEveryFlip) {
  // Termites spread by a fixed pseudo-random sequence.
  auto world = [](int count, int side) {
    std::vector<ReferencePainter::Start> termites;
    uint32_t seed = 7;
    auto next = [&seed](int range) {
      // Unsigned arithmetic wraps modulo 2^32, which keeps the sequence the same everywhere. The
      // first call turns 7 into 3429651764, whose upper half is 52332; with range 250 that gives
      // 82, so the first x is 83.
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    };
    // Braces evaluate their elements from left to right, so x, y and heading take their numbers in
    // a fixed order.
    for (int i = 0; i < count; ++i) termites.push_back({1 + next(side), 1 + next(side), next(4)});
    return termites;
  };
  const struct {
    const char* name;
    int termites, side;
    int32_t stepLimit;
    std::vector<std::pair<int, std::string>> presses;
    int pictureEvery;  // a picture is due at every n-th chunk
    int32_t stopStep;
  } cases[] = {
      {"keys cut the chunks, q stops", 100, 250, 100000,
       {{37, "a"}, {150, std::string("\0K", 2)}, {333, "x"}, {457, "q"}}, 1, 457},
      {"pictures at every third chunk end", 100, 250, 100000,
       {{37, "a"}, {150, std::string("\0K", 2)}, {333, "x"}, {457, "q"}}, 3, 457},
      {"the limit between hundreds", 60, 120, 389, {{211, "Q"}}, 1, 389},
      {"long chunks of a small world", 2, 250, 700000, {}, 1, 700000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto termites = world(c.termites, c.side);
    std::string input = std::to_string(c.termites) + " " + std::to_string(c.side) + " " +
                        std::to_string(c.stepLimit) + "\r\n";
    for (const auto& t : termites) {
      // The string is indexed by heading, in the order north, east, south, west, with O for east.
      input += std::to_string(t.x) + " " + std::to_string(t.y) + " " + "NOSW"[t.heading] + "\r\n";
    }
    ReferencePainter reference(c.side, termites);
    RecordingScreen screen;
    screen.SetPictureEvery(c.pictureEvery);
    ScriptedKeyboard keyboard(&screen);
    for (const auto& [poll, keys] : c.presses) keyboard.Press(poll, keys);
    keyboard.PressWhileWaiting(" ");
    std::vector<int> shownAt;
    screen.OnShow([&](const graphics::Frame& frame) {
      const int step = keyboard.polls();
      // Recorded before the comparison, because a failed ASSERT leaves this callback while the run
      // itself goes on.
      shownAt.push_back(step);
      reference.RunTo(step);
      // The viewer also redraws its counters at the stop. At 457 this replaces the numbers of step
      // 400; at 700000 RunTo has just drawn the same ones, and drawing them again changes nothing.
      if (step == c.stopStep) reference.DrawCounters();
      ASSERT_EQ(FirstDifference(frame, reference.frame()), "") << "picture at step " << step;
    });
    const ViewerRun run = RunOn(input.c_str(), screen, keyboard);
    EXPECT_EQ(run.result.status, 0);
    ASSERT_FALSE(shownAt.empty());
    EXPECT_EQ(shownAt.back(), c.stopStep) << "the last picture is that of the stop";
    EXPECT_GE(shownAt.size(), 2u) << "several pictures during the run";
    // One reference count stands for both numbers, so the viewer's running count and its recount
    // are each checked against the simulation.
    EXPECT_EQ(run.out, std::to_string(reference.live()) + " " + std::to_string(reference.live()) + "\r\n");
  }
}

}  // namespace
}  // namespace termite
