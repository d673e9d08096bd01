// The default font of the screen: 8 x 8 bitmap glyphs for the characters
// that the viewer draws, the digits and the minus sign. Each glyph is eight
// rows from top to bottom; in a row the highest bit is the leftmost pixel.
// The glyphs leave the right column and the bottom row empty, so that
// characters set side by side and lines set one under the other stay
// apart.

#ifndef GRAPHICS_FONT8X8_H_
#define GRAPHICS_FONT8X8_H_

#include <cstdint>

namespace graphics {

constexpr int GlyphSize = 8;

// The eight rows of the glyph for c, or nullptr when the font has none
// (the character then takes its 8 pixels of width and draws nothing).
const uint8_t* GlyphFor(uint8_t c);

}  // namespace graphics

#endif  // GRAPHICS_FONT8X8_H_
