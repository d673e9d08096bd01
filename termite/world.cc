// The termite world's plain operations (termite/world.h): the grid, a
// termite's move by the coordinate rule, one step with the listener told of
// every flip, and the choice between those steps and the fast step loops
// of fast_step_loops.cc.

#include "termite/world.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "common/arith.h"
#include "termite/fast_step_loops.h"
#include "termite/world_detail.h"

namespace termite {

using detail::Border;
using detail::Stride;
using detail::PlaceChange;
using detail::WrapCoordinate;
using detail::WrapPlace;

int HeadingFromLetter(uint8_t letter) {
  switch (letter) {
    case 'N': return North;
    case 'O': return East;
    case 'S': return South;
    case 'W': return West;
    default: return -1;
  }
}

void TermiteGrid::MakeEmpty(int16_t n) {
  side_ = n;
  if (n <= 0) return;
  // Rows -1, 0, n + 1 and n + 2 are all border; rows 1..n are border, n
  // cells, border.
  for (int x : {-1, 0, n + 1, n + 2}) {
    std::memset(&cells_[detail::Place(x, 0)], Border, Stride);
  }
  // The rest of each row is border too: a step loop may read the entry
  // after N + 1 and the last one, which stands before the next row's 0.
  for (int16_t x = 1; x <= n; ++x) {
    cells_[detail::Place(x, 0)] = Border;
    std::memset(&cells_[detail::Place(x, 1)], 0, static_cast<size_t>(n));
    std::memset(&cells_[detail::Place(x, n + 1)], Border, static_cast<size_t>(Stride - n - 1));
  }
}

int32_t TermiteGrid::CountSet() const {
  int32_t count = 0;
  for (int16_t x = 1; x <= side_; ++x) {
    const uint8_t* column = &cells_[detail::Place(x, 1)];
    for (int16_t y = 0; y < side_; ++y) count += column[y];
  }
  return count;
}

uint8_t Termite::Move(TermiteGrid& grid) {
  const int16_t side = grid.side();
  x = WrapCoordinate(common::Add16(x, detail::ChangeX[heading]), side);
  y = WrapCoordinate(common::Add16(y, detail::ChangeY[heading]), side);
  uint8_t state = grid.Toggle(x, y);
  heading = TurnAfterFlip(heading, state);
  return state;
}

int32_t TermiteWorld::RunStep() {
  const int16_t side = grid.side();
  const uint32_t last = static_cast<uint32_t>(side) - 1;
  uint8_t* const cells = GridAccess::Cells(grid);
  CellListener* const listener = grid.listener();
  int32_t change = 0;
  for (int i = 0; i < termiteCount; ++i) {
    Termite& t = termites[i];
    if (static_cast<uint32_t>(t.x - 1) > last || static_cast<uint32_t>(t.y - 1) > last) {
      // Outside the square (only before a termite's first move) the move
      // takes the coordinate rule; Move tells the listener.
      change += t.Move(grid) ? 1 : -1;
      continue;
    }
    // Inside it the move works on the cell index; the border around the
    // square wraps it exactly as the coordinates would.
    uint32_t place = static_cast<uint32_t>(detail::Place(t.x, t.y)) + PlaceChange(t.heading);
    if ((cells[place] & Border) != 0) place = WrapPlace(place, side);
    const uint8_t state = cells[place] ^ 1;
    cells[place] = state;
    t.x = detail::PlaceX(place);
    t.y = detail::PlaceY(place);
    if (listener != nullptr) listener->CellChanged(t.x, t.y, state);
    t.heading = TurnAfterFlip(t.heading, state);
    // +1 for a flip to set, -1 for one to clear, without a branch.
    change += 2 * state - 1;
  }
  return change;
}

namespace {

// The steps of a run, step 1 included; watch enables the period skip. A
// listener, a start outside the square or the watch has step 1 taken by
// RunStep (the watch marks the state after it); with a listener every step
// is a RunStep, and otherwise the rest take the fast step loops.
int32_t RunStepsFrom(TermiteWorld& world, int32_t count, bool watch, int32_t* simulated,
                     RunWatcher* watcher) {
  if (simulated != nullptr) *simulated = 0;
  if (count <= 0 || world.termiteCount <= 0) return 0;
  TermiteGrid& grid = world.grid;
  const int16_t side = grid.side();
  int32_t net = 0;
  int32_t done = 0;
  // A start outside 1..N comes into range with the first move's wrap; the
  // listener, when there is one, is told of every flip.
  bool inside = side >= 1;
  for (int i = 0; i < world.termiteCount && inside; ++i) {
    const Termite& t = world.termites[i];
    inside = t.x >= 1 && t.x <= side && t.y >= 1 && t.y <= side;
  }
  if (!inside || grid.listener() != nullptr || watch) {
    net += world.RunStep();
    ++done;
  }
  if (grid.listener() != nullptr || side < 1) {
    for (; done < count; ++done) net += world.RunStep();
    if (simulated != nullptr) *simulated = done;
    return net;
  }
  if (done < count) net += detail::RunFastSteps(world, count, watch, watcher, &done);
  if (simulated != nullptr) *simulated = done;
  return net;
}

}  // namespace

int32_t TermiteWorld::RunSteps(int32_t count) {
  return RunStepsFrom(*this, count, false, nullptr, nullptr);
}

int32_t TermiteWorld::RunStepsSkippingPeriods(int32_t count, int32_t* simulated,
                                              RunWatcher* watcher) {
  return RunStepsFrom(*this, count, true, simulated, watcher);
}

}  // namespace termite
