#include "termite/world.h"

#include <cstring>

#include "common/arith.h"

namespace termite {
namespace {

// Change of x and y for each heading.
constexpr int16_t kChangeX[4] = {0, +1, 0, -1};
constexpr int16_t kChangeY[4] = {-1, 0, +1, 0};

inline int16_t WrapCoordinate(int16_t value, int16_t side) {
  if (value < 1) return side;
  if (value > side) return 1;
  return value;
}

}  // namespace

int HeadingFromLetter(uint8_t letter) {
  switch (letter) {
    case 'N': return North;
    case 'O': return East;
    case 'S': return South;
    case 'W': return West;
    default: return -1;
  }
}

void TermiteGrid::Clear(int16_t n) {
  side_ = n;
  for (int16_t x = 1; x <= n; ++x) {
    std::memset(&cells_[Index(x, 1)], 0, static_cast<size_t>(n));
  }
}

int32_t TermiteGrid::CountSet() const {
  int32_t count = 0;
  for (int16_t x = 1; x <= side_; ++x) {
    const uint8_t* column = &cells_[Index(x, 1)];
    for (int16_t y = 0; y < side_; ++y) count += column[y];
  }
  return count;
}

uint8_t Termite::Move(TermiteGrid& grid) {
  const int16_t side = grid.Size();
  x = WrapCoordinate(common::Add16(x, kChangeX[heading]), side);
  y = WrapCoordinate(common::Add16(y, kChangeY[heading]), side);
  uint8_t state = grid.Toggle(x, y);
  heading = static_cast<Heading>((heading + (state ? 3 : 1)) & 3);
  return state;
}

int32_t TermiteWorld::RunStep() {
  int32_t change = 0;
  for (int i = 0; i < termiteCount; ++i) {
    change += termites[i].Move(grid) ? 1 : -1;
  }
  return change;
}

}  // namespace termite
