// termite_count: reads a termite world from "input.txt" (line 1: termite
// count, grid side N and step limit; then one line per termite: x, y, one
// blank and the heading letter N, O, S or W), runs it for the step limit,
// and writes the number of set cells to "output.txt" as one line.
//
// Strict mode: every 16-bit number read, every table position and every
// heading is range tested (failure 201); a malformed number stops the run
// with 106 at the end of its line. A side above 250 stops the run with 201
// when the grid is cleared, and so does a side of 0 or less when there are
// termites and at least one step to run: they have no cell to land on.
// Nothing is written before the count is known. A world that comes back to
// an earlier state skips its whole periods, so a long limit on a small
// world ends at once. A progress line on a terminal (termite/progress.h),
// the explanation of a failure and the line-end note are all that
// standard error ever gets.

#include "termite/termite_count.h"

#include <memory>

#include "common/arith.h"
#include "common/failure.h"
#include "common/reader.h"
#include "common/run.h"
#include "common/table.h"
#include "common/writer.h"
#include "termite/progress.h"
#include "termite/world.h"

namespace termite {
namespace {

// The world is large (the full 250 x 250 table); it lives outside the stack.
TermiteWorld world;

struct CounterInput {
  int16_t side;
  int32_t stepLimit;
};

// Reads "input.txt" into world; returns the side and the step limit.
CounterInput ReadCounterInput() {
  common::TextReader& input = common::InputReader();
  common::OpenInput(input, "input.txt");
  int16_t termiteCount = common::Narrow16(input.ReadInteger());
  int16_t side = common::Narrow16(input.ReadInteger());
  int32_t stepLimit = input.ReadInteger();
  input.SkipLine();
  common::CheckFailure();
  world.termiteCount = termiteCount;
  // The world holds 100 termites: storing the x of a 101st stops the run
  // with 201, so a larger count never reads past the 101st termite line.
  common::TableView<Termite, 1, MaxTermites> termites(world.termites);
  for (int i = 1; i <= termiteCount; ++i) {
    int16_t x = common::Narrow16(input.ReadInteger());
    termites.At(i).x = x;
    int16_t y = common::Narrow16(input.ReadInteger());
    termites.At(i).y = y;
    input.ReadChar();  // the blank that ended y
    uint8_t letter = input.ReadChar();
    input.SkipLine();
    common::CheckFailure();
    const int heading = HeadingFromLetter(letter);  // -1 unless N, O, S or W
    common::CheckRange(heading, North, West);
    termites.At(i).heading = static_cast<Heading>(heading);
  }
  common::CloseInput(input);
  return {side, stepLimit};
}

}  // namespace

void RunCounter() {
  const auto [side, stepLimit] = ReadCounterInput();

  // A side above 250 does not fit the grid: the run stops here, before
  // any step.
  if (side > MaxSide) common::RunError(common::FailureRange);
  world.grid.MakeEmpty(side);

  if (stepLimit >= 1 && world.termiteCount >= 1) {
    // A side of 0 or less leaves the termites no cell to land on.
    if (side < 1) common::RunError(common::FailureRange);
    // Steps 1 to stepLimit; a world that comes back to an earlier state
    // skips the whole periods that follow. On a terminal a long run shows
    // its progress on standard error (termite/progress.h).
    std::unique_ptr<ProgressLine> progress = TerminalProgress(world.termiteCount);
    world.RunStepsSkippingPeriods(stepLimit, nullptr, progress.get());
    if (progress != nullptr) progress->Finish();
  }
  int32_t count = world.grid.CountSet();

  common::TextWriter output;
  common::CreateOutput(output, "output.txt");
  output.WriteInteger(count);
  output.EndLine();
  common::FinishOutput(output);
  common::ExitProgram(0);
}

}  // namespace termite
