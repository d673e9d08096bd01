// Internals of the termite world (termite/world.h): the hand-tuned step
// loops of fast_step_loops.cc, which take the runs without a listener. Only
// world.cc and fast_step_loops.cc include this header.

#ifndef TERMITE_FAST_STEP_LOOPS_H_
#define TERMITE_FAST_STEP_LOOPS_H_

#include <cstdint>

#include "termite/world.h"

namespace termite {
namespace detail {

// Runs the steps of world from step *steps up to count and returns their
// net change of the number of set cells; x, y and heading are brought up
// to date at the end. With watch it marks the state it starts from and,
// once the world comes back to it, skips whole periods and tells watcher
// (when given) as RunStepsSkippingPeriods does; *steps then receives the
// number of steps actually run, count less the skipped ones.
// REQUIRES: no listener; 1 <= termiteCount <= MaxTermites; every termite
// inside 1..N x 1..N; 0 <= *steps < count.
int32_t RunFastSteps(TermiteWorld& world, int32_t count, bool watch, RunWatcher* watcher,
                     int32_t* steps);

}  // namespace detail
}  // namespace termite

#endif  // TERMITE_FAST_STEP_LOOPS_H_
