// How fast the termite step loop moves, in nanoseconds per move, on two
// worlds of side 250: 100 termites (many independent moves in flight at
// once, so the rate of the processor counts) and 1 termite (each move waits
// on the one before, so the length of one move counts). Each is run three
// ways: as termite_count runs it (with the watch for a return), without the
// watch (what the watch costs), and by a plain loop written the obvious way
// (a byte per cell, x and y apart, the wrap as two comparisons) as the
// yardstick. BM_ViewerPieces runs the counter's loop in the viewer's
// pieces of a few hundred steps. scripts/bench prints the figures and the
// ratios.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/bench_world.h"
#include "termite/world.h"

namespace {

using termite::Heading;
using termite::TermiteWorld;

constexpr int Side = 250;
constexpr int MovesPerRun = 1 << 20;

using bench::MakeStart;
using bench::Start;

void Place(const Start& start, TermiteWorld& world) {
  world.grid.MakeEmpty(Side);
  world.termiteCount = static_cast<int16_t>(start.count);
  for (int i = 0; i < start.count; ++i) {
    world.termites[i].x = start.x[i];
    world.termites[i].y = start.y[i];
    world.termites[i].heading = start.heading[i];
  }
}

// The counter's step loop, with or without the watch for a return.
void RunWorld(benchmark::State& state, bool watch) {
  const Start start = MakeStart(static_cast<int>(state.range(0)), Side);
  const int32_t steps = MovesPerRun / start.count;
  auto world = std::make_unique<TermiteWorld>();
  for (auto _ : state) {
    Place(start, *world);
    int32_t net = watch ? world->RunStepsSkippingPeriods(steps) : world->RunSteps(steps);
    benchmark::DoNotOptimize(net);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{steps} * start.count);
}

void BM_Counter(benchmark::State& state) { RunWorld(state, true); }
void BM_CounterUnwatched(benchmark::State& state) { RunWorld(state, false); }

// The same steps as termite_view runs them: RunSteps in pieces of 300
// steps, so the cost of setting up the fast path at every call shows.
void BM_ViewerPieces(benchmark::State& state) {
  const Start start = MakeStart(static_cast<int>(state.range(0)), Side);
  const int32_t steps = MovesPerRun / start.count;
  constexpr int32_t Piece = 300;
  auto world = std::make_unique<TermiteWorld>();
  for (auto _ : state) {
    Place(start, *world);
    int32_t net = 0;
    for (int32_t done = 0; done < steps; done += Piece) {
      net += world->RunSteps(steps - done < Piece ? steps - done : Piece);
    }
    benchmark::DoNotOptimize(net);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{steps} * start.count);
}

// The plain loop: the move rule written the obvious way.
struct PlainTermite {
  int x, y, heading;
};
struct PlainWorld {
  int side;
  int count;
  PlainTermite termites[termite::MaxTermites];
  uint8_t cells[Side][Side];
};

constexpr int PlainChangeX[4] = {0, 1, 0, -1};
constexpr int PlainChangeY[4] = {-1, 0, 1, 0};

void PlainStep(PlainWorld& world) {
  for (int i = 0; i < world.count; ++i) {
    PlainTermite& t = world.termites[i];
    t.x += PlainChangeX[t.heading];
    t.y += PlainChangeY[t.heading];
    if (t.x < 1) t.x = world.side;
    if (t.x > world.side) t.x = 1;
    if (t.y < 1) t.y = world.side;
    if (t.y > world.side) t.y = 1;
    uint8_t& cell = world.cells[t.x - 1][t.y - 1];
    cell ^= 1;
    if (cell) {
      t.heading = (t.heading + 3) % 4;
    } else {
      t.heading = (t.heading + 1) % 4;
    }
  }
}

void BM_Plain(benchmark::State& state) {
  const Start start = MakeStart(static_cast<int>(state.range(0)), Side);
  const int32_t steps = MovesPerRun / start.count;
  auto world = std::make_unique<PlainWorld>();
  for (auto _ : state) {
    world->side = Side;
    world->count = start.count;
    for (auto& row : world->cells) {
      for (auto& cell : row) cell = 0;
    }
    for (int i = 0; i < start.count; ++i) {
      world->termites[i] = {start.x[i], start.y[i], start.heading[i]};
    }
    for (int32_t step = 0; step < steps; ++step) PlainStep(*world);
    benchmark::DoNotOptimize(world->cells[0][0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{steps} * start.count);
}

// Argument: the number of termites on the 250 x 250 world.
BENCHMARK(BM_Counter)->Arg(100)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CounterUnwatched)->Arg(100)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerPieces)->Arg(100)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Arg(100)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
