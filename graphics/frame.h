// Frame: the 640 x 480 logical pixels of a screen in memory, one colour
// number (0 to 15) each, with the drawing operations of the screen on it.
// The window presents a frame; the recording screen of the tests keeps
// one, so that both draw the very same pixels.

#ifndef GRAPHICS_FRAME_H_
#define GRAPHICS_FRAME_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace graphics {

// The logical screen: pixels (0, 0) at the top left to (639, 479).
constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// Colours of the standard 16-colour palette used by the viewer.
constexpr uint8_t Black = 0;   // the background colour
constexpr uint8_t White = 15;  // the default drawing colour

// The standard 16-colour palette as 0xAARRGGBB, as every screen shows it.
constexpr uint32_t PaletteArgb[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
    0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

class Frame {
 public:
  // A frame of colour 0 everywhere.
  Frame() : pixels_(ScreenWidth * ScreenHeight, Black) {}

  // Sets every pixel to colour.
  void Fill(uint8_t colour);

  // Sets pixel (x, y) to colour (its low 4 bits); off-screen pixels are
  // ignored.
  void Set(int x, int y, uint8_t colour) {
    if (OnScreen(x, y)) pixels_[Index(x, y)] = colour & 15;
  }

  // The colour of pixel (x, y). REQUIRES: OnScreen(x, y).
  uint8_t At(int x, int y) const { return pixels_[Index(x, y)]; }

  // The ScreenWidth colours of row y. REQUIRES: 0 <= y < ScreenHeight.
  const uint8_t* Row(int y) const { return pixels_.data() + Index(0, y); }
  uint8_t* Row(int y) { return pixels_.data() + Index(0, y); }

  // Sets every on-screen pixel of the rectangle with corners (x1, y1) and
  // (x2, y2), both included and in either order, to colour.
  void FillRect(int x1, int y1, int x2, int y2, uint8_t colour);

  // Draws the set pixels of the glyphs of text in colour, the first
  // glyph's top-left corner at (x, y), each next one 8 pixels further
  // right. Pixels of a glyph that are not set stay as they were.
  void DrawText(int x, int y, std::string_view text, uint8_t colour);

  static bool OnScreen(int x, int y) {
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
  }

 private:
  static int Index(int x, int y) { return y * ScreenWidth + x; }

  std::vector<uint8_t> pixels_;
};

}  // namespace graphics

#endif  // GRAPHICS_FRAME_H_
