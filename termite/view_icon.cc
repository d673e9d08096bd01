#include "termite/view_icon.h"

#include <cstddef>

#include "graphics/frame.h"
#include "graphics/screen.h"
#include "termite/termite_view.h"
#include "termite/world.h"

namespace termite {
namespace {

// A screen that only holds its frame: the icon is painted into it.
class IconScreen : public graphics::Screen {
 public:
  void Open(const char*) override {}
  int Result() const override { return graphics::ResultOk; }
  std::string Message(int) const override { return ""; }
  bool PictureDue() override { return false; }
  void Show() override {}
  // The icon's world runs at full speed: no pace, so no clock is read.
  int64_t NowNs() override { return 0; }
  void WaitUntil(int64_t) override {}
};

void PutLittle16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void PutLittle32(std::string& out, uint32_t value) {
  PutLittle16(out, value & 0xFFFF);
  PutLittle16(out, value >> 16);
}

// The bytes of a mask row of side pixels, one bit each, padded to 4 bytes.
size_t MaskRowBytes(int side) { return static_cast<size_t>((side + 31) / 32 * 4); }

// One picture as an icon image: a bitmap header (height counting the mask
// too), the pixels as BGRA from the bottom row up, then the mask (all 0:
// every pixel opaque).
std::string IconImage(const IconPicture& picture) {
  const int side = picture.side;
  std::string out;
  PutLittle32(out, 40);        // header size
  PutLittle32(out, side);      // width
  PutLittle32(out, 2 * side);  // height of pixels and mask
  PutLittle16(out, 1);         // planes
  PutLittle16(out, 32);        // bits a pixel
  PutLittle32(out, 0);         // no compression
  const size_t pixelBytes = static_cast<size_t>(side) * side * 4;
  PutLittle32(out, static_cast<uint32_t>(pixelBytes + MaskRowBytes(side) * side));
  for (int i = 0; i < 4; ++i) PutLittle32(out, 0);  // resolution, colours
  for (int y = side - 1; y >= 0; --y) {
    for (int x = 0; x < side; ++x) PutLittle32(out, picture.pixels[static_cast<size_t>(y) * side + x]);
  }
  out.append(MaskRowBytes(side) * side, '\0');
  return out;
}

}  // namespace

IconPicture DrawIconPicture(int side) {
  // Three termites apart from each other, heading three ways, and enough
  // steps for their trails to meet and fill much of the field.
  static TermiteWorld world;
  world.grid.MakeEmpty(static_cast<int16_t>(side));
  const int16_t n = static_cast<int16_t>(side);
  world.termites[0] = Termite{static_cast<int16_t>(n / 4 + 1), static_cast<int16_t>(n / 4 + 1), North};
  world.termites[1] = Termite{static_cast<int16_t>(3 * n / 4), static_cast<int16_t>(n / 2), East};
  world.termites[2] = Termite{static_cast<int16_t>(n / 2), static_cast<int16_t>(3 * n / 4), South};
  world.termiteCount = 3;
  world.RunSteps(side * side / 2);

  static IconScreen screen;
  static ShownField shown;
  screen.Open(" ");
  for (auto& column : shown.cells) {
    for (uint8_t& cell : column) cell = 0;
  }
  PaintField(world.grid, shown, screen);
  IconPicture picture;
  picture.side = side;
  for (int y = 1; y <= side; ++y) {
    for (int x = 1; x <= side; ++x) {
      picture.pixels.push_back(graphics::PaletteArgb[screen.frame().At(x, y)]);
    }
  }
  return picture;
}

std::string IconFile(const std::vector<IconPicture>& pictures) {
  std::string out;
  PutLittle16(out, 0);  // reserved
  PutLittle16(out, 1);  // an icon
  PutLittle16(out, static_cast<uint32_t>(pictures.size()));
  std::vector<std::string> images;
  for (const IconPicture& picture : pictures) images.push_back(IconImage(picture));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int side = pictures[i].side;
    out += static_cast<char>(side == 256 ? 0 : side);  // width (0 for 256)
    out += static_cast<char>(side == 256 ? 0 : side);  // height
    out += '\0';                                       // no palette
    out += '\0';                                       // reserved
    PutLittle16(out, 1);                               // planes
    PutLittle16(out, 32);                              // bits a pixel
    PutLittle32(out, static_cast<uint32_t>(images[i].size()));
    PutLittle32(out, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::string& image : images) out += image;
  return out;
}

}  // namespace termite
