// Internals of the termite world (termite/world.h): the layout of the cell
// table and the pieces of the move rule that world.cc and the fast step
// loops share. Only those two files include this header.
//
// Cell (x, y) is entry (x + 1) * 256 + y of the table, so a termite's
// position is one index and a move adds one constant to it. The entries
// around the square in use (column and row 0 and N + 1) hold a border mark;
// a move that lands on one wraps to the opposite edge, and so do the rest
// of each row after N + 1. One more row of border before row 0 and after
// row N + 1 keeps every entry next to the border inside the table, so a
// step loop may read the side and diagonal neighbours of any entry it may
// land on before it knows whether it needs them.

#ifndef TERMITE_WORLD_DETAIL_H_
#define TERMITE_WORLD_DETAIL_H_

#include <cstdint>

#include "termite/world.h"

namespace termite {
namespace detail {

// The value of the entries that border the square in use.
constexpr uint8_t Border = 0x80;

// The x and y of table index place (Place, in world.h, is the inverse).
constexpr int16_t PlaceX(uint32_t place) { return static_cast<int16_t>(place / Stride - 1); }
constexpr int16_t PlaceY(uint32_t place) { return static_cast<int16_t>(place % Stride); }
static_assert(Place(MaxSide + 2, Stride - 1) < TableSize, "table holds the outer rows");

// Change of x and y for each heading.
constexpr int16_t ChangeX[4] = {0, +1, 0, -1};
constexpr int16_t ChangeY[4] = {-1, 0, +1, 0};

// Below 1 becomes side, above side becomes 1, anything else stays.
inline int16_t WrapCoordinate(int16_t value, int16_t side) {
  if (value < 1) return side;
  if (value > side) return 1;
  return value;
}

// The index change of an advance in each heading, modulo 2^32.
constexpr uint32_t PlaceChange(uint32_t heading) {
  return static_cast<uint32_t>(ChangeX[heading] * Stride + ChangeY[heading]);
}

// The index of a border entry that a move landed on, wrapped to the
// opposite edge by the same rule as the coordinates of Termite::Move.
// REQUIRES: place is a border entry of a grid of side >= 1 next to a cell.
inline uint32_t WrapPlace(uint32_t place, int16_t side) {
  return static_cast<uint32_t>(
      Place(WrapCoordinate(PlaceX(place), side), WrapCoordinate(PlaceY(place), side)));
}

}  // namespace detail

// The step loops' access to the cell table.
struct GridAccess {
  static uint8_t* Cells(TermiteGrid& grid) { return grid.cells_; }
  static const uint8_t* Cells(const TermiteGrid& grid) { return grid.cells_; }
};

}  // namespace termite

#endif  // TERMITE_WORLD_DETAIL_H_
