// A look at the Wayland compositor that the environment names, made with
// the Wayland client library before SDL's Wayland video driver is started
// on it: this SDL ends the process with a segmentation fault when the
// compositor offers no input seat, and a compositor without a window shell
// or shared-memory buffers gives it no window. The look names what is
// missing, so that the program can say so and end as it does without a
// display. One form for each system: wayland_probe.cc (Linux, where SDL
// has a Wayland driver) and wayland_probe_none.cc (Windows, which has no
// Wayland to look at).

#ifndef GRAPHICS_WAYLAND_PROBE_H_
#define GRAPHICS_WAYLAND_PROBE_H_

#include <string>

namespace graphics {

// What keeps a window of SDL's Wayland driver from running with its keys
// on the compositor that WAYLAND_DISPLAY and XDG_RUNTIME_DIR name: "" when
// nothing does, else the reason in words, for instance "the compositor
// offers no input seat (wl_seat)". A socket handed down in WAYLAND_SOCKET
// serves one connection only, which is SDL's: it is not looked at, and ""
// is returned. The client library's own lines on standard error are
// dropped. REQUIRES: the environment names a socket (WAYLAND_SOCKET, a
// WAYLAND_DISPLAY that is a path, or the folder XDG_RUNTIME_DIR).
std::string WaylandShortcoming();

}  // namespace graphics

#endif  // GRAPHICS_WAYLAND_PROBE_H_
