// termite_view: reads a termite world from "Termiit.in" (line 1: termite
// count, grid side N and step limit; then one line per termite: x, y and a
// direction field whose first letter after leading spaces, within its
// first three characters, is the heading N, O, S or W), opens a graphics
// window and runs the world in it, one pixel per cell, with the step count
// and the live count of set cells in a box beside the field. The run stops
// on the key q, or at the step limit, where it waits for a key. Then it
// writes the live count, a space and a recount of the set cells to
// "Termiit.out".
//
// Lenient mode: nothing read is range tested and no file failure is
// reported; a failure silences all later reading and writing.

#include "termite/termite_view.h"

#include <string>

#include "common/arith.h"
#include "common/failure.h"
#include "common/reader.h"
#include "common/writer.h"

namespace termite {
namespace {

// The counter box, and where its two counters are drawn.
constexpr int kBoxLeft = 300, kBoxTop = 20, kBoxRight = 400, kBoxBottom = 80;
constexpr int kCounterX = 300, kStepCountY = 40, kLiveCountY = 60;
// The counters are redrawn at every multiple of this many steps.
constexpr int32_t kRedrawSteps = 100;
// The characters of a direction field that count.
constexpr int kDirectionFieldLength = 3;
// The key that stops the run.
constexpr uint8_t kStopKey = 'q';

// The world is large (the full 250 x 250 table); it lives outside the stack.
ViewerState viewer;

// The message for input that cannot be run, then the end of the program.
[[noreturn]] void RejectInput() {
  common::Console().WriteString("Viga sisendandmetes!");
  common::Console().EndLine();
  common::ExitProgram(0);
}

// The heading named by a direction field: its first character after the
// leading spaces, or -1 when there is none or it names no heading.
int HeadingOfField(const std::string& field) {
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return -1;
  return HeadingFromLetter(static_cast<uint8_t>(field[first]));
}

}  // namespace

void ReadViewerInput(ViewerState& state) {
  common::TextReader input;
  input.Open("Termiit.in");
  const int16_t termiteCount = common::Narrow16(input.ReadInteger());
  const int16_t side = common::Narrow16(input.ReadInteger());
  state.stepLimit = input.ReadInteger();
  input.SkipLine();
  // The tables hold at most 250 x 250 cells and 100 termites, and a termite
  // needs a cell to land on.
  if (side > MaxSide || termiteCount > MaxTermites || (termiteCount >= 1 && side < 1)) {
    RejectInput();
  }
  TermiteWorld& world = state.world;
  world.grid.SetListener(nullptr);
  world.grid.Clear(side);
  world.termiteCount = 0;
  // Each termite is stored in the world's table as soon as its line has
  // been read; a start outside 1..N comes into range at its first move.
  for (int16_t i = 1; i <= termiteCount; ++i) {
    const int16_t x = common::Narrow16(input.ReadInteger());
    const int16_t y = common::Narrow16(input.ReadInteger());
    const std::string field = input.ReadString(kDirectionFieldLength);
    input.SkipLine();
    const int heading = HeadingOfField(field);
    if (heading < 0) RejectInput();
    world.termites[i - 1] = Termite{x, y, static_cast<Heading>(heading)};
    world.termiteCount = i;
  }
  input.Close();
}

void OpenGraphics(graphics::Screen& screen) {
  screen.Open(" ");
  const int result = screen.Result();
  if (result == graphics::kResultOk) return;
  common::Console().WriteString("Graphics error:");
  common::Console().WriteString(screen.Message(result));
  common::Console().EndLine();
  common::ExitProgram(0);
}

void DrawCounters(const ViewerState& state, graphics::Screen& screen) {
  char text[11];
  screen.FillRect(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom);
  screen.DrawText(kCounterX, kStepCountY,
                  std::string_view(text, common::FormatInteger(state.stepCount, text)));
  screen.DrawText(kCounterX, kLiveCountY,
                  std::string_view(text, common::FormatInteger(state.liveCount, text)));
}

void RunAnimation(ViewerState& state, graphics::Screen& screen, graphics::Keyboard& keyboard) {
  state.stepCount = 0;
  state.liveCount = 0;
  state.lastKey = kNoKey;
  screen.SetFillStyle(graphics::FillPattern::kEmpty, graphics::kBlack);
  PixelPainter painter(screen);
  state.world.grid.SetListener(&painter);
  for (;;) {
    state.stepCount = common::Add32(state.stepCount, 1);
    // The painter is the grid's listener; it is called directly.
    state.liveCount = common::Add32(state.liveCount, state.world.RunStepWith(painter));
    if (keyboard.KeyWaiting()) state.lastKey = keyboard.ReadKey();
    const bool stop = state.lastKey == kStopKey || state.stepCount == state.stepLimit;
    if (state.stepCount % kRedrawSteps == 0 || stop) DrawCounters(state, screen);
    if (stop) break;
  }
  state.world.grid.SetListener(nullptr);
  // At the limit the last picture stays until a key is pressed; a run that
  // q ended early does not wait.
  if (state.stepCount == state.stepLimit) keyboard.ReadKey();
}

void WriteViewerResult(ViewerState& state) {
  common::TextWriter output;
  output.Create("Termiit.out");
  output.WriteInteger(state.liveCount);
  output.WriteChar(' ');
  output.WriteInteger(state.world.grid.CountSet());
  output.EndLine();
  output.Close();
  // The termites live in the world's table; releasing them empties it.
  state.world.termiteCount = 0;
}

void RunViewer(graphics::Screen& screen, graphics::Keyboard& keyboard) {
  ReadViewerInput(viewer);
  OpenGraphics(screen);
  RunAnimation(viewer, screen, keyboard);
  WriteViewerResult(viewer);
  common::ExitProgram(0);
}

}  // namespace termite
