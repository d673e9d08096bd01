// End-to-end runs of the real termite_view binary on a Wayland compositor
// of its own, with no X display: weston nested in a window on a private
// Xvfb server, whose keyboard is the compositor's seat (xdotool types into
// it and the keys reach the Wayland window; screenshots of the Xvfb screen
// show the window as weston draws it), and weston headless, which has no
// input seat. Skipped, with the reason, where weston is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "blackbox/viewer/window_worlds.h"
#include "graphics/frame.h"
#include "testing/scratch_files.h"
#include "testing/targets.h"
#include "testing/weston.h"
#include "testing/xvfb.h"

namespace test {
namespace {

namespace fs = std::filesystem;

using Environment = std::vector<std::pair<std::string, std::string>>;

// The Xvfb screen, and the nested compositor's output in it: a 640 x 480
// window is shown at twice its size there, as on an X display of that size.
constexpr int ScreenWidth = 1600, ScreenHeight = 1200;
constexpr int OutputWidth = 1400, OutputHeight = 1100, Scale = 2;

// True when the picture holds the logical screen, each logical pixel a
// scale x scale square, somewhere (the compositor places the window and
// its decorations where it likes).
bool ShowsFrame(const Picture& picture, const graphics::Frame& expected, int scale) {
  const int width = 640 * scale, height = 480 * scale;
  // The white pixels first: they rule out almost every place at once.
  std::vector<std::pair<int, int>> white;
  for (int y = 0; y < height; y += scale) {
    for (int x = 0; x < width; x += scale) {
      if (expected.At(x / scale, y / scale) == 15) white.emplace_back(x, y);
    }
  }
  for (int top = 0; top + height <= picture.height; ++top) {
    for (int left = 0; left + width <= picture.width; ++left) {
      bool fits = true;
      for (size_t i = 0; i < white.size() && fits; ++i) {
        fits = picture.IsWhite(left + white[i].first, top + white[i].second);
      }
      for (int y = 0; y < height && fits; ++y) {
        for (int x = 0; x < width && fits; ++x) {
          fits = expected.At(x / scale, y / scale) == 15 ? picture.IsWhite(left + x, top + y)
                                                          : picture.IsBlack(left + x, top + y);
        }
      }
      if (fits) return true;
    }
  }
  return false;
}

// True when the picture shows, within the compositor's output, a black
// area as wide as the window and 400 physical rows high: the rows of a
// window below a field of 250 cells, which nothing else on weston's
// patterned background is. Keys sent before the window shows would go to
// no window.
bool ShowsTheWindowsLowerPart(const Picture& picture) {
  int rows = 0;
  for (int y = 0; y < std::min(picture.height, OutputHeight); ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < std::min(picture.width, OutputWidth); ++x) {
      run = picture.IsBlack(x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= 640 * Scale) ++rows;
  }
  return rows >= 200 * Scale;
}

// A run on weston nested on Xvfb: the servers, the program in a directory
// with the Wayland variables of its environment, and the compositor's X
// window, which takes the keys.
class NestedWestonRun : public ::testing::Test {
 protected:
  // Starts the servers and the program on input. environment names the
  // socket: given a name, the socket's folder, or its path alone.
  void Launch(const std::string& input, bool absolutePath) {
    if (!HasWeston()) GTEST_SKIP() << LackOf("without-weston", "weston");
    const std::vector<std::string> missing = MissingTools();
    ASSERT_TRUE(missing.empty()) << "missing " << missing[0] << "; install the Debian packages "
                                 << NeededPackages;
    KillProcess(process_);
    weston_.Stop();
    xvfb_.Stop();
    std::string error;
    ASSERT_TRUE(xvfb_.Start(ScreenWidth, ScreenHeight, &error)) << error;
    ASSERT_TRUE(weston_.Start(xvfb_.display(), OutputWidth, OutputHeight, &error)) << error;
    westonWindow_ = weston_.XWindow(xvfb_.display());
    ASSERT_FALSE(westonWindow_.empty()) << "weston's window did not appear; " << weston_.Log();
    dir_ = std::make_unique<RunDir>(input.c_str());
    const Environment environment =
        absolutePath ? Environment{{"WAYLAND_DISPLAY", weston_.SocketPath()}}
                     : Environment{{"WAYLAND_DISPLAY", WestonServer::SocketName},
                                   {"XDG_RUNTIME_DIR", weston_.runtimeDir()}};
    process_ = StartOnWayland(VIEWER_BIN, dir_->path(), environment);
  }
  void TearDown() override { KillProcess(process_); }

  // Waits up to 20 seconds for the program's window to show on the screen
  // (ShowsTheWindowsLowerPart); false when it does not.
  bool WindowShows() {
    for (int attempt = 0; attempt < 100 && StillRunsAfter(0); ++attempt) {
      Picture picture;
      if (Screenshot(xvfb_.display(), "root", &picture) && ShowsTheWindowsLowerPart(picture)) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }
  // True when the program still runs after seconds.
  bool StillRunsAfter(double seconds) { return WaitForExit(process_, seconds) == -1; }
  // What the program said, for failure messages.
  std::string Said() const {
    return "console: " + dir_->Read("console.txt") + " stderr: " + dir_->Read("stderr.txt");
  }

  XvfbServer xvfb_;
  WestonServer weston_;
  std::string westonWindow_;
  std::unique_ptr<RunDir> dir_;
  Process process_;
};

class WaylandWindow : public NestedWestonRun {};

// The socket named either way that the Wayland library takes: a name in
// XDG_RUNTIME_DIR, or an absolute path with XDG_RUNTIME_DIR unset. Either
// way the window shows the example's last picture, waits at the step
// limit, and a key typed into the compositor ends the wait.
TEST_F(WaylandWindow, ShowsTheExampleAndAKeyEndsTheWait) {
  const struct {
    const char* name;
    bool absolutePath;
  } namings[] = {{"socket name in XDG_RUNTIME_DIR", false},
                 {"absolute socket path, XDG_RUNTIME_DIR unset", true}};
  for (const auto& naming : namings) {
    SCOPED_TRACE(naming.name);
    Launch(ExampleWorld, naming.absolutePath);
    if (HasFatalFailure() || IsSkipped()) return;
    const graphics::Frame expected = ExampleFinalScreen();
    bool shown = false;
    for (int attempt = 0; attempt < 40 && !shown && StillRunsAfter(0); ++attempt) {
      Picture picture;
      shown = Screenshot(xvfb_.display(), "root", &picture) && ShowsFrame(picture, expected, Scale);
      if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(shown) << "the screen never showed the example's last picture; " << Said();
    EXPECT_TRUE(StillRunsAfter(0.3)) << "waits for a key at the step limit; " << Said();
    bool outExists = true;
    dir_->Read("Termiit.out", &outExists);
    EXPECT_FALSE(outExists) << "the result is written after the key";
    ASSERT_TRUE(SendKeys(xvfb_.display(), westonWindow_, "space"));
    EXPECT_EQ(WaitForExit(process_, 10), 0);
    EXPECT_EQ(dir_->Read("Termiit.out"), "6 6\r\n");
    EXPECT_EQ(dir_->Read("console.txt"), "");
    EXPECT_EQ(dir_->Read("stderr.txt"), "");
  }
}

TEST_F(WaylandWindow, OnlyLowerCaseQStopsTheRun) {
  Launch(LongWorld, false);
  if (HasFatalFailure() || IsSkipped()) return;
  ASSERT_TRUE(WindowShows()) << Said();
  ASSERT_TRUE(SendKeys(xvfb_.display(), westonWindow_, "Q a Left"));
  EXPECT_TRUE(StillRunsAfter(0.5)) << "Q, a and an arrow do not stop the run";
  ASSERT_TRUE(SendKeys(xvfb_.display(), westonWindow_, "q"));
  EXPECT_EQ(WaitForExit(process_, 10), 0) << "q ends the run at once";
  ExpectEqualCountsAfterSteps(*dir_);
}

// A compositor that goes away mid-run ends the run as closing the window
// does: status 255 and no result, never a signal.
TEST_F(WaylandWindow, LostCompositorEndsWithStatus255AndNoResult) {
  Launch(LongWorld, false);
  if (HasFatalFailure() || IsSkipped()) return;
  ASSERT_TRUE(WindowShows()) << Said();
  weston_.Stop();
  EXPECT_EQ(WaitForExit(process_, 10), 255) << "256 + N is signal N";
  bool outExists = true;
  dir_->Read("Termiit.out", &outExists);
  EXPECT_FALSE(outExists);
  EXPECT_EQ(dir_->Read("console.txt"), "");
}

// A compositor without what SDL's Wayland driver needs (headless weston
// has no input seat; its fullscreen shell no window shell either) ends the
// run as one without a display does, with the cause named, never by a
// signal.
TEST(WaylandHeadless, LackingCompositorEndsWithAGraphicsErrorNamingWhat) {
  if (!HasWeston()) GTEST_SKIP() << LackOf("without-weston", "weston");
  const struct {
    const char* shell;
    const char* lacks;
  } compositors[] = {
      {"", "wayland: the compositor offers no input seat (wl_seat)"},
      {"fullscreen-shell.so",
       "wayland: the compositor offers no window shell (xdg_wm_base); no input seat (wl_seat)"}};
  for (const auto& compositor : compositors) {
    SCOPED_TRACE(compositor.shell);
    WestonServer weston;
    std::string error;
    ASSERT_TRUE(weston.Start("", 1024, 768, &error, compositor.shell)) << error;
    RunDir dir(ExampleWorld);
    Process process = StartOnWayland(VIEWER_BIN, dir.path(),
                                     {{"WAYLAND_DISPLAY", WestonServer::SocketName},
                                      {"XDG_RUNTIME_DIR", weston.runtimeDir()}});
    EXPECT_EQ(WaitForExit(process, 20), 0) << "256 + N is signal N";
    KillProcess(process);
    const std::string console = dir.Read("console.txt");
    EXPECT_EQ(console.rfind("Graphics error:No graphics display found (SDL: ", 0), 0u) << console;
    EXPECT_NE(console.find(compositor.lacks), std::string::npos) << console;
    EXPECT_EQ(console.substr(console.size() < 2 ? 0 : console.size() - 2), "\r\n");
    EXPECT_EQ(dir.Read("stderr.txt"), "");
    bool outExists = true;
    dir.Read("Termiit.out", &outExists);
    EXPECT_FALSE(outExists);
  }
}

}  // namespace
}  // namespace test

