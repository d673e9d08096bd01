// CountByte, hand-tuned: how often one byte value occurs in a block. The
// reader counts the CRs of every buffer it uses up with it, so that a
// failure can name its input line; a plain loop over the bytes cost a
// quarter of the reading speed, this one a few per cent. It compares 16
// bytes at once in the compiler's portable vector type (GCC and Clang, on
// any processor) and sums the matches in byte lanes, emptied into the
// total before they can overflow.

#ifndef COMMON_COUNT_TUNED_H_
#define COMMON_COUNT_TUNED_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace common {

// The number of bytes equal to value among text[0, length).
inline size_t CountByte(const uint8_t* text, size_t length, uint8_t value) {
  typedef uint8_t Lanes __attribute__((vector_size(16)));
  const Lanes wanted = Lanes{} + value;
  size_t total = 0;
  while (length >= sizeof(Lanes)) {
    // A lane gains at most 1 a block, so 255 blocks fit in a byte.
    size_t blocks = length / sizeof(Lanes);
    if (blocks > 255) blocks = 255;
    Lanes counts = {};
    for (size_t i = 0; i < blocks; ++i) {
      Lanes block;
      std::memcpy(&block, text + i * sizeof(Lanes), sizeof block);
      // A match compares as all ones (-1), so subtracting it adds 1.
      counts -= reinterpret_cast<Lanes>(block == wanted);
    }
    for (size_t lane = 0; lane < sizeof(Lanes); ++lane) total += counts[lane];
    text += blocks * sizeof(Lanes);
    length -= blocks * sizeof(Lanes);
  }
  for (size_t i = 0; i < length; ++i) total += text[i] == value;
  return total;
}

}  // namespace common

#endif  // COMMON_COUNT_TUNED_H_
