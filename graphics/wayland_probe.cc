#include "graphics/wayland_probe.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace graphics {
namespace {

// The interfaces that SDL's Wayland driver cannot do without, each with
// the words that say what it is for.
struct Needed {
  const char* interface;
  const char* what;
};
constexpr Needed NeededInterfaces[] = {
    {"wl_compositor", "no surfaces (wl_compositor)"},
    {"wl_shm", "no shared-memory buffers (wl_shm)"},
    {"xdg_wm_base", "no window shell (xdg_wm_base)"},
    {"wl_seat", "no input seat (wl_seat), without which no key reaches a window"},
};
constexpr int NeededCount = sizeof NeededInterfaces / sizeof NeededInterfaces[0];

// The globals that the compositor announced, one flag for each needed one.
struct Seen {
  bool found[NeededCount] = {};
};

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  Seen* seen = static_cast<Seen*>(data);
  for (int i = 0; i < NeededCount; ++i) {
    if (std::strcmp(interface, NeededInterfaces[i].interface) == 0) seen->found[i] = true;
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

// The client library's lines ("error in client communication") are dropped:
// the console belongs to the program.
void DropLine(const char*, va_list) {}

}  // namespace

std::string WaylandShortcoming() {
  if (std::getenv("WAYLAND_SOCKET") != nullptr) return "";
  wl_log_set_handler_client(DropLine);
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    const int cause = errno;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return std::string("cannot connect to the compositor at ") +
           (name != nullptr && name[0] != '\0' ? name : "wayland-0") + " (" +
           std::strerror(cause) + ")";
  }
  Seen seen;
  wl_registry* registry = wl_display_get_registry(display);
  std::string reason;
  if (registry == nullptr) {
    reason = "the compositor gave no list of its interfaces";
  } else {
    wl_registry_add_listener(registry, &RegistryListener, &seen);
    if (wl_display_roundtrip(display) < 0) {
      reason = "the compositor broke the connection";
    } else {
      for (int i = 0; i < NeededCount; ++i) {
        if (seen.found[i]) continue;
        reason += reason.empty() ? "the compositor offers " : "; ";
        reason += NeededInterfaces[i].what;
      }
    }
    wl_registry_destroy(registry);
  }
  wl_display_disconnect(display);
  return reason;
}

}  // namespace graphics
