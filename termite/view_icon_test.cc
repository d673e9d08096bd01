#include "termite/view_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/frame.h"

namespace termite {
namespace {

uint32_t Little(const std::string& bytes, size_t at, int length) {
  uint32_t value = 0;
  for (int i = length - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Each picture is a field of the viewer's screen: set cells white, clear
// ones black, both there (the trails cover part of the field), and the
// same at every call.
TEST(DrawIconPicture, TheFieldInTheScreensTwoColours) {
  for (int side : IconSizes) {
    const IconPicture picture = DrawIconPicture(side);
    ASSERT_EQ(picture.side, side);
    ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(side * side));
    size_t white = 0;
    for (uint32_t pixel : picture.pixels) {
      ASSERT_TRUE(pixel == graphics::PaletteArgb[graphics::White] ||
                  pixel == graphics::PaletteArgb[graphics::Black])
          << std::hex << pixel;
      white += pixel == graphics::PaletteArgb[graphics::White];
    }
    EXPECT_GT(white, picture.pixels.size() / 10) << side;
    EXPECT_LT(white, picture.pixels.size() * 9 / 10) << side;
    EXPECT_EQ(DrawIconPicture(side).pixels, picture.pixels) << side;
  }
  EXPECT_NE(DrawIconPicture(16).pixels, std::vector<uint32_t>(16 * 16, DrawIconPicture(16).pixels[0]));
}

// The file is an icon directory with one 32-bit image an entry, each
// stored bottom row first with its mask, the entries' sizes and places
// adding up to the file.
TEST(IconFile, DirectoryAndImages) {
  IconPicture one{2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}};
  IconPicture two{33, std::vector<uint32_t>(33 * 33, 0xFFFFFFFF)};
  const std::string file = IconFile({one, two});
  ASSERT_GE(file.size(), 6u + 32u);
  EXPECT_EQ(Little(file, 0, 2), 0u);
  EXPECT_EQ(Little(file, 2, 2), 1u);  // an icon, not a cursor
  EXPECT_EQ(Little(file, 4, 2), 2u);
  size_t end = 6 + 2 * 16;
  const IconPicture* pictures[] = {&one, &two};
  for (int i = 0; i < 2; ++i) {
    const size_t entry = 6 + 16 * i;
    const int side = pictures[i]->side;
    EXPECT_EQ(static_cast<uint8_t>(file[entry]), side);
    EXPECT_EQ(static_cast<uint8_t>(file[entry + 1]), side);
    EXPECT_EQ(Little(file, entry + 6, 2), 32u);
    const uint32_t size = Little(file, entry + 8, 4), offset = Little(file, entry + 12, 4);
    EXPECT_EQ(offset, end);
    const size_t maskRow = (side + 31) / 32 * 4;
    EXPECT_EQ(size, 40u + side * side * 4u + maskRow * side);
    EXPECT_EQ(Little(file, offset, 4), 40u);
    EXPECT_EQ(Little(file, offset + 4, 4), static_cast<uint32_t>(side));
    EXPECT_EQ(Little(file, offset + 8, 4), static_cast<uint32_t>(2 * side));
    EXPECT_EQ(Little(file, offset + 14, 2), 32u);
    end = offset + size;
  }
  EXPECT_EQ(end, file.size());
  // The first picture's rows, the bottom one first.
  const size_t pixels = 6 + 2 * 16 + 40;
  EXPECT_EQ(Little(file, pixels, 4), 0xFF000003u);
  EXPECT_EQ(Little(file, pixels + 4, 4), 0xFF000004u);
  EXPECT_EQ(Little(file, pixels + 8, 4), 0xFF000001u);
  EXPECT_EQ(Little(file, pixels + 16, 4), 0u);  // the mask: opaque
}

}  // namespace
}  // namespace termite
