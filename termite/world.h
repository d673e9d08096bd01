// The termite world shared by termite_count and termite_view: a square grid
// of N x N cells whose edges wrap around, and up to 100 termites walking on
// it. In every step each termite in turn moves one cell ahead, flips the
// cell it lands on, and turns left if the cell is now set, right if clear.
//
// The model does no input or output; a CellListener attached to the grid is
// told of every flip (the viewer paints with it, the counter has none).
//
// The cell table is laid out for the step loop: cell (x, y) is entry
// x * 256 + y, so a termite's position is one index and a move adds one
// constant to it. The entries around the square in use (column and row 0
// and N + 1) hold a border mark; a move that lands on one wraps to the
// opposite edge. Long runs without a listener (RunSteps) work on that index
// directly and skip the per-flip hook.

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

class TermiteGrid {
 public:
  // Entries per x in the cell table; a y (0..N + 1) fits in one row.
  static constexpr int kStride = 256;
  // The value of the entries that border the square in use.
  static constexpr uint8_t kBorder = 0x80;

  // Sets the side to n, clears cells 1..n x 1..n and marks the border
  // around them; for n <= 0 clears nothing. REQUIRES: n <= MaxSide.
  void Clear(int16_t n);

  // The side N in use.
  int16_t Size() const { return side_; }

  // Flips cell (x, y), tells the listener, and returns the new state.
  // REQUIRES: 1 <= x <= N, 1 <= y <= N.
  uint8_t Toggle(int16_t x, int16_t y) {
    uint8_t& cell = cells_[Place(x, y)];
    cell ^= 1;
    if (listener_ != nullptr) listener_->CellChanged(x, y, cell);
    return cell;
  }

  // The state of cell (x, y). REQUIRES: 1 <= x <= N, 1 <= y <= N.
  uint8_t Cell(int16_t x, int16_t y) const { return cells_[Place(x, y)]; }

  // The number of set cells in 1..N x 1..N; 0 for N <= 0.
  int32_t CountSet() const;

  // Attaches the listener told of every flip; nullptr for none.
  void SetListener(CellListener* listener) { listener_ = listener; }
  CellListener* Listener() const { return listener_; }

  // The table index of cell (x, y). REQUIRES: 0 <= x, y <= MaxSide + 1.
  static constexpr int Place(int x, int y) { return x * kStride + y; }

 private:
  friend struct TermiteWorld;

  int16_t side_ = 0;
  CellListener* listener_ = nullptr;
  uint8_t cells_[(MaxSide + 2) * kStride];
};

// The pieces of the move rule that the step loops share.
namespace move_rule {

// Change of x and y for each heading.
constexpr int16_t kChangeX[4] = {0, +1, 0, -1};
constexpr int16_t kChangeY[4] = {-1, 0, +1, 0};

// Below 1 becomes side, above side becomes 1, anything else stays.
inline int16_t WrapCoordinate(int16_t value, int16_t side) {
  if (value < 1) return side;
  if (value > side) return 1;
  return value;
}

// The index change of an advance in each heading.
constexpr uint32_t PlaceChange(uint32_t heading) {
  return static_cast<uint32_t>(kChangeX[heading] * TermiteGrid::kStride + kChangeY[heading]);
}

// The index of a border entry that a move landed on, wrapped to the
// opposite edge by the same rule as the coordinates of Termite::Move.
// REQUIRES: place is a border entry of a grid of side >= 1 next to a cell.
inline uint32_t WrapPlace(uint32_t place, int16_t side) {
  const int16_t x = static_cast<int16_t>(place / TermiteGrid::kStride);
  const int16_t y = static_cast<int16_t>(place % TermiteGrid::kStride);
  return static_cast<uint32_t>(
      TermiteGrid::Place(WrapCoordinate(x, side), WrapCoordinate(y, side)));
}

}  // namespace move_rule

struct Termite {
  int16_t x = 1;
  int16_t y = 1;
  Heading heading = North;

  // Advances one cell (16-bit sums), wraps both coordinates into 1..N (below
  // 1 becomes N, above N becomes 1), flips the cell, turns left when it is
  // now set and right when clear, and returns the cell's new state.
  // REQUIRES: grid.Size() >= 1.
  uint8_t Move(TermiteGrid& grid);
};

struct TermiteWorld {
  TermiteGrid grid;
  // Positions 1..MaxTermites are termites[0..MaxTermites-1].
  Termite termites[MaxTermites];
  // Positions in use are 1..termiteCount; 0 or less means none.
  int16_t termiteCount = 0;

  // Moves termites 1..termiteCount once each, in table order, and returns
  // the net change of the number of set cells.
  // REQUIRES: termiteCount <= MaxTermites; grid.Size() >= 1 if any termite.
  int32_t RunStep();

  // RunStep for a caller that knows the grid's listener: told.CellChanged
  // is called directly for every flip, so the viewer's painter costs no
  // virtual call. REQUIRES: as RunStep; told stands for the grid's listener.
  template <class Told>
  int32_t RunStepWith(Told& told);

  // Runs count steps (none for count <= 0) and returns their net change;
  // world and result are those of count calls of RunStep. With a listener
  // every step is a RunStep. Without one, once every termite lies in
  // 1..N, the steps run on a cell index per termite with no per-flip hook,
  // and x, y and heading are brought up to date at the end.
  // REQUIRES: termiteCount <= MaxTermites; grid.Size() >= 1 if any termite.
  int32_t RunSteps(int32_t count);

  // As RunSteps, and faster when the world comes back: from a state in
  // which every termite lies in 1..N the steps form a pure cycle (each step
  // can be undone), so the run watches for the first return to its
  // starting state and then skips whole periods. The end state is exactly
  // that of the full run. A world that does not come back runs every step.
  // REQUIRES: as RunSteps.
  int32_t RunStepsSkippingPeriods(int32_t count);

 private:
  // The steps of RunSteps after the first; watch enables the period skip.
  int32_t RunStepsFrom(int32_t count, bool watch);
};

template <class Told>
int32_t TermiteWorld::RunStepWith(Told& told) {
  const int16_t side = grid.Size();
  const uint32_t last = static_cast<uint32_t>(side) - 1;
  uint8_t* const cells = grid.cells_;
  int32_t change = 0;
  for (int i = 0; i < termiteCount; ++i) {
    Termite& t = termites[i];
    if (static_cast<uint32_t>(t.x - 1) > last || static_cast<uint32_t>(t.y - 1) > last) {
      // Outside the square (only before a termite's first move) the move
      // takes the coordinate rule; Move tells the grid's listener, which
      // told stands for.
      change += t.Move(grid) ? 1 : -1;
      continue;
    }
    // Inside it the move works on the cell index; the border around the
    // square wraps it exactly as the coordinates would.
    uint32_t place =
        static_cast<uint32_t>(TermiteGrid::Place(t.x, t.y)) + move_rule::PlaceChange(t.heading);
    if ((cells[place] & TermiteGrid::kBorder) != 0) place = move_rule::WrapPlace(place, side);
    const uint8_t state = cells[place] ^ 1;
    cells[place] = state;
    t.x = static_cast<int16_t>(place / TermiteGrid::kStride);
    t.y = static_cast<int16_t>(place % TermiteGrid::kStride);
    told.CellChanged(t.x, t.y, state);
    t.heading = TurnAfterFlip(t.heading, state);
    // +1 for a flip to set, -1 for one to clear, without a branch.
    change += 2 * state - 1;
  }
  return change;
}

}  // namespace termite

#endif  // TERMITE_WORLD_H_
