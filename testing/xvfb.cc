#include "testing/xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "testing/child_process.h"

namespace test {

std::vector<std::string> MissingTools() {
  std::vector<std::string> missing;
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (FindOnPath(tool).empty()) missing.push_back(tool);
  }
  return missing;
}

bool XvfbServer::Start(int width, int height, std::string* error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *error = "pipe failed";
    return false;
  }
  const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
  ChildSetup setup;
  // The write end of the pipe is the child's descriptor 3, on which Xvfb
  // writes its display number once it listens.
  setup.command = {FindOnPath("Xvfb"), "-displayfd", "3", "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                   "tcp"};
  setup.input = setup.console = setup.errors = devnull;
  setup.extra = {fds[1]};
  // SIGTERM lets Xvfb remove its lock file and socket.
  setup.deathSignal = SIGTERM;
  pid_ = setup.command[0].empty() || devnull < 0 ? -1 : StartProcess(setup);
  if (devnull >= 0) close(devnull);
  close(fds[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p = {fds[0], POLLIN, 0};
    if (poll(&p, 1, 200) > 0) {
      char buffer[16];
      ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<size_t>(n));
      if (number.find('\n') != std::string::npos) break;
    }
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    *error = "Xvfb did not start (install the Debian packages " + std::string(NeededPackages) + ")";
    Stop();
    return false;
  }
  display_ = ":" + number;
  return true;
}

void XvfbServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

Process StartProgram(const std::string& program, const std::string& dir,
                     const std::string& display, Console console,
                     const std::vector<std::string>& args) {
  std::vector<std::string> unset = {"WAYLAND_DISPLAY"};
  std::vector<std::pair<std::string, std::string>> environment;
  if (display.empty()) {
    unset.push_back("DISPLAY");
  } else {
    environment = {{"DISPLAY", display}};
  }
  return StartProgramWith(program, dir, environment, unset, console, args);
}

Process StartProgramWith(const std::string& program, const std::string& dir,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const std::vector<std::string>& unset, Console console,
                         const std::vector<std::string>& args) {
  int broken[2] = {-1, -1};
  if (console == Console::BrokenPipe && pipe2(broken, O_CLOEXEC) != 0) return {};
  if (broken[0] >= 0) close(broken[0]);
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = console == Console::BrokenPipe
                      ? broken[1]
                      : open((dir + "/console.txt").c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err =
      open((dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Process process;
  if (in >= 0 && out >= 0 && err >= 0) {
    ChildSetup setup;
    setup.command = {program};
    setup.command.insert(setup.command.end(), args.begin(), args.end());
    setup.dir = dir;
    setup.input = in;
    setup.console = out;
    setup.errors = err;
    setup.environment = environment;
    setup.unset = unset;
    // The launcher leaves SIGINT and SIGPIPE at their defaults: a run
    // started from a test must not inherit an ignored interrupt or broken
    // pipe.
    process.pid = StartProcess(setup);
  }
  for (int fd : {in, out, err}) {
    if (fd >= 0) close(fd);
  }
  return process;
}

int WaitForExit(Process& process, double seconds) {
  if (process.pid <= 0) return -1;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  for (;;) {
    int status;
    pid_t done = waitpid(process.pid, &status, WNOHANG);
    if (done == process.pid) {
      process.pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void KillProcess(Process& process) {
  if (process.pid <= 0) return;
  kill(process.pid, SIGKILL);
  int status;
  waitpid(process.pid, &status, 0);
  process.pid = -1;
}

std::string RunWithDisplay(const std::string& display, const std::string& command, int* status) {
  const std::string line = "DISPLAY=" + display + " " + command;
  FILE* pipe = popen(line.c_str(), "r");
  std::string out;
  if (pipe == nullptr) {
    if (status != nullptr) *status = -1;
    return out;
  }
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

std::string FindViewerWindow(const std::string& display) {
  std::string out =
      RunWithDisplay(display, "timeout 20 xdotool search --sync --onlyvisible --name '^termite_view$' 2>/dev/null");
  const size_t end = out.find('\n');
  return end == std::string::npos ? out : out.substr(0, end);
}

bool SendKeys(const std::string& display, const std::string& window, const std::string& keys) {
  int status;
  RunWithDisplay(display, "timeout 20 xdotool windowfocus --sync " + window + " key " + keys +
                              " >/dev/null 2>&1", &status);
  return status == 0;
}

bool DestroyWindow(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  // An error here (the window already gone) must not end the test, as
  // Xlib's own handler would.
  static bool failed;
  failed = false;
  XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) {
    failed = true;
    return 0;
  });
  XDestroyWindow(x, std::stoul(window));
  XSync(x, False);
  XSetErrorHandler(before);
  XCloseDisplay(x);
  return !failed;
}

bool CoverWindow(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XWindowAttributes below{};
  XGetWindowAttributes(x, std::stoul(window), &below);
  Window root = DefaultRootWindow(x);
  int left = 0, top = 0;
  Window child;
  XTranslateCoordinates(x, std::stoul(window), root, 0, 0, &left, &top, &child);
  // The pointer rests on the window's last pixel, which the cover leaves
  // free: it never crosses into another window, so the owner gets no
  // Enter or Leave event, only the expose.
  XWarpPointer(x, None, std::stoul(window), 0, 0, 0, 0, below.width - 1, below.height - 1);
  XSync(x, False);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(x, DefaultScreen(x));
  Window cover = XCreateWindow(x, root, left, top, static_cast<unsigned>(below.width - 1),
                               static_cast<unsigned>(below.height - 1), 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                               &attributes);
  XMapRaised(x, cover);
  XSync(x, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XDestroyWindow(x, cover);
  XSync(x, False);
  XCloseDisplay(x);
  return true;
}

std::string DeepVisual(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return "";
  XVisualInfo info{};
  std::string id;
  if (XMatchVisualInfo(x, DefaultScreen(x), 32, TrueColor, &info) != 0) {
    char text[32];
    snprintf(text, sizeof text, "0x%lx", info.visualid);
    id = text;
  }
  XCloseDisplay(x);
  return id;
}

bool RawPixels(const std::string& display, const std::string& window,
               std::vector<uint32_t>* pixels) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  // A window that is gone or not on the screen gives no image, not the
  // end of the test process.
  XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XWindowAttributes attributes{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(x, std::stoul(window), &attributes) != 0) {
    image = XGetImage(x, std::stoul(window), 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  }
  if (image != nullptr) {
    pixels->clear();
    for (int row = 0; row < image->height; ++row) {
      for (int column = 0; column < image->width; ++column) {
        pixels->push_back(static_cast<uint32_t>(XGetPixel(image, column, row)));
      }
    }
    XDestroyImage(image);
  }
  XSetErrorHandler(before);
  XCloseDisplay(x);
  return image != nullptr;
}

bool KillWindow(const std::string& display, const std::string& window) {
  int status = -1;
  RunWithDisplay(display, "timeout 20 xdotool windowkill " + window, &status);
  return status == 0;
}

bool CloseWindow(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
  XSync(x, False);
  XCloseDisplay(x);
  return sent != 0;
}

bool Picture::IsWhite(int x, int y) const {
  const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

bool Picture::IsBlack(int x, int y) const {
  const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
  return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

bool Screenshot(const std::string& display, const std::string& window, Picture* picture) {
  char path[] = "/tmp/viewer_shotXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  int status;
  RunWithDisplay(display, "timeout 20 import -window " + window + " -depth 8 ppm:" + path +
                              " >/dev/null 2>&1", &status);
  const std::string bytes = ReadFile(path);
  unlink(path);
  if (status != 0) return false;
  std::istringstream in(bytes);
  std::string magic;
  int maxValue = 0;
  in >> magic >> picture->width >> picture->height >> maxValue;
  if (magic != "P6" || maxValue != 255 || picture->width <= 0 || picture->height <= 0) return false;
  in.get();
  const size_t size = 3 * static_cast<size_t>(picture->width) * picture->height;
  picture->rgb.resize(size);
  in.read(reinterpret_cast<char*>(picture->rgb.data()), static_cast<std::streamsize>(size));
  return static_cast<size_t>(in.gcount()) == size;
}

}  // namespace test
