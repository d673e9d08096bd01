/*
 * Draws into the frame first, marks it changed, and only then calls the Filled or Drawn hook, so a
 * hook finds the drawing done.
 */
#include "graphics/screen.h"

namespace graphics {

void Screen::SetFillStyle(FillPattern pattern, uint8_t colour) {
  pattern_ = pattern;
  fillColour_ = colour;
}

void Screen::FillRect(int x1, int y1, int x2, int y2) {
  frame_.FillRect(x1, y1, x2, y2, pattern_ == FillPattern::Empty ? Black : fillColour_);
  changed_ = true;
  Filled(pattern_, fillColour_);
}

void Screen::DrawText(int x, int y, std::string_view text) {
  frame_.DrawText(x, y, text, White);
  changed_ = true;
  Drawn(x, y, text);
}

}  // namespace graphics
