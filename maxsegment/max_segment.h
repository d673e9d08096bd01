// max_segment: reads a count and that many numbers from "input.txt" and
// writes the first and last position of the run of largest sum to
// "output.txt".

#ifndef MAXSEGMENT_MAX_SEGMENT_H_
#define MAXSEGMENT_MAX_SEGMENT_H_

namespace maxsegment {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(kStrict) has been called.
[[noreturn]] void RunMaxSegment();

}  // namespace maxsegment

#endif  // MAXSEGMENT_MAX_SEGMENT_H_
