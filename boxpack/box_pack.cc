// box_pack: reads three lines from "input.txt", the three sizes of the
// container, of a box and of an item, tries all 36 turns of box and item
// (items one layer deep inside boxes whose walls take 4 from each size,
// boxes in a grid in the container), and writes the largest number of items
// to "output.txt" as one line. Sizes and quotients are 16-bit, division
// truncates toward zero, and the count of boxes and the count of items per
// box are each formed in 16 bits before their product is taken in 32.
//
// Strict mode: a size outside -32768..32767 stops the run with 201, a
// malformed size with 106 at the end of its line, a zero divisor or
// -32768 / -1 in a combination that passes the height test with 200. Sizes
// are not checked otherwise.

#include "boxpack/box_pack.h"

#include "boxpack/packing.h"
#include "common/arith.h"
#include "common/failure.h"
#include "common/reader.h"
#include "common/run.h"
#include "common/writer.h"

namespace boxpack {
namespace {

// Reads one line of three sizes and skips the rest of it.
Sizes ReadSizesLine(common::TextReader& input) {
  Sizes object;
  for (int16_t& size : object.sizes) size = common::Narrow16(input.ReadInteger());
  input.SkipLine();
  common::CheckFailure();
  return object;
}

}  // namespace

void RunBoxPack() {
  common::TextReader& input = common::InputReader();
  common::OpenInput(input, "input.txt");
  const Sizes container = ReadSizesLine(input);
  const Sizes box = ReadSizesLine(input);
  const Sizes item = ReadSizesLine(input);
  common::CloseInput(input);

  const int32_t bestTotal = BestTotal(container, box, item);

  common::TextWriter output;
  common::CreateOutput(output, "output.txt");
  output.WriteInteger(bestTotal);
  output.EndLine();
  common::FinishOutput(output);
  common::ExitProgram(0);
}

}  // namespace boxpack
