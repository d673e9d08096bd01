// The Windows form of the look at a Wayland compositor: SDL for Windows
// has no Wayland driver, so there is never one to look at.

#include "graphics/wayland_probe.h"

namespace graphics {

std::string WaylandShortcoming() { return ""; }

}  // namespace graphics
