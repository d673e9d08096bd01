#include "graphics/frame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "graphics/font8x8.h"

namespace graphics {
namespace {

// The pixels of colour 15 in the rectangle x0..x0+w-1, y0..y0+h-1, as text
// rows of "#" and ".".
std::string Picture(const Frame& frame, int x0, int y0, int w, int h) {
  // At does not check its arguments, so the whole rectangle has to lie on the screen. Colours
  // other than White all come out as ".", which is why a test of the background needs a separate
  // look at the colour number.
  std::string rows;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) rows += frame.At(x, y) == White ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

TEST(Font, DigitsAndMinusHaveDistinctGlyphsWithinTheirCell) {
  std::set<std::string> seen;
  for (char c : std::string("0123456789-")) {
    const uint8_t* rows = GlyphFor(static_cast<uint8_t>(c));
    ASSERT_NE(rows, nullptr) << c;
    // The length is given because empty rows are zero bytes, which would otherwise end the string
    // early and make different glyphs compare equal.
    std::string bits(reinterpret_cast<const char*>(rows), GlyphSize);
    EXPECT_TRUE(seen.insert(bits).second) << "glyph of " << c << " repeats another";
    EXPECT_EQ(rows[GlyphSize - 1], 0) << "bottom row of " << c << " stays empty";
    for (int row = 0; row < GlyphSize; ++row) {
      EXPECT_EQ(rows[row] & 1, 0) << "right column of " << c << " stays empty";
    }
  }
  EXPECT_EQ(GlyphFor('A'), nullptr);
  EXPECT_EQ(GlyphFor(' '), nullptr);
}

TEST(Frame, TextKeepsItsBackgroundAndAdvancesEightPixels) {
  Frame frame;
  frame.FillRect(0, 0, 31, 7, 4);
  frame.DrawText(0, 0, "-1", White);
  EXPECT_EQ(Picture(frame, 0, 0, 8, 8), "........\n........\n........\n.####...\n"
                                        "........\n........\n........\n........\n")
      << "the minus";
  EXPECT_EQ(frame.At(6, 3), 4) << "unset glyph pixels keep the colour under them";
  EXPECT_EQ(Picture(frame, 8, 0, 8, 8),
            "...##...\n"
            "..###...\n"
            ".####...\n"
            "...##...\n"
            "...##...\n"
            "...##...\n"
            "...##...\n"
            "........\n");
  std::string blank;
  for (int row = 0; row < 8; ++row) blank += "........\n";
  frame.DrawText(16, 0, "x", White);
  EXPECT_EQ(Picture(frame, 16, 0, 8, 8), blank) << "a character without a glyph draws nothing";
}

// Every glyph stays within its 8 x 8 cell: the rows below and above the
// text keep the colour under them.
TEST(Frame, TextTouchesNoRowOutsideItsCell) {
  Frame frame;
  // The text covers rows 10 to 17, so rows 9 and 18 are its direct neighbours, both inside the
  // filled band.
  frame.FillRect(0, 9, 95, 19, 4);
  frame.DrawText(0, 10, "0123456789-", White);
  for (int x = 0; x < 96; ++x) {
    EXPECT_EQ(frame.At(x, 9), 4) << "above the text, x " << x;
    EXPECT_EQ(frame.At(x, 18), 4) << "below the text, x " << x;
  }
}

TEST(Frame, RectanglesIncludeBothCornersInEitherOrderAndClip) {
  Frame frame;
  // Spans columns 2 to 5 and rows 2 to 4; the picture starts at (1, 1) to show a border one pixel
  // wide around it.
  frame.FillRect(5, 4, 2, 2, White);
  EXPECT_EQ(Picture(frame, 1, 1, 6, 5),
            "......\n"
            ".####.\n"
            ".####.\n"
            ".####.\n"
            "......\n");
  frame.Fill(Black);
  frame.FillRect(-10, -10, 1000, 1000, White);
  EXPECT_EQ(frame.At(0, 0), White);
  EXPECT_EQ(frame.At(ScreenWidth - 1, ScreenHeight - 1), White);
}

TEST(Frame, PixelsOffTheScreenAreIgnored) {
  Frame frame;
  // An unchecked x of 640 in row 0 would give index 640, which is pixel (0, 1), so a write could
  // land on screen unnoticed.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {ScreenWidth, 0}, {0, ScreenHeight}}) {
    frame.Set(x, y, White);
  }
  // The first glyph starts at (636, 476) and the second at x 644, wholly off the screen.
  frame.DrawText(ScreenWidth - 4, ScreenHeight - 4, "88", White);
  int white = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) white += frame.At(x, y) == White;
  }
  // Only the visible 4 x 4 corner of the first "8" is drawn.
  EXPECT_GT(white, 0);
  EXPECT_LE(white, 16);
  frame.Set(3, 3, 0x1F);
  EXPECT_EQ(frame.At(3, 3), 15) << "colours are taken modulo 16";
}

}  // namespace
}  // namespace graphics
