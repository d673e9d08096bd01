// The one-pass search for the contiguous run of largest sum: numbers are
// taken one at a time at positions 1, 2, ...; only the best run so far and
// the current run are kept. Of equal sums the longer run wins; of equal
// sums and lengths the one found first stays.

#ifndef MAXSEGMENT_SEGMENT_PASS_H_
#define MAXSEGMENT_SEGMENT_PASS_H_

#include <cstdint>

namespace maxsegment {

// The state of the pass. The start is the empty best in front of
// position 1 (first 1, last 0, sum 0) and an empty current run there.
struct SegmentPass {
  int16_t bestFirst = 1;  // first position of the best run
  int16_t bestLast = 0;   // last position of the best run
  int32_t bestSum = 0;    // sum of the best run, never below 0
  int16_t runFirst = 1;   // first position of the current run
  int32_t runSum = 0;     // sum of the current run up to the last position
};

// Takes x at position i into the pass: the current run grows by x and
// becomes the best when its sum is larger, or equal and the run longer; a
// run whose sum falls below 0 without becoming the best is dropped and the
// next run starts at i + 1.
// REQUIRES: i is one more than the position taken before (1 at the start).
void TakeValue(SegmentPass& pass, int16_t i, int16_t x);

}  // namespace maxsegment

#endif  // MAXSEGMENT_SEGMENT_PASS_H_
