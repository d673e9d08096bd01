// Test support: the termite world simulated the plain way, as the
// reference for the world's and the counter's tests. It shares no code with
// termite/world.*: x and y apart, a byte per cell, the wrap as comparisons.

#ifndef TERMITE_PLAIN_TERMITES_H_
#define TERMITE_PLAIN_TERMITES_H_

#include <cstdint>
#include <utility>
#include <vector>

namespace termite {

// One termite: position and heading (0 north, 1 east, 2 south, 3 west).
struct PlainTermite {
  int16_t x;
  int16_t y;
  int heading;
};

// A world of side n (1..250) with termites at any 16-bit start.
struct PlainTermites {
  int side = 0;
  std::vector<PlainTermite> termites;
  std::vector<uint8_t> cells;  // cell (x, y) is cells[(x - 1) * side + y - 1]

  PlainTermites(int n, std::vector<PlainTermite> start)
      : side(n), termites(std::move(start)), cells(static_cast<size_t>(n) * n, 0) {}

  // The state of cell (x, y). REQUIRES: 1 <= x, y <= side.
  uint8_t Cell(int x, int y) const { return cells[static_cast<size_t>((x - 1) * side + y - 1)]; }

  // One step: each termite in turn advances (16-bit sums), wraps, flips
  // its cell and turns left when the cell is now set, right when clear.
  // Returns the net change of the number of set cells.
  int Step() {
    static const int Dx[4] = {0, 1, 0, -1};
    static const int Dy[4] = {-1, 0, 1, 0};
    int change = 0;
    for (PlainTermite& t : termites) {
      int x = static_cast<int16_t>(static_cast<uint16_t>(t.x + Dx[t.heading]));
      int y = static_cast<int16_t>(static_cast<uint16_t>(t.y + Dy[t.heading]));
      if (x < 1) x = side; else if (x > side) x = 1;
      if (y < 1) y = side; else if (y > side) y = 1;
      t.x = static_cast<int16_t>(x);
      t.y = static_cast<int16_t>(y);
      uint8_t& cell = cells[static_cast<size_t>((x - 1) * side + y - 1)];
      cell = cell == 0 ? 1 : 0;
      if (cell == 1) {
        t.heading = (t.heading + 3) % 4;
        ++change;
      } else {
        t.heading = (t.heading + 1) % 4;
        --change;
      }
    }
    return change;
  }

  // Runs count steps and returns their net change.
  int Run(int64_t count) {
    int change = 0;
    for (int64_t i = 0; i < count; ++i) change += Step();
    return change;
  }

  // The number of set cells.
  int CountSet() const {
    int count = 0;
    for (uint8_t cell : cells) count += cell;
    return count;
  }

  bool operator==(const PlainTermites& other) const {
    if (cells != other.cells || termites.size() != other.termites.size()) return false;
    for (size_t i = 0; i < termites.size(); ++i) {
      const PlainTermite& a = termites[i];
      const PlainTermite& b = other.termites[i];
      if (a.x != b.x || a.y != b.y || a.heading != b.heading) return false;
    }
    return true;
  }

  // The number of steps after which the state after step 1 comes back,
  // or 0 when it does not within limit steps.
  int64_t Period(int64_t limit) const {
    PlainTermites probe = *this;
    probe.Step();
    const PlainTermites start = probe;
    for (int64_t period = 1; period <= limit; ++period) {
      probe.Step();
      if (probe == start) return period;
    }
    return 0;
  }
};

}  // namespace termite

#endif  // TERMITE_PLAIN_TERMITES_H_
