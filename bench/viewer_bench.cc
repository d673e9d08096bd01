// The cost of the window: moves per second of termite_view's animation
// loop with its window open and painting every flip, against moves per
// second of termite_count on the same world. Both run the world of
// kTermites termites on a 250 x 250 grid for kSteps steps. Without DISPLAY
// the benchmark starts a private Xvfb server.

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "blackbox/viewer/xvfb.h"
#include "common/in_process.h"
#include "graphics/recording_screen.h"
#include "graphics/sdl_screen.h"
#include "termite/termite_count.h"
#include "termite/termite_view.h"

namespace {

constexpr int kTermites = 10;
constexpr int kSteps = 200000;

// The world, as both programs read it: the first line, then one line per
// termite with x, y, a space and the heading.
std::string World() {
  std::string text = std::to_string(kTermites) + " 250 " + std::to_string(kSteps) + "\r\n";
  const char headings[] = "NOSW";
  for (int i = 0; i < kTermites; ++i) {
    text += std::to_string(20 + 21 * i) + " " + std::to_string(230 - 19 * i) + " " + headings[i % 4] + "\r\n";
  }
  return text;
}

void BM_CounterMoves(benchmark::State& state) {
  common::ScratchDir dir;
  dir.Write("input.txt", World());
  for (auto _ : state) {
    common::ProgramResult result =
        common::RunInProcess([] { termite::RunCounter(); }, common::FailureMode::kStrict);
    if (result.status != 0) state.SkipWithError("termite_count failed");
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSteps} * kTermites);
}
BENCHMARK(BM_CounterMoves)->Unit(benchmark::kMillisecond);

// The animation loop on a screen that only draws into memory: what the
// loop costs before the window adds its share.
void BM_LoopMovesWithoutWindow(benchmark::State& state) {
  common::ScratchDir dir;
  dir.Write("Termiit.in", World());
  auto viewer = std::make_unique<termite::ViewerState>();
  graphics::RecordingScreen screen;
  for (auto _ : state) {
    graphics::ScriptedKeyboard keys;
    keys.PressWhileWaiting(" ");
    common::RunInProcess([&] { termite::ReadViewerInput(*viewer); }, common::FailureMode::kLenient);
    termite::RunAnimation(*viewer, screen, keys);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSteps} * kTermites);
}
BENCHMARK(BM_LoopMovesWithoutWindow)->Unit(benchmark::kMillisecond);

// The window's keys during the run; the wait at the step limit is answered
// at once so that only the run is measured.
class RunThenGoOn : public graphics::Keyboard {
 public:
  explicit RunThenGoOn(graphics::Keyboard& window) : window_(window) {}
  bool KeyWaiting() override { return window_.KeyWaiting(); }
  uint8_t ReadKey() override { return window_.KeyWaiting() ? window_.ReadKey() : ' '; }

 private:
  graphics::Keyboard& window_;
};

void BM_WindowMoves(benchmark::State& state) {
  static viewer_e2e::XvfbServer server;
  if (getenv("DISPLAY") == nullptr || *getenv("DISPLAY") == '\0') {
    std::string error;
    if (!server.Start(1280, 1024, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
  }
  static graphics::SdlScreen window;
  window.Open(" ");
  if (window.Result() != graphics::kResultOk) {
    state.SkipWithError(window.Message(window.Result()).c_str());
    return;
  }
  common::ScratchDir dir;
  dir.Write("Termiit.in", World());
  auto viewer = std::make_unique<termite::ViewerState>();
  RunThenGoOn keys(window);
  for (auto _ : state) {
    common::RunInProcess([&] { termite::ReadViewerInput(*viewer); }, common::FailureMode::kLenient);
    termite::RunAnimation(*viewer, window, keys);
    if (viewer->stepCount != kSteps) state.SkipWithError("the run stopped early");
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSteps} * kTermites);
}
BENCHMARK(BM_WindowMoves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
