// The packing count over all turns of box and item.

#include "boxpack/packing.h"

#include "common/arith.h"

namespace boxpack {

using common::Div16;
using common::Mul16;
using common::Sub16;

Sizes Turn(const Sizes& object, int row) {
  Sizes turned;
  for (int k = 0; k < 3; ++k) turned.sizes[k] = object.sizes[Orientations[row][k] - 1];
  return turned;
}

int32_t CombinationTotal(const Sizes& container, const Sizes& box, const Sizes& item) {
  const int16_t* b = box.sizes;
  const int16_t* c = item.sizes;
  // Only the height is tested; an item too large on the floor axes gives a
  // quotient of 0 there.
  if (Sub16(b[2], WallAllowance) < c[2]) return 0;
  const int16_t along1 = Div16(container.sizes[0], b[0]);
  const int16_t along2 = Div16(container.sizes[1], b[1]);
  const int16_t along3 = Div16(container.sizes[2], b[2]);
  const int16_t boxesInContainer = Mul16(Mul16(along1, along2), along3);
  const int16_t across1 = Div16(Sub16(b[0], WallAllowance), c[0]);
  const int16_t across2 = Div16(Sub16(b[1], WallAllowance), c[1]);
  const int16_t itemsPerBox = Mul16(across1, across2);
  return common::Mul32(boxesInContainer, itemsPerBox);
}

int32_t BestTotal(const Sizes& container, const Sizes& box, const Sizes& item) {
  int32_t bestTotal = 0;
  for (int i = 0; i < OrientationCount; ++i) {
    const Sizes turnedBox = Turn(box, i);
    for (int j = 0; j < OrientationCount; ++j) {
      const int32_t total = CombinationTotal(container, turnedBox, Turn(item, j));
      if (total > bestTotal) bestTotal = total;
    }
  }
  return bestTotal;
}

}  // namespace boxpack
