// The cost of the window: moves per second of termite_view's animation
// with its window open, against moves per second of termite_count on the
// same world. Each world has 1, 10 or 100 termites (the argument) on a
// 250 x 250 grid and runs Moves moves in all. The counter side is
// termite_count's whole run in-process (its step loop is
// RunStepsSkippingPeriods; these worlds do not come back within the run,
// so it runs every step). The rates are moves per second of wall-clock
// time. Without DISPLAY the benchmark starts a private Xvfb server.
// scripts/bench prints the ratio window / counter per world.

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "testing/xvfb.h"
#include "bench/bench_world.h"
#include "graphics/recording_screen.h"
#include "graphics/sdl_screen.h"
#include "termite/termite_count.h"
#include "termite/termite_view.h"
#include "testing/in_process.h"

namespace {

constexpr int Side = 250;
constexpr int64_t Moves = int64_t{1} << 24;

int32_t StepsFor(int termites) { return static_cast<int32_t>(Moves / termites); }

// The world of count termites, as both programs read it.
std::string World(int count) {
  return bench::StartText(bench::MakeStart(count, Side), Side, StepsFor(count));
}

void SetMoves(benchmark::State& state, int termites) {
  state.SetItemsProcessed(state.iterations() * int64_t{StepsFor(termites)} * termites);
}

void BM_CounterMoves(benchmark::State& state) {
  const int termites = static_cast<int>(state.range(0));
  test::ScratchDir dir;
  dir.Write("input.txt", World(termites));
  for (auto _ : state) {
    test::ProgramResult result =
        test::RunInProcess([] { termite::RunCounter(); }, common::FailureMode::Strict);
    if (result.status != 0) state.SkipWithError("termite_count failed");
  }
  SetMoves(state, termites);
}
BENCHMARK(BM_CounterMoves)->Arg(1)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

// Reads the world of termites into viewer, outside the time measured.
void ReadWorld(benchmark::State& state, termite::ViewerState& viewer) {
  state.PauseTiming();
  test::RunInProcess([&] { termite::ReadViewerInput(viewer); }, common::FailureMode::Lenient);
  state.ResumeTiming();
}

// The animation on a screen that only draws into memory and has no picture
// due before the stop: what the chunked run costs before the pictures and
// the window add their share.
void BM_LoopMovesWithoutWindow(benchmark::State& state) {
  const int termites = static_cast<int>(state.range(0));
  test::ScratchDir dir;
  dir.Write("Termiit.in", World(termites));
  auto viewer = std::make_unique<termite::ViewerState>();
  for (auto _ : state) {
    ReadWorld(state, *viewer);
    graphics::RecordingScreen screen;
    screen.SetPictureEvery(1 << 30);
    graphics::ScriptedKeyboard keys;
    keys.PressWhileWaiting(" ");
    termite::RunAnimation(*viewer, screen, keys);
  }
  SetMoves(state, termites);
}
BENCHMARK(BM_LoopMovesWithoutWindow)->Arg(1)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

// The window's keys during the run; the wait at the step limit is answered
// at once so that only the run is measured.
class RunThenGoOn : public graphics::Keyboard {
 public:
  explicit RunThenGoOn(graphics::Keyboard& window) : window_(window) {}
  bool CharWaiting() override { return window_.CharWaiting(); }
  uint8_t ReadChar() override { return window_.CharWaiting() ? window_.ReadChar() : ' '; }

 private:
  graphics::Keyboard& window_;
};

void BM_WindowMoves(benchmark::State& state) {
  static test::XvfbServer server;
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
  if (window.Result() != graphics::ResultOk) {
    state.SkipWithError(window.Message(window.Result()).c_str());
    return;
  }
  const int termites = static_cast<int>(state.range(0));
  test::ScratchDir dir;
  dir.Write("Termiit.in", World(termites));
  auto viewer = std::make_unique<termite::ViewerState>();
  RunThenGoOn keys(window);
  for (auto _ : state) {
    ReadWorld(state, *viewer);
    // Each run starts on a clear screen, as a freshly opened one is.
    state.PauseTiming();
    window.SetFillStyle(graphics::FillPattern::Empty, graphics::Black);
    window.FillRect(0, 0, graphics::ScreenWidth - 1, graphics::ScreenHeight - 1);
    window.Show();
    state.ResumeTiming();
    termite::RunAnimation(*viewer, window, keys);
    if (viewer->stepCount != StepsFor(termites)) state.SkipWithError("the run stopped early");
  }
  SetMoves(state, termites);
}
BENCHMARK(BM_WindowMoves)->Arg(1)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
