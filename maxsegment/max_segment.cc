// max_segment: reads "input.txt" (line 1: the count; then one number a
// line, only the first number of each line used), finds in one pass the
// contiguous run of largest sum (a longer run wins an equal sum, of equal
// length the first found stays), and writes its first and last position,
// counted from 1 and joined by a space, to "output.txt" as one line. With
// no run of sum 0 or more the result is the empty run 1 0.
//
// Strict mode: a number outside -32768..32767 stops the run with 201, a
// malformed number with 106 at the end of its line. Lines missing at the
// end read as 0.

#include "maxsegment/max_segment.h"

#include "common/arith.h"
#include "common/failure.h"
#include "common/reader.h"
#include "common/run.h"
#include "common/writer.h"
#include "maxsegment/segment_pass.h"

namespace maxsegment {

void RunMaxSegment() {
  SegmentPass pass;

  common::TextReader& input = common::InputReader();
  common::OpenInput(input, "input.txt");
  const int16_t valueCount = common::Narrow16(input.ReadInteger());
  input.SkipLine();
  common::CheckFailure();
  // A 32-bit counter, so that the step past position 32767 cannot wrap.
  for (int32_t i = 1; i <= valueCount; ++i) {
    const int16_t x = common::Narrow16(input.ReadInteger());
    input.SkipLine();
    common::CheckFailure();
    TakeValue(pass, static_cast<int16_t>(i), x);
  }
  common::CloseInput(input);

  common::TextWriter output;
  common::CreateOutput(output, "output.txt");
  output.WriteInteger(pass.bestFirst);
  output.WriteChar(' ');
  output.WriteInteger(pass.bestLast);
  output.EndLine();
  common::FinishOutput(output);
  common::ExitProgram(0);
}

}  // namespace maxsegment
