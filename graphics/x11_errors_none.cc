// The form of the window's connection ends where there is no X11 (Windows):
// nothing to install. Windows' window system has no connection to lose
// and no handlers to replace; a window that is closed or ended reaches the
// program as SDL's quit event, as on Linux.

#include "graphics/x11_errors.h"

namespace graphics {

void InstallXErrorHandlers(int) {}

}  // namespace graphics
