// End-to-end runs of the real termite_view binary in a window on a
// private Xvfb server, driven by keys sent with xdotool and checked by
// screenshots of the window. Its runs without any display are rows of
// blackbox/cases/termite_view.cases.

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "blackbox/viewer/window_worlds.h"
#include "graphics/frame.h"
#include "graphics/recording_screen.h"
#include "termite/termite_view.h"
#include "testing/in_process.h"
#include "testing/targets.h"
#include "testing/xvfb.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// Skips the test, with the reason and the tools that are missing, when
// the tools of the window runs are missing (testing/targets.def).
void RequireTools() {
  const std::vector<std::string> missing = MissingTools();
  if (!missing.empty()) {
    std::string names;
    for (const auto& m : missing) names += " " + m;
    GTEST_SKIP() << LackOf("without-window-tools", "window-tools") << " (missing:" << names << ")";
  }
}

// A window run: an Xvfb server, the program in a directory on it, and its
// window.
class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override { RequireTools(); }

  // Starts the server and the program on input; fails the test when the
  // window does not appear. deepVisual puts the window on the server's
  // 32-bit visual, whose pixels hold an alpha byte, in place of the 24-bit
  // default.
  void Launch(const char* input, int width = 1280, int height = 1024, bool deepVisual = false,
              const std::vector<std::string>& args = {}) {
    KillProcess(process_);
    server_.Stop();
    std::string error;
    ASSERT_TRUE(server_.Start(width, height, &error)) << error;
    dir_ = std::make_unique<RunDir>(input);
    const std::string visual = deepVisual ? DeepVisual(server_.display()) : "";
    ASSERT_EQ(deepVisual, !visual.empty()) << "the server offers no 32-bit visual";
    if (deepVisual) setenv("SDL_VIDEO_X11_VISUALID", visual.c_str(), 1);
    launchedAt_ = std::chrono::steady_clock::now();
    process_ = StartProgram(VIEWER_BIN, dir_->path(), server_.display(), Console::File, args);
    unsetenv("SDL_VIDEO_X11_VISUALID");
    window_ = FindViewerWindow(server_.display());
    ASSERT_FALSE(window_.empty()) << "no window titled termite_view appeared; console: "
                                  << dir_->Read("console.txt") << " stderr: " << dir_->Read("stderr.txt");
  }
  void TearDown() override { KillProcess(process_); }

  // True when the program still runs after seconds.
  bool StillRunsAfter(double seconds) { return WaitForExit(process_, seconds) == -1; }

  // Seconds since the program was started.
  double SecondsSinceLaunch() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - launchedAt_).count();
  }

  XvfbServer server_;
  std::unique_ptr<RunDir> dir_;
  Process process_;
  std::string window_;
  std::chrono::steady_clock::time_point launchedAt_;
};

// Where a screenshot differs from the logical screen scaled by scale; ""
// when it matches in every physical pixel.
std::string Difference(const Picture& picture, const graphics::Frame& expected, int scale) {
  if (picture.width != 640 * scale || picture.height != 480 * scale) {
    return "window is " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const bool white = expected.At(x / scale, y / scale) == 15;
      if (white ? !picture.IsWhite(x, y) : !picture.IsBlack(x, y)) {
        return "physical pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") should be " +
               (white ? "white" : "black");
      }
    }
  }
  return "";
}

class ViewerWindow : public WindowRun {};

TEST_F(ViewerWindow, ShowsTheCellsAndCountersCrisplyThenWaitsForAKey) {
  const struct {
    int width, height, scale;
  } screens[] = {{1280, 1024, 2}, {800, 600, 1}};
  for (const auto& s : screens) {
    SCOPED_TRACE("display " + std::to_string(s.width) + "x" + std::to_string(s.height));
    Launch(ExampleWorld, s.width, s.height);
    if (HasFatalFailure()) return;
    const graphics::Frame expected = ExampleFinalScreen();
    std::string difference = "no screenshot";
    for (int attempt = 0; attempt < 50 && !difference.empty(); ++attempt) {
      Picture picture;
      if (Screenshot(server_.display(), window_, &picture)) difference = Difference(picture, expected, s.scale);
      if (!difference.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(difference, "");
    // A window covered and uncovered while it waits is drawn again whole,
    // on the expose alone (the pointer stays on it, out of the cover).
    ASSERT_TRUE(CoverWindow(server_.display(), window_));
    difference = "no screenshot";
    for (int attempt = 0; attempt < 50 && !difference.empty(); ++attempt) {
      Picture picture;
      if (Screenshot(server_.display(), window_, &picture)) difference = Difference(picture, expected, s.scale);
      if (!difference.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(difference, "") << "after an expose";
    EXPECT_TRUE(StillRunsAfter(0.3)) << "waits for a key at the step limit";
    bool outExists = true;
    dir_->Read("Termiit.out", &outExists);
    EXPECT_FALSE(outExists) << "the result is written after the key";
    ASSERT_TRUE(SendKeys(server_.display(), window_, "space"));
    EXPECT_EQ(WaitForExit(process_, 10), 0);
    EXPECT_EQ(dir_->Read("Termiit.out"), "6 6\r\n");
    EXPECT_EQ(dir_->Read("console.txt"), "");
    server_.Stop();
  }
}

// On a 32-bit visual every colour of the window is opaque (alpha 0xff):
// black is 0xff000000, never the 0 that a compositing window manager
// shows as see-through.
TEST_F(ViewerWindow, ColoursAreOpaqueOnA32BitVisual) {
  Launch(ExampleWorld, 1280, 1024, true);
  if (HasFatalFailure()) return;
  std::string wrong = "no pixels";
  for (int attempt = 0; attempt < 50 && !wrong.empty(); ++attempt) {
    std::vector<uint32_t> pixels;
    wrong = RawPixels(server_.display(), window_, &pixels) ? "" : "no pixels";
    size_t black = 0, white = 0;
    for (uint32_t pixel : pixels) {
      if (pixel == 0xff000000u) {
        ++black;
      } else if (pixel == 0xffffffffu) {
        ++white;
      } else if (wrong.empty()) {
        char text[48];
        snprintf(text, sizeof text, "a pixel 0x%08x", pixel);
        wrong = text;
      }
    }
    if (wrong.empty() && (black == 0 || white == 0)) wrong = "not both black and white";
    if (!wrong.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(wrong, "");
  ASSERT_TRUE(SendKeys(server_.display(), window_, "space"));
  EXPECT_EQ(WaitForExit(process_, 10), 0);
}

// A busy world: ten termites spread over the whole field, run to a limit
// that is no multiple of 100, and the logical screen it leaves, from a
// simulation of its own: each step moves every termite one cell ahead (the
// edges wrap), flips the cell and turns left on a set cell, right on a
// clear one; the counters show the last step and the set cells.
struct BusyWorld {
  std::string input;
  graphics::Frame finalScreen;
  std::string out;
};
BusyWorld MakeBusyWorld(int steps = 54321) {
  const int side = 250, termites = 10;
  int x[termites], y[termites], heading[termites];
  BusyWorld world;
  world.input = std::to_string(termites) + " " + std::to_string(side) + " " + std::to_string(steps) + "\r\n";
  for (int i = 0; i < termites; ++i) {
    x[i] = 1 + (37 * i + 11) % side;
    y[i] = 1 + (91 * i + 5) % side;
    heading[i] = i % 4;
    world.input += std::to_string(x[i]) + " " + std::to_string(y[i]) + " " + "NOSW"[heading[i]] + "\r\n";
  }
  static bool cells[side + 1][side + 1];
  std::memset(cells, 0, sizeof cells);
  const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
  int live = 0;
  for (int step = 0; step < steps; ++step) {
    for (int i = 0; i < termites; ++i) {
      x[i] = (x[i] + dx[heading[i]] + side - 1) % side + 1;
      y[i] = (y[i] + dy[heading[i]] + side - 1) % side + 1;
      const bool set = cells[x[i]][y[i]] = !cells[x[i]][y[i]];
      live += set ? 1 : -1;
      heading[i] = (heading[i] + (set ? 3 : 1)) % 4;
    }
  }
  for (int cx = 1; cx <= side; ++cx) {
    for (int cy = 1; cy <= side; ++cy) world.finalScreen.Set(cx, cy, cells[cx][cy] ? 15 : 0);
  }
  world.finalScreen.DrawText(300, 40, std::to_string(steps), 15);
  world.finalScreen.DrawText(300, 60, std::to_string(live), 15);
  world.out = std::to_string(live) + " " + std::to_string(live) + "\r\n";
  return world;
}

TEST_F(ViewerWindow, ShowsTheLastPictureOfABusyWorldExactly) {
  const BusyWorld world = MakeBusyWorld();
  Launch(world.input.c_str());
  if (HasFatalFailure()) return;
  std::string difference = "no screenshot";
  for (int attempt = 0; attempt < 50 && !difference.empty(); ++attempt) {
    Picture picture;
    if (Screenshot(server_.display(), window_, &picture)) difference = Difference(picture, world.finalScreen, 2);
    if (!difference.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(difference, "");
  ASSERT_TRUE(SendKeys(server_.display(), window_, "space"));
  EXPECT_EQ(WaitForExit(process_, 10), 0);
  EXPECT_EQ(dir_->Read("Termiit.out"), world.out);
}

TEST_F(ViewerWindow, AnyKeyEndsTheFinalWait) {
  for (const char* key : {"Q", "Left", "F1", "Return", "shift+a"}) {
    SCOPED_TRACE(key);
    Launch(ExampleWorld);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(StillRunsAfter(0.2));
    // Shift and Ctrl alone type no character, so the wait goes on.
    ASSERT_TRUE(SendKeys(server_.display(), window_, "Shift_L Control_L"));
    EXPECT_TRUE(StillRunsAfter(0.3)) << "a key that types no character ended the wait";
    ASSERT_TRUE(SendKeys(server_.display(), window_, key));
    EXPECT_EQ(WaitForExit(process_, 10), 0);
    EXPECT_EQ(dir_->Read("Termiit.out"), "6 6\r\n");
    server_.Stop();
  }
}

TEST_F(ViewerWindow, OnlyLowerCaseQStopsTheRunWithoutWaiting) {
  Launch(LongWorld);
  if (HasFatalFailure()) return;
  // U+1071 is typed as three bytes of UTF-8 whose low bits are those of q.
  ASSERT_TRUE(SendKeys(server_.display(), window_, "Q a Left U1071"));
  EXPECT_TRUE(StillRunsAfter(0.5)) << "Q, a, an arrow and U+1071 do not stop the run";
  // A run held up for a moment (a busy machine) still hears its keys.
  kill(process_.pid, SIGSTOP);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(process_.pid, SIGCONT);
  ASSERT_TRUE(SendKeys(server_.display(), window_, "q"));
  EXPECT_EQ(WaitForExit(process_, 10), 0) << "q ends the run at once";
  ExpectEqualCountsAfterSteps(*dir_);
}

TEST_F(ViewerWindow, InterruptAndClosingEndWithStatus255AndNoResult) {
  const struct {
    const char* name;
    bool closeWindow;
  } ways[] = {{"SIGINT", false}, {"closing the window", true}, {"Ctrl-C in the window", false}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Launch(LongWorld);
    if (HasFatalFailure()) return;
    if (way.closeWindow) {
      ASSERT_TRUE(CloseWindow(server_.display(), window_));
    } else if (std::string(way.name) == "SIGINT") {
      kill(process_.pid, SIGINT);
    } else {
      ASSERT_TRUE(SendKeys(server_.display(), window_, "ctrl+c"));
    }
    EXPECT_EQ(WaitForExit(process_, 10), 255);
    bool outExists = true;
    dir_->Read("Termiit.out", &outExists);
    EXPECT_FALSE(outExists);
    EXPECT_EQ(dir_->Read("console.txt"), "");
    server_.Stop();
  }
}

// Xlib alone would print its own message and end with status 1.
TEST_F(ViewerWindow, LostServerAndKilledWindowEndWithStatus255AndALine) {
  const struct {
    const char* name;
    const char* input;
    bool killWindow;
  } ways[] = {{"server killed mid-run", LongWorld, false},
              {"server killed in the final wait", ExampleWorld, false},
              {"window killed mid-run", LongWorld, true}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Launch(way.input);
    if (HasFatalFailure()) return;
    // The example world reaches its step limit and waits for a key.
    EXPECT_TRUE(StillRunsAfter(0.3));
    if (way.killWindow) {
      ASSERT_TRUE(KillWindow(server_.display(), window_));
    } else {
      server_.Stop();
    }
    EXPECT_EQ(WaitForExit(process_, 10), 255);
    EXPECT_EQ(dir_->Read("stderr.txt"),
              "termite_view: lost the connection to the X server (the server went away or the "
              "window was killed)\n");
    bool outExists = true;
    dir_->Read("Termiit.out", &outExists);
    EXPECT_FALSE(outExists);
    EXPECT_EQ(dir_->Read("console.txt"), "");
    server_.Stop();
  }
}

TEST_F(ViewerWindow, BundledExampleGivesItsExpectedResult) {
  const std::string input = test::ReadFile(std::string(EXAMPLE_DIR) + "/Termiit.in");
  Launch(input.c_str());
  if (HasFatalFailure()) return;
  // The example runs to its step limit in well under a second and waits.
  EXPECT_TRUE(StillRunsAfter(2));
  ASSERT_TRUE(SendKeys(server_.display(), window_, "space"));
  EXPECT_EQ(WaitForExit(process_, 10), 0);
  EXPECT_EQ(dir_->Read("Termiit.out"), test::ReadFile(std::string(EXAMPLE_DIR) + "/expected-Termiit.out"));
}

// The last picture and the result of a run of the viewer on input against
// the recording screen, with a space pressed in the final wait.
struct RecordedRun {
  graphics::Frame lastPicture;
  std::string out;
};
RecordedRun RecordRun(const std::string& input) {
  test::ScratchDir dir;
  dir.Write("Termiit.in", input);
  graphics::RecordingScreen screen;
  graphics::ScriptedKeyboard keyboard(&screen);
  keyboard.PressWhileWaiting(" ");
  test::RunInProcess([&] { termite::RunViewer(screen, keyboard); }, common::FailureMode::Lenient);
  return {screen.frame(), dir.Read("Termiit.out")};
}

// A busy world that runs for seconds to its limit: the window shows well over
// a hundred pictures, each drawn over the last in bands of the rows that
// changed, and keys other than q come in the middle of it. The last picture
// is what the recording screen shows, pixel for pixel, and the keys, each
// read once during the run, neither stop it nor end the wait at its limit.
TEST_F(ViewerWindow, AfterManyPicturesAndKeysShowsTheRecordingScreenAndWaits) {
  const int side = 250, termites = 10;
  std::string input = std::to_string(termites) + " " + std::to_string(side) + " 120000000\r\n";
  for (int i = 0; i < termites; ++i) {
    input += std::to_string(1 + (53 * i + 7) % side) + " " + std::to_string(1 + (29 * i + 3) % side) +
             " " + "NOSW"[(i + 1) % 4] + "\r\n";
  }
  Launch(input.c_str());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(SendKeys(server_.display(), window_, "a Q Left F1 Return space x"));
  // Meanwhile the same world on the recording screen; the window gets a
  // few times as long to reach the limit.
  const auto recordingStart = std::chrono::steady_clock::now();
  const RecordedRun recorded = RecordRun(input);
  const auto now = std::chrono::steady_clock::now();
  const auto deadline = now + 3 * (now - recordingStart) + std::chrono::seconds(10);
  std::string difference = "no screenshot";
  while (!difference.empty() && std::chrono::steady_clock::now() < deadline) {
    Picture picture;
    if (Screenshot(server_.display(), window_, &picture)) difference = Difference(picture, recorded.lastPicture, 2);
    if (!difference.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(difference, "");
  EXPECT_TRUE(StillRunsAfter(0.5))
      << "the keys of the run end the wait at the limit (or the run reached its limit before "
         "they came: give the world more steps)";
  bool outExists = true;
  dir_->Read("Termiit.out", &outExists);
  EXPECT_FALSE(outExists) << "the result is written after the key";
  ASSERT_TRUE(SendKeys(server_.display(), window_, "b"));
  EXPECT_EQ(WaitForExit(process_, 10), 0);
  EXPECT_EQ(dir_->Read("Termiit.out"), recorded.out);
}

// The set cells of the field in a screenshot of the window at scale.
int SetCells(const Picture& picture, int scale) {
  int cells = 0;
  for (int y = 1; y <= 250; ++y) {
    for (int x = 1; x <= 250; ++x) cells += picture.IsWhite(x * scale, y * scale);
  }
  return cells;
}

// The step count that the counter box of a screenshot at scale shows, as a
// multiple of 100 up to most; -1 when it shows none of them.
int ShownStepCount(const Picture& picture, int scale, int most) {
  for (int steps = 100; steps <= most; steps += 100) {
    graphics::Frame text;
    text.DrawText(300, 40, std::to_string(steps), 15);
    bool same = true;
    for (int y = 40; y < 48 && same; ++y) {
      for (int x = 300; x <= 400 && same; ++x) {
        same = (text.At(x, y) == 15) == picture.IsWhite(x * scale, y * scale);
      }
    }
    if (same) return steps;
  }
  return -1;
}

// --steps-per-second=N in the window: the start picture, all black, shows
// before step 1, which at one step a second comes a second after the start.
TEST_F(ViewerWindow, PacedRunShowsTheStartPictureBeforeStepOne) {
  const graphics::Frame blank;
  for (int attempt = 0; attempt < 3; ++attempt) {
    Launch(ExampleWorld, 1280, 1024, false, {"--steps-per-second=1"});
    if (HasFatalFailure()) return;
    Picture picture;
    ASSERT_TRUE(Screenshot(server_.display(), window_, &picture));
    // A screenshot finished within the second shows what the window held
    // before step 1; a later one (a busy machine) is taken again.
    if (SecondsSinceLaunch() >= 1) continue;
    EXPECT_EQ(Difference(picture, blank, 2), "") << "the window before step 1";
    return;
  }
  GTEST_SKIP() << "no screenshot within a second of the start on this machine";
}

// A paced run seen part-way: at 2,000 steps a second, 6,000 steps take
// three seconds; a picture at about half the time holds fewer set cells
// than the last, and its counters a step count that the pace allows. The
// last picture and the result are those of the run without the option.
TEST_F(ViewerWindow, PacedRunSeenPartWayThenAsWithoutThePace) {
  const int steps = 6000, stepsPerSecond = 2000;
  const BusyWorld world = MakeBusyWorld(steps);
  Launch(world.input.c_str(), 1280, 1024, false, {"--steps-per-second=" + std::to_string(stepsPerSecond)});
  if (HasFatalFailure()) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(1500) -
                              std::chrono::milliseconds(static_cast<int>(1000 * SecondsSinceLaunch())));
  const double before = SecondsSinceLaunch();
  Picture partWay;
  ASSERT_TRUE(Screenshot(server_.display(), window_, &partWay));
  const double after = SecondsSinceLaunch();
  const int shown = ShownStepCount(partWay, 2, steps);
  // No more steps than the pace allows by the end of the screenshot, and,
  // for a busy machine, at least a quarter of those it allows by its start.
  EXPECT_LE(shown, stepsPerSecond * after) << "counters at " << before << " to " << after << " s";
  EXPECT_GE(shown, stepsPerSecond * before / 4) << "counters at " << before << " to " << after << " s";
  EXPECT_TRUE(StillRunsAfter(0)) << "the paced run ended early";
  std::string difference = "no screenshot";
  Picture last;
  for (int attempt = 0; attempt < 100 && !difference.empty(); ++attempt) {
    if (Screenshot(server_.display(), window_, &last)) difference = Difference(last, world.finalScreen, 2);
    if (!difference.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(difference, "");
  EXPECT_GE(SecondsSinceLaunch(), 1.0 * steps / stepsPerSecond) << "the run went faster than its pace";
  EXPECT_LT(SetCells(partWay, 2), SetCells(last, 2));
  EXPECT_GT(SetCells(partWay, 2), 0);
  ASSERT_TRUE(SendKeys(server_.display(), window_, "space"));
  EXPECT_EQ(WaitForExit(process_, 10), 0);
  EXPECT_EQ(dir_->Read("Termiit.out"), world.out);
  EXPECT_EQ(dir_->Read("console.txt"), "");
  EXPECT_EQ(dir_->Read("stderr.txt"), "");
}

// A paced run hears q at its next step, and an interrupt or the window's
// closing while it sleeps ends it with 255, as without the option.
TEST_F(ViewerWindow, PacedRunStopsOnQAndEndsOnInterruptAndClosing) {
  const struct {
    const char* name;
    int status;
  } ways[] = {{"q", 0}, {"SIGINT", 255}, {"closing the window", 255}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // One step a second: the program sleeps nearly all the time.
    Launch(LongWorld, 1280, 1024, false, {"--steps-per-second=1"});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(StillRunsAfter(0.3));
    if (std::string(way.name) == "q") {
      ASSERT_TRUE(SendKeys(server_.display(), window_, "q"));
    } else if (std::string(way.name) == "SIGINT") {
      kill(process_.pid, SIGINT);
    } else {
      ASSERT_TRUE(CloseWindow(server_.display(), window_));
    }
    EXPECT_EQ(WaitForExit(process_, 10), way.status);
    bool outExists = false;
    const std::string out = dir_->Read("Termiit.out", &outExists);
    EXPECT_EQ(outExists, way.status == 0);
    if (way.status == 0) {
      // After one step of the hundred termites: the live count and the
      // recount, equal.
      const size_t space = out.find(' ');
      ASSERT_NE(space, std::string::npos) << out;
      EXPECT_EQ(out.substr(0, space) + "\r\n", out.substr(space + 1));
      EXPECT_EQ(out, "100 100\r\n") << "q stops the run at its next step, the first";
    }
    EXPECT_EQ(dir_->Read("console.txt"), "");
    server_.Stop();
  }
}

// True for "termite_view: X error: BadWindow (invalid Window parameter)
// (request 131.55)" and a line end: Xlib's name of the error and its
// explanation, and the request's major and minor code.
bool IsProtocolErrorLine(const std::string& line) {
  const std::string start = "termite_view: X error: ";
  const size_t request = line.rfind(" (request ");
  if (line.rfind(start, 0) != 0 || request == std::string::npos || line.size() < 2 ||
      line.compare(line.size() - 2, 2, ")\n") != 0) {
    return false;
  }
  const std::string name = line.substr(start.size(), request - start.size());
  const size_t explanation = name.find(" (");
  if (name.rfind("Bad", 0) != 0 || explanation == std::string::npos || explanation < 4 ||
      name.back() != ')' || name.size() < explanation + 4) {
    return false;
  }
  unsigned major = 0, minor = 0;
  int used = 0;
  const std::string codes = line.substr(request + 10, line.size() - 2 - request - 10);
  return std::sscanf(codes.c_str(), "%u.%u%n", &major, &minor, &used) == 2 &&
         static_cast<size_t>(used) == codes.size() && codes[0] != '+' && codes[0] != ' ';
}

// A request of the program's that fails on the X server (its window
// destroyed by another client) ends the run as closing the window does,
// with one line that names the error: Xlib alone would print its own
// message and end with status 1.
TEST_F(ViewerWindow, ProtocolErrorEndsWithStatus255AndALineNamingTheError) {
  Launch(LongWorld);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(StillRunsAfter(0.3));
  ASSERT_TRUE(DestroyWindow(server_.display(), window_));
  EXPECT_EQ(WaitForExit(process_, 10), 255);
  const std::string errors = dir_->Read("stderr.txt");
  EXPECT_TRUE(IsProtocolErrorLine(errors)) << errors;
  bool outExists = true;
  dir_->Read("Termiit.out", &outExists);
  EXPECT_FALSE(outExists);
  EXPECT_EQ(dir_->Read("console.txt"), "");
}

// True when process pid has ended: gone, or a zombie that its new parent
// has yet to reap.
bool Ended(pid_t pid) {
  if (kill(pid, 0) != 0) return errno == ESRCH;
  const std::string stat = test::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && stat.compare(close, 3, ") Z") == 0;
}

// A test process killed from outside (a timeout, an interrupted run) takes
// its Xvfb and the program under test with it.
TEST(WindowRunCleanUp, XvfbAndProgramEndWhenTheTestProcessIsKilled) {
  RequireTools();
  if (HasFatalFailure() || IsSkipped()) return;
  RunDir dir(LongWorld);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  // The stand-in for a test process: starts a server and the program on it,
  // reports both ids, and waits to be killed.
  const pid_t helper = fork();
  if (helper == 0) {
    close(report[0]);
    XvfbServer server;
    std::string error;
    if (!server.Start(800, 600, &error)) _exit(1);
    Process process = StartProgram(VIEWER_BIN, dir.path(), server.display());
    const std::string ids = std::to_string(server.pid()) + " " + std::to_string(process.pid) + "\n";
    if (write(report[1], ids.data(), ids.size()) != static_cast<ssize_t>(ids.size())) _exit(1);
    for (;;) pause();
  }
  close(report[1]);
  std::string ids;
  char buffer[64];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) {
    ids.append(buffer, static_cast<size_t>(n));
    if (ids.find('\n') != std::string::npos) break;
  }
  close(report[0]);
  pid_t server = -1, program = -1;
  const bool started = std::sscanf(ids.c_str(), "%d %d", &server, &program) == 2;
  kill(helper, SIGKILL);
  int status;
  waitpid(helper, &status, 0);
  ASSERT_TRUE(started) << "the helper did not start Xvfb and the program";
  bool gone = false;
  for (int attempt = 0; attempt < 100 && !gone; ++attempt) {
    gone = Ended(server) && Ended(program);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(Ended(server)) << "Xvfb outlived the process that started it";
  EXPECT_TRUE(Ended(program)) << "termite_view outlived the process that started it";
  // Whatever is left is ended here, so that no test leaves it behind.
  if (!Ended(program)) kill(program, SIGKILL);
  if (!Ended(server)) kill(server, SIGKILL);
}

}  // namespace
}  // namespace test
