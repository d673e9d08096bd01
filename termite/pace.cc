#include "termite/pace.h"

#include <algorithm>

namespace termite {

namespace {
constexpr int64_t NsPerSecond = 1000000000;
}  // namespace

int32_t Pace::ChunkSteps() const {
  if (!paced()) return INT32_MAX;
  return static_cast<int32_t>(
      std::clamp<int64_t>(stepsPerSecond_ / PicturesPerSecond, 1, INT32_MAX));
}

int64_t Pace::DueNs(int64_t step) const {
  if (!paced()) return startNs_;
  // Whole seconds and the rest apart, so that nothing overflows: the rest
  // times 10^9 stays below 10^9 * stepsPerSecond.
  const int64_t seconds = step / stepsPerSecond_;
  const int64_t rest = step % stepsPerSecond_;
  const int64_t restNs = (rest * NsPerSecond + stepsPerSecond_ - 1) / stepsPerSecond_;
  return startNs_ + seconds * NsPerSecond + restNs;
}

}  // namespace termite
