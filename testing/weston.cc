#include "testing/weston.h"

#include "testing/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "testing/read_file.h"

namespace test {

bool HasWeston() { return !FindOnPath("weston").empty(); }

bool WestonServer::Start(const std::string& xDisplay, int width, int height,
                         std::string* error, const std::string& shell) {
  Stop();
  char pattern[] = "/tmp/viewer_westonXXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    *error = "no runtime folder could be made";
    return false;
  }
  runtimeDir_ = pattern;
  const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
  ChildSetup setup;
  setup.command = {FindOnPath("weston"),
                   "--socket=" + std::string(SocketName),
                   "--no-config",
                   "--idle-time=0",
                   "--log=" + runtimeDir_ + "/weston.log"};
  if (!shell.empty()) setup.command.push_back("--shell=" + shell);
  if (xDisplay.empty()) {
    setup.command.push_back("--backend=headless-backend.so");
    setup.unset = {"DISPLAY"};
  } else {
    setup.command.insert(setup.command.end(),
                         {"--backend=x11-backend.so", "--use-pixman",
                          "--width=" + std::to_string(width), "--height=" + std::to_string(height)});
    setup.environment = {{"DISPLAY", xDisplay}};
  }
  setup.environment.emplace_back("XDG_RUNTIME_DIR", runtimeDir_);
  setup.unset.insert(setup.unset.end(), {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"});
  setup.input = setup.console = setup.errors = devnull;
  // SIGTERM lets weston end its own clients and remove its socket.
  setup.deathSignal = SIGTERM;
  pid_ = setup.command[0].empty() || devnull < 0 ? -1 : StartProcess(setup);
  if (devnull >= 0) close(devnull);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  struct stat socket;
  bool up = false;
  while (pid_ > 0 && !up && std::chrono::steady_clock::now() < deadline) {
    up = stat(SocketPath().c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode);
    int status;
    if (!up && waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The desktop shell is a client of weston's that comes a moment later:
  // a window mapped before its panel is placed under it, and may get no
  // keyboard focus. It is there once its panel (at the top) and its
  // background (below) show.
  bool shellUp = xDisplay.empty() || !shell.empty();
  while (up && !shellUp && std::chrono::steady_clock::now() < deadline) {
    Picture picture;
    const auto shows = [&picture](int x, int y) {
      return x < picture.width && y < picture.height && !picture.IsBlack(x, y);
    };
    shellUp = Screenshot(xDisplay, "root", &picture) && shows(4, 4) &&
              shows(width / 2, height - 4);
    if (!shellUp) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!up || !shellUp) {
    *error = std::string(up ? "weston's desktop shell did not show" : "weston did not start") +
             " (install the Debian package " + std::string(WestonPackage) +
             "); its log: " + Log();
    Stop();
    return false;
  }
  if (!xDisplay.empty()) {
    // The pointer goes to the output's bottom-right corner, where no window
    // is placed, so that the cursor that weston draws covers none.
    int status = -1;
    RunWithDisplay(xDisplay, "timeout 20 xdotool mousemove --sync " + std::to_string(width - 2) +
                                 " " + std::to_string(height - 2) + " >/dev/null 2>&1", &status);
    // The compositor's window gets the X keyboard focus now, before any
    // client: weston hands its seat's focus back and forth as its window
    // gains and loses that focus, and a change while a client's window
    // maps could leave it with none.
    const std::string window = status == 0 ? XWindow(xDisplay) : "";
    if (!window.empty()) {
      RunWithDisplay(xDisplay, "timeout 20 xdotool windowfocus --sync " + window +
                                   " >/dev/null 2>&1", &status);
    }
    if (status != 0 || window.empty()) {
      *error = "xdotool could not move the pointer or focus weston's window";
      Stop();
      return false;
    }
  }
  return true;
}

void WestonServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  if (!runtimeDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir_, ignored);
  }
  runtimeDir_.clear();
}

std::string WestonServer::Log() const {
  return runtimeDir_.empty() ? "" : ReadFile(runtimeDir_ + "/weston.log");
}

std::string WestonServer::XWindow(const std::string& xDisplay) const {
  std::string out = RunWithDisplay(
      xDisplay, "timeout 20 xdotool search --sync --classname '^weston' 2>/dev/null");
  const size_t end = out.find('\n');
  return end == std::string::npos ? out : out.substr(0, end);
}

Process StartOnWayland(const std::string& program, const std::string& dir,
                       const std::vector<std::pair<std::string, std::string>>& environment) {
  std::vector<std::string> unset = {"DISPLAY"};
  for (const char* name : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"}) {
    bool named = false;
    for (const auto& variable : environment) named = named || variable.first == name;
    if (!named) unset.push_back(name);
  }
  return StartProgramWith(program, dir, environment, unset);
}

}  // namespace test
