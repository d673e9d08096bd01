#include "graphics/frame.h"

#include <algorithm>
#include <cstring>

#include "graphics/font8x8.h"

namespace graphics {

void Frame::Fill(uint8_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<uint8_t>(colour & 15));
}

void Frame::FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), ScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), ScreenHeight - 1);
  if (left > right) return;
  // memset per row: the counter box is filled every 100 steps, and the
  // library's memset is much quicker on rows of this length than the
  // string store the compiler makes of a fill loop.
  for (int y = top; y <= bottom; ++y) {
    std::memset(&pixels_[Index(left, y)], colour & 15, static_cast<size_t>(right - left + 1));
  }
}

void Frame::DrawText(int x, int y, std::string_view text, uint8_t colour) {
  for (unsigned char c : text) {
    if (const uint8_t* rows = GlyphFor(c)) {
      for (int row = 0; row < GlyphSize; ++row) {
        for (int column = 0; column < GlyphSize; ++column) {
          if (rows[row] & (0x80 >> column)) Set(x + column, y + row, colour);
        }
      }
    }
    x += GlyphSize;
  }
}

}  // namespace graphics
