// The start of the benchmark worlds that termite_bench and viewer_bench
// share: one termite in the middle of the grid heading north, or count
// termites spread over it by a fixed pseudo-random sequence, so that every
// benchmark and every run measures the same world.

#ifndef BENCH_BENCH_WORLD_H_
#define BENCH_BENCH_WORLD_H_

#include <cstdint>
#include <string>

#include "termite/world.h"

namespace bench {

struct Start {
  int count;
  int16_t x[termite::MaxTermites];
  int16_t y[termite::MaxTermites];
  termite::Heading heading[termite::MaxTermites];
};

// The start of count termites on a grid of the given side.
// REQUIRES: 1 <= count <= MaxTermites, 1 <= side <= MaxSide.
inline Start MakeStart(int count, int side) {
  Start start{};
  start.count = count;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int i = 0; i < count; ++i) {
    if (count == 1) {
      start.x[i] = static_cast<int16_t>(side / 2);
      start.y[i] = static_cast<int16_t>(side / 2);
      start.heading[i] = termite::North;
    } else {
      start.x[i] = static_cast<int16_t>(1 + next(side));
      start.y[i] = static_cast<int16_t>(1 + next(side));
      start.heading[i] = static_cast<termite::Heading>(next(4));
    }
  }
  return start;
}

// The start as both programs read it: the first line (termites, side, step
// limit), then one line per termite with x, y, a space and the heading.
inline std::string StartText(const Start& start, int side, int32_t stepLimit) {
  std::string text = std::to_string(start.count) + " " + std::to_string(side) + " " +
                     std::to_string(stepLimit) + "\r\n";
  for (int i = 0; i < start.count; ++i) {
    text += std::to_string(start.x[i]) + " " + std::to_string(start.y[i]) + " ";
    text += "NOSW"[start.heading[i]];
    text += "\r\n";
  }
  return text;
}

}  // namespace bench

#endif  // BENCH_BENCH_WORLD_H_
