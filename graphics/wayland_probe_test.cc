#include "graphics/wayland_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace graphics {
namespace {

// A socket path where no compositor listens gives a reason that names the
// path and why the connection failed; the window tests look at real
// compositors (blackbox/viewer/wayland_test.cc).
TEST(WaylandProbe, NoCompositorAtTheSocketIsNamed) {
  const char* saved = std::getenv("WAYLAND_DISPLAY");
  const std::string before = saved != nullptr ? saved : "";
  setenv("WAYLAND_DISPLAY", "/nonexistent/wayland-socket", 1);
  const std::string reason = WaylandShortcoming();
  if (saved != nullptr) {
    setenv("WAYLAND_DISPLAY", before.c_str(), 1);
  } else {
    unsetenv("WAYLAND_DISPLAY");
  }
  EXPECT_EQ(reason,
            "cannot connect to the compositor at /nonexistent/wayland-socket (No such file or "
            "directory)");
}

}  // namespace
}  // namespace graphics
