// The termite world shared by termite_count and termite_view: a square grid
// of N x N cells whose edges wrap around, and up to 100 termites walking on
// it. In every step each termite in turn moves one cell ahead, flips the
// cell it lands on, and turns left if the cell is now set, right if clear.
//
// The model does no input or output; a CellListener attached to the grid is
// told of every flip. Both programs run long stretches of steps with no
// listener attached, which is what makes them fast; the viewer reads the
// grid when it makes a picture.
// How the cells are laid out is in termite/world_detail.h and how long
// runs go fast in fast_step_loops.cc; callers depend on neither.

#ifndef TERMITE_WORLD_H_
#define TERMITE_WORLD_H_

#include <cstdint>

namespace termite {

constexpr int16_t MaxSide = 250;
constexpr int16_t MaxTermites = 100;

enum Heading : uint8_t { North = 0, East = 1, South = 2, West = 3 };

// The heading named by an input letter ("N", "O" for east, "S", "W"), or -1
// for any other character, lower-case letters included.
int HeadingFromLetter(uint8_t letter);

// The heading after the turn that follows a flip: left (+3) when the cell
// is now set, right (+1) when it is now clear. REQUIRES: state is 0 or 1.
constexpr Heading TurnAfterFlip(Heading heading, uint8_t state) {
  // Written without a branch on the state, which no processor can predict.
  return static_cast<Heading>((heading + 1 + 2 * (state != 0)) & 3);
}

// Told of every flip of a cell, at the moment of the flip.
class CellListener {
 public:
  virtual ~CellListener() = default;
  // state is the cell's new state, 0 (clear) or 1 (set).
  virtual void CellChanged(int16_t x, int16_t y, uint8_t state) = 0;
};

namespace detail {
// Entries per x in the cell table; a y (0..N + 1) fits in one row.
constexpr int Stride = 256;
// The size of the cell table (its layout is in world_detail.h).
constexpr int TableSize = (MaxSide + 4) * Stride;
// The table index of cell (x, y). REQUIRES: -1 <= x <= MaxSide + 2,
// 0 <= y <= MaxSide + 1.
constexpr int Place(int x, int y) { return (x + 1) * Stride + y; }
}  // namespace detail

class TermiteGrid {
 public:
  // Makes the grid n x n (side() is n from now on) with cells 1..n x 1..n
  // clear; for n <= 0 the grid has no cell. REQUIRES: n <= MaxSide.
  void MakeEmpty(int16_t n);

  // The side N in use.
  int16_t side() const { return side_; }

  // Flips cell (x, y), tells the listener, and returns the new state.
  // REQUIRES: 1 <= x <= N, 1 <= y <= N.
  uint8_t Toggle(int16_t x, int16_t y);

  // The state of cell (x, y). REQUIRES: 1 <= x <= N, 1 <= y <= N.
  uint8_t Cell(int16_t x, int16_t y) const;

  // The number of set cells in 1..N x 1..N; 0 for N <= 0.
  int32_t CountSet() const;

  // Attaches the listener told of every flip; nullptr for none.
  void SetListener(CellListener* listener) { listener_ = listener; }
  CellListener* listener() const { return listener_; }

 private:
  friend struct GridAccess;

  int16_t side_ = 0;
  CellListener* listener_ = nullptr;
  uint8_t cells_[detail::TableSize];
};

struct Termite {
  int16_t x = 1;
  int16_t y = 1;
  Heading heading = North;

  // Advances one cell (16-bit sums), wraps both coordinates into 1..N (below
  // 1 becomes N, above N becomes 1), flips the cell, turns left when it is
  // now set and right when clear, and returns the cell's new state.
  // REQUIRES: grid.side() >= 1.
  uint8_t Move(TermiteGrid& grid);
};

// Told now and then during a long run, between two steps.
class RunWatcher {
 public:
  virtual ~RunWatcher() = default;
  // done of the run's count steps have run. Called every few million
  // moves, so it may read a clock.
  virtual void StepsDone(int32_t done, int32_t count) = 0;
  // The world came back to the state after step from after step done;
  // the whole periods that follow are skipped and the run finishes with
  // the steps that remain. Called at most once per run.
  virtual void PeriodFound(int32_t from, int32_t done) = 0;
};

struct TermiteWorld {
  TermiteGrid grid;
  // Positions 1..MaxTermites are termites[0..MaxTermites-1].
  Termite termites[MaxTermites];
  // Positions in use are 1..termiteCount; 0 or less means none.
  int16_t termiteCount = 0;

  // Moves termites 1..termiteCount once each, in table order, and returns
  // the net change of the number of set cells.
  // REQUIRES: termiteCount <= MaxTermites; grid.side() >= 1 if any termite.
  int32_t RunStep();

  // Runs count steps (none for count <= 0) and returns their net change;
  // world and result are those of count calls of RunStep. With a listener
  // every step is a RunStep; without one the steps take the fast path of
  // world.cc, and x, y and heading are brought up to date at the end.
  // REQUIRES: termiteCount <= MaxTermites; grid.side() >= 1 if any termite.
  int32_t RunSteps(int32_t count);

  // As RunSteps, and faster when the world comes back: the steps form a
  // pure cycle (each can be undone), so the run watches for the first
  // return to the state after its first step and then skips whole periods.
  // The end state is exactly that of the full run. A world that does not
  // come back runs every step. *simulated, when given, receives the number
  // of steps actually run; watcher, when given, is told how far the run is.
  // REQUIRES: as RunSteps.
  int32_t RunStepsSkippingPeriods(int32_t count, int32_t* simulated = nullptr,
                                  RunWatcher* watcher = nullptr);
};

inline uint8_t TermiteGrid::Toggle(int16_t x, int16_t y) {
  uint8_t& cell = cells_[detail::Place(x, y)];
  cell ^= 1;
  if (listener_ != nullptr) listener_->CellChanged(x, y, cell);
  return cell;
}

inline uint8_t TermiteGrid::Cell(int16_t x, int16_t y) const {
  return cells_[detail::Place(x, y)];
}

}  // namespace termite

#endif  // TERMITE_WORLD_H_
