// The routines of termite_view, called by its main and by the tests;
// termite_view.cc describes what the program does. They talk to the screen
// and the keyboard only through the interfaces of graphics/screen.h, so
// that tests can run them against a recording screen and a scripted
// keyboard.

#ifndef TERMITE_TERMITE_VIEW_H_
#define TERMITE_TERMITE_VIEW_H_

#include <cstdint>

#include "graphics/screen.h"
#include "termite/pace.h"
#include "termite/world.h"

namespace termite {

// lastKey before any key has been read.
constexpr int NoKey = -1;

// The field as the screen shows it: the state of every cell at the last
// picture, cell (x, y) at cells[x - 1][y - 1].
struct ShownField {
  uint8_t cells[MaxSide][MaxSide];
};

// The state of one run of the viewer.
struct ViewerState {
  TermiteWorld world;
  int32_t stepLimit = 0;
  // Steps done, and the running count of set cells (32-bit, wrapping).
  int32_t stepCount = 0;
  int32_t liveCount = 0;
  // The last character read during the run, or NoKey.
  int lastKey = NoKey;
  // What the screen shows of the field.
  ShownField shown;
};

// Paints into the screen's frame, as pixel (x, y) in colour 15 when set and
// 0 when clear, every cell (x, y) of the grid that differs from shown, and
// records it in shown. REQUIRES: the screen is open; shown holds what the
// frame shows of the field.
void PaintField(const TermiteGrid& grid, ShownField& shown, graphics::Screen& screen);

// Reads "Termiit.in" into state: clears the grid for N and fills the
// termite table. Input the world cannot hold (N above 250, more than 100
// termites, termites on a side of 0 or less) and a termite line without a
// heading letter end the program with "Viga sisendandmetes!", an English
// line on standard error that names the line of "Termiit.in" and what is
// wrong there, and status 0. REQUIRES: the program runs in lenient mode.
void ReadViewerInput(ViewerState& state);

// Opens the screen; when it cannot be opened, writes "Graphics error:" and
// the screen's message and ends the program with status 0.
void OpenGraphics(graphics::Screen& screen);

// Runs steps until the key q or the step limit, in chunks of steps that
// end at multiples of 100 or at the limit: after each chunk it asks the
// keyboard once (that ask standing for one per step; the keyboard's
// QuietPolls may end a chunk sooner) and reads at most one character,
// draws the counters at a multiple of 100, and shows the field and the
// counters when the screen has a picture due. At the stop it draws the
// counters and shows the last picture, and at the limit waits for one more
// character. With a pace, chunks hold at most the pace's ChunkSteps, the
// screen waits before each until its last step is due, and every chunk
// that draws the counters shows its picture. REQUIRES: the screen is open
// and all colour 0 in the field; state holds a world read by
// ReadViewerInput.
void RunAnimation(ViewerState& state, graphics::Screen& screen, graphics::Keyboard& keyboard,
                  const Pace& pace = Pace());

// Redraws the counter box: clears (300, 20)-(400, 80) and draws stepCount
// at (300, 40) and liveCount at (300, 60). REQUIRES: the empty fill in
// colour 0 is chosen.
void DrawCounters(const ViewerState& state, graphics::Screen& screen);

// Writes "Termiit.out": liveCount, a space, the recount of set cells.
void WriteViewerResult(const ViewerState& state);

// The whole program, its steps at pace; ends through ExitProgram with
// status 0. REQUIRES: common::StartProgram(Lenient) has been called.
[[noreturn]] void RunViewer(graphics::Screen& screen, graphics::Keyboard& keyboard,
                            const Pace& pace = Pace());

}  // namespace termite

#endif  // TERMITE_TERMITE_VIEW_H_
