#include "common/count_tuned.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace common {
namespace {

TEST(CountByte, AgreesWithAPlainCount) {
  // Every length around the 16-byte blocks and the 255-block rounds, from
  // every alignment; all bytes a match (the most a lane gathers), none, and
  // one in seven.
  std::vector<uint8_t> all(255 * 16 * 2 + 40, 13);
  std::vector<uint8_t> none(all.size(), 10);
  std::vector<uint8_t> some(all.size());
  for (size_t i = 0; i < some.size(); ++i) some[i] = i % 7 == 3 ? 13 : static_cast<uint8_t>(i);
  for (const std::vector<uint8_t>* text : {&all, &none, &some}) {
    for (size_t start : {0, 1, 15}) {
      for (size_t length : {0, 1, 15, 16, 17, 255 * 16 - 1, 255 * 16, 255 * 16 + 1, 255 * 32 + 24}) {
        const uint8_t* from = text->data() + start;
        EXPECT_EQ(CountByte(from, length, 13),
                  static_cast<size_t>(std::count(from, from + length, uint8_t{13})))
            << "start " << start << ", length " << length;
      }
    }
  }
  // A value above 127 counts the same: the lanes are unsigned.
  EXPECT_EQ(CountByte(some.data(), some.size(), 0xFF),
            static_cast<size_t>(std::count(some.begin(), some.end(), uint8_t{0xFF})));
}

}  // namespace
}  // namespace common
