// The one-pass search for the run of largest sum.

#include "maxsegment/segment_pass.h"

#include "common/arith.h"

namespace maxsegment {

void TakeValue(SegmentPass& pass, int16_t i, int16_t x) {
  // At most 32767 numbers of magnitude at most 32768: no sum leaves 32 bits,
  // and a run length difference never leaves 16 bits.
  pass.runSum = common::Add32(pass.runSum, x);
  const int16_t runLength = common::Sub16(i, pass.runFirst);
  const int16_t bestLength = common::Sub16(pass.bestLast, pass.bestFirst);
  if (pass.runSum > pass.bestSum || (pass.runSum == pass.bestSum && runLength > bestLength)) {
    pass.bestFirst = pass.runFirst;
    pass.bestLast = i;
    pass.bestSum = pass.runSum;
  } else if (pass.runSum < 0) {
    // The next run starts behind the last position; after position 32767
    // none follows, and the wrapped start is never used.
    pass.runFirst = common::Add16(i, 1);
    pass.runSum = 0;
  }
}

}  // namespace maxsegment
