// termite_view's icon, drawn as its own screen draws the field: for each
// size a world of that side with three termites runs a fixed number of
// steps, and its field, painted by PaintField (one pixel a cell, set cells
// white, clear ones black, in the screen's palette), is the picture. The
// pictures go into a Windows icon file (.ico), which the Windows build
// compiles into termite_view.exe. Nothing depends on the time or the
// machine, so every build makes the same bytes.

#ifndef TERMITE_VIEW_ICON_H_
#define TERMITE_VIEW_ICON_H_

#include <cstdint>
#include <string>
#include <vector>

namespace termite {

// The sides of the icon's pictures, in pixels: Explorer's small, standard
// and large icons.
constexpr int IconSizes[] = {16, 32, 48};

// One picture of the icon: side x side pixels as 0xAARRGGBB, row by row
// from the top.
struct IconPicture {
  int side = 0;
  std::vector<uint32_t> pixels;
};

// The picture of the given side: the field of the icon's world of that
// side after its run, as termite_view's screen shows it.
// REQUIRES: 1 <= side <= 250.
IconPicture DrawIconPicture(int side);

// The bytes of a .ico file holding pictures, each as a 32-bit image with
// an all-opaque mask. REQUIRES: every picture's side is 1 to 256 and its
// pixels hold side * side entries.
std::string IconFile(const std::vector<IconPicture>& pictures);

}  // namespace termite

#endif  // TERMITE_VIEW_ICON_H_
