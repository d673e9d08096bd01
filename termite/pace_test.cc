#include "termite/pace.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace termite {
namespace {

TEST(Pace, StepsAreDueAtTheirShareOfASecondRoundedUp) {
  Pace pace(3);
  pace.Start(1000);
  EXPECT_EQ(pace.DueNs(0), 1000);
  EXPECT_EQ(pace.DueNs(1), 1000 + 333333334);  // never early
  EXPECT_EQ(pace.DueNs(3), 1000 + 1000000000);
  EXPECT_EQ(pace.DueNs(4), 1000 + 1333333334);
  // A run of a year at the slowest pace and of a day at the fastest stays
  // exact in 64 bits.
  Pace slow(1);
  EXPECT_EQ(slow.DueNs(int64_t{365} * 86400), int64_t{365} * 86400 * 1000000000);
  Pace fast(1000000000);
  EXPECT_EQ(fast.DueNs(int64_t{86400} * 1000000000 + 7), int64_t{86400} * 1000000000 + 7);
}

TEST(Pace, ChunksLeaveRoomForSixtyPicturesASecond) {
  EXPECT_FALSE(Pace().paced());
  EXPECT_EQ(Pace().ChunkSteps(), INT32_MAX);
  EXPECT_EQ(Pace(1).ChunkSteps(), 1);
  EXPECT_EQ(Pace(59).ChunkSteps(), 1);
  EXPECT_EQ(Pace(1000).ChunkSteps(), 16);
  EXPECT_EQ(Pace(1000000000).ChunkSteps(), 16666666);
}

}  // namespace
}  // namespace termite
