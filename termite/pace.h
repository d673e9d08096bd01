// The pace of a watched run of termite_view: its steps spread in time so
// that step k is not done before k / stepsPerSecond seconds after step 1
// began, in chunks short enough for about PicturesPerSecond pictures a
// second. A run without a pace goes as fast as the steps allow. The pace
// only says when; the screen's clock tells the time and waits
// (graphics::Screen::NowNs and WaitUntil).

#ifndef TERMITE_PACE_H_
#define TERMITE_PACE_H_

#include <cstdint>

namespace termite {

class Pace {
 public:
  // Pictures a second that a paced chunk of steps leaves room for.
  static constexpr int64_t PicturesPerSecond = 60;

  // No pace: every step as soon as the last one is done.
  Pace() = default;
  // stepsPerSecond steps a second. REQUIRES: stepsPerSecond >= 1.
  explicit Pace(int64_t stepsPerSecond) : stepsPerSecond_(stepsPerSecond) {}

  // True when the run is paced.
  bool paced() const { return stepsPerSecond_ > 0; }
  int64_t stepsPerSecond() const { return stepsPerSecond_; }

  // Step 1 begins at startNs on the screen's clock.
  void Start(int64_t startNs) { startNs_ = startNs; }

  // The most steps one chunk may hold: a 60th of a second's steps, at
  // least 1, at most INT32_MAX; INT32_MAX without a pace.
  int32_t ChunkSteps() const;

  // The time on the screen's clock before which step `step` (counted from
  // 1 at Start, 64 bits, so without the step count's wrap) must not be
  // done: startNs + step * 10^9 / stepsPerSecond, rounded up; startNs
  // without a pace. REQUIRES: 0 <= step < 2^62.
  int64_t DueNs(int64_t step) const;

 private:
  int64_t stepsPerSecond_ = 0;
  int64_t startNs_ = 0;
};

}  // namespace termite

#endif  // TERMITE_PACE_H_
