// Helpers for runs of termite_view on a Wayland compositor of its own:
// Debian's weston, either headless (no output a person sees and no input
// seat) or nested in a window on a private Xvfb server, whose keyboard is
// the compositor's seat, so that xdotool's keys reach the Wayland window.

#ifndef TESTING_WESTON_H_
#define TESTING_WESTON_H_

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/xvfb.h"

namespace test {

// The Debian package of the compositor, for messages.
constexpr char WestonPackage[] = "weston";

// True when weston is on the PATH.
bool HasWeston();

// A weston of its own with its socket in a private runtime folder (mode
// 0700, as the Wayland library wants it), stopped when the object goes,
// and also when the thread that started it ends in any other way.
class WestonServer {
 public:
  WestonServer() = default;
  WestonServer(const WestonServer&) = delete;
  WestonServer& operator=(const WestonServer&) = delete;
  ~WestonServer() { Stop(); }

  // Starts weston's headless backend when xDisplay is "", else its x11
  // backend in a window of width x height pixels on xDisplay, with the
  // pixman renderer; shell "" is weston's desktop shell, else the shell
  // module named (for instance "fullscreen-shell.so"). Returns false with
  // *error set (weston's log in it) when its socket does not appear within
  // 20 seconds, or a nested one's desktop shell (its panel and background)
  // does not show within that time.
  bool Start(const std::string& xDisplay, int width, int height, std::string* error,
             const std::string& shell = "");
  // Ends weston and removes the runtime folder.
  void Stop();
  // The private runtime folder, the value of XDG_RUNTIME_DIR for clients.
  const std::string& runtimeDir() const { return runtimeDir_; }
  // The socket's name in runtimeDir(), a value of WAYLAND_DISPLAY.
  static constexpr char SocketName[] = "wayland-test";
  // The socket's absolute path, the other form of WAYLAND_DISPLAY.
  std::string SocketPath() const { return runtimeDir_ + "/" + SocketName; }
  // What weston has logged so far.
  std::string Log() const;
  // The X window of a nested compositor, which takes the keys for its
  // seat; "" when none appears within 20 seconds.
  std::string XWindow(const std::string& xDisplay) const;

 private:
  pid_t pid_ = -1;
  std::string runtimeDir_;
};

// Starts program in dir as StartProgram does, but with no X display
// (DISPLAY unset) and with the Wayland variables of environment only
// (WAYLAND_DISPLAY, XDG_RUNTIME_DIR; those not named are unset).
Process StartOnWayland(const std::string& program, const std::string& dir,
                       const std::vector<std::pair<std::string, std::string>>& environment);

}  // namespace test

#endif  // TESTING_WESTON_H_
