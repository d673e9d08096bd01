// The packing count: how many items a container takes when items lie in one
// layer inside walled boxes and the boxes fill the container as a grid,
// trying every turn of box and item. All sizes and quotients are 16-bit;
// the total of one combination is 32-bit.

#ifndef BOXPACK_PACKING_H_
#define BOXPACK_PACKING_H_

#include <cstdint>

namespace boxpack {

// The three sizes of a container, box or item; sizes[k - 1] lies along
// axis k.
struct Sizes {
  int16_t sizes[3];
};

// The six turns of an object, one permutation of the size numbers 1, 2, 3
// a row: the turn in row r puts size number Orientations[r][k] of the
// object along axis k + 1.
constexpr int OrientationCount = 6;
constexpr int Orientations[OrientationCount][3] = {
    {1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1},
};

// What the walls take from a box size to give its inner size on that axis.
constexpr int16_t WallAllowance = 4;

// The sizes of object turned by row of Orientations.
// REQUIRES: 0 <= row < OrientationCount.
Sizes Turn(const Sizes& object, int row);

// The total of one combination of a turned box and a turned item: 0 when
// the item is higher than the box's inner height (nothing is divided then),
// else boxesInContainer x itemsPerBox, each count formed in 16 bits and
// widened, the product in 32 bits. A zero divisor or -32768 / -1 stops the
// run with 200.
int32_t CombinationTotal(const Sizes& container, const Sizes& box, const Sizes& item);

// The largest total over all 36 turns of box and item, at least 0.
int32_t BestTotal(const Sizes& container, const Sizes& box, const Sizes& item);

}  // namespace boxpack

#endif  // BOXPACK_PACKING_H_
