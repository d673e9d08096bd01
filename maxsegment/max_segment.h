// The whole of max_segment as one routine, called by its main and by the
// in-process tests; max_segment.cc describes what the program does.

#ifndef MAXSEGMENT_MAX_SEGMENT_H_
#define MAXSEGMENT_MAX_SEGMENT_H_

namespace maxsegment {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(Strict) has been called.
[[noreturn]] void RunMaxSegment();

}  // namespace maxsegment

#endif  // MAXSEGMENT_MAX_SEGMENT_H_
