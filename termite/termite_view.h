// termite_view: shows the termite world of "Termiit.in" in a graphics
// window, one pixel per cell, while it runs; stops on the step limit or the
// key q, and writes the live count and a recount to "Termiit.out".
//
// The routines talk to the screen and the keyboard only through the
// interfaces of graphics/screen.h, so that tests can run them against a
// recording screen and a scripted keyboard.

#ifndef TERMITE_TERMITE_VIEW_H_
#define TERMITE_TERMITE_VIEW_H_

#include <cstdint>

#include "graphics/screen.h"
#include "termite/world.h"

namespace termite {

// lastKey before any key has been read.
constexpr int kNoKey = -1;

// The state of one run of the viewer.
struct ViewerState {
  TermiteWorld world;
  int32_t stepLimit = 0;
  // Steps done, and the running count of set cells (32-bit, wrapping).
  int32_t stepCount = 0;
  int32_t liveCount = 0;
  // The last character read during the run, or kNoKey.
  int lastKey = kNoKey;
};

// The viewer's listener on the grid: paints each flipped cell (x, y) as
// pixel (x, y), colour 15 when set and 0 when clear.
class PixelPainter final : public CellListener {
 public:
  // REQUIRES: screen is open and outlives the painter.
  explicit PixelPainter(graphics::Screen& screen) : screen_(screen) {}
  void CellChanged(int16_t x, int16_t y, uint8_t state) override {
    // A set cell (1) is white, a clear one (0) black.
    screen_.PutPixel(x, y, static_cast<uint8_t>(state * graphics::kWhite));
  }

 private:
  graphics::Screen& screen_;
};

// Reads "Termiit.in" into viewer: clears the grid for N and fills the
// termite table. Input the world cannot hold (N above 250, more than 100
// termites, termites on a side of 0 or less) and a termite line without a
// heading letter end the program with "Viga sisendandmetes!" and status 0.
// REQUIRES: the program runs in lenient mode.
void ReadViewerInput(ViewerState& viewer);

// Opens the screen; when it cannot be opened, writes "Graphics error:" and
// the screen's message and ends the program with status 0.
void OpenGraphics(graphics::Screen& screen);

// Runs steps, painting every flip, until the key q or the step limit; at
// the limit waits for one more key. REQUIRES: the screen is open and
// viewer holds a world read by ReadViewerInput.
void RunAnimation(ViewerState& viewer, graphics::Screen& screen, graphics::Keyboard& keyboard);

// Redraws the counter box: clears (300, 20)-(400, 80) and draws stepCount
// at (300, 40) and liveCount at (300, 60). REQUIRES: the empty fill in
// colour 0 is chosen.
void DrawCounters(const ViewerState& viewer, graphics::Screen& screen);

// Writes "Termiit.out" (liveCount, a space, the recount of set cells) and
// releases the termites.
void WriteViewerResult(ViewerState& viewer);

// The whole program; ends through ExitProgram with status 0.
// REQUIRES: common::StartProgram(kLenient) has been called.
[[noreturn]] void RunViewer(graphics::Screen& screen, graphics::Keyboard& keyboard);

}  // namespace termite

#endif  // TERMITE_TERMITE_VIEW_H_
