// Helpers for end-to-end runs of termite_view in a real window: a private
// Xvfb server on a free display number, the program started in a
// directory with a chosen display, and the X tools that find its window,
// send it keys and take screenshots of it.

#ifndef TESTING_XVFB_H_
#define TESTING_XVFB_H_

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "testing/read_file.h"

namespace test {

// The Debian packages that the window runs need, for messages.
constexpr char NeededPackages[] = "xvfb xdotool imagemagick";

// The names of the tools among Xvfb, xdotool and import that are not on
// the PATH.
std::vector<std::string> MissingTools();

// An Xvfb server of its own, stopped when the object goes, and also when
// the thread that started it ends in any other way (a timeout kill, an
// interrupted run): the server gets SIGTERM then.
class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer() { Stop(); }

  // Starts Xvfb with one screen of width x height pixels in 24-bit colour
  // on a display number that Xvfb finds free. Returns false with *error
  // set when it does not come up within 20 seconds.
  bool Start(int width, int height, std::string* error);
  void Stop();
  // The display name, for instance ":3".
  const std::string& display() const { return display_; }
  // The process id of the server, or -1 when none runs.
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A started program.
struct Process {
  pid_t pid = -1;
};

// Where a started program's standard output goes: into dir/console.txt,
// or into a pipe whose reader has gone.
enum class Console { File, BrokenPipe };

// Starts program with args in dir with standard output as console says and
// standard error into dir/stderr.txt, with SIGINT and SIGPIPE at their
// defaults. display "" leaves it no display (DISPLAY and WAYLAND_DISPLAY
// unset). The program is killed when the thread that started it ends.
Process StartProgram(const std::string& program, const std::string& dir,
                     const std::string& display, Console console = Console::File,
                     const std::vector<std::string>& args = {});

// Starts program as StartProgram does, with the variables of environment
// set and those of unset left out of the test's environment.
Process StartProgramWith(const std::string& program, const std::string& dir,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const std::vector<std::string>& unset, Console console = Console::File,
                         const std::vector<std::string>& args = {});

// The exit status once the process has ended within seconds, 256 + the
// signal number when a signal ended it, or -1 when it still runs.
int WaitForExit(Process& process, double seconds);

// Ends the process if it still runs.
void KillProcess(Process& process);

// Runs a shell command with DISPLAY set; returns its standard output, and
// its exit status in *status when given.
std::string RunWithDisplay(const std::string& display, const std::string& command,
                           int* status = nullptr);

// The window named "termite_view" on display, waiting up to 20 seconds for
// it; "" when none appears.
std::string FindViewerWindow(const std::string& display);

// Focuses window and types the xdotool key names in keys (for example
// "q", "space", "Left"). Returns false when xdotool fails.
bool SendKeys(const std::string& display, const std::string& window, const std::string& keys);

// Asks the window to close, as a window manager's close button does.
bool CloseWindow(const std::string& display, const std::string& window);

// Destroys window from a connection of its own, as any X client may; the
// owner's next request on it fails with an X protocol error.
bool DestroyWindow(const std::string& display, const std::string& window);

// Covers window, all but its bottom-right pixel, with a window of another
// client for a moment, then takes that away, so that the server asks the
// owner to draw it again (an expose). The pointer is put on that pixel
// first, so that nothing but the expose reaches the owner: a cover under
// the pointer would also bring it a Leave and an Enter event. Returns
// false when the display cannot be opened.
bool CoverWindow(const std::string& display, const std::string& window);

// Has the X server close the connection of the client that owns window
// (xdotool windowkill, as xkill does). Returns false when xdotool fails.
bool KillWindow(const std::string& display, const std::string& window);

// The id of a 32-bit TrueColor visual of display (in hexadecimal, as
// SDL_VIDEO_X11_VISUALID takes it): one whose pixels hold an alpha byte
// beside red, green and blue. "" when the server offers none.
std::string DeepVisual(const std::string& display);

// The pixel values of window as the server holds them, alpha byte
// included, row by row from the top; false when they cannot be read.
bool RawPixels(const std::string& display, const std::string& window,
               std::vector<uint32_t>* pixels);

// An RGB screenshot of a window.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows from the top
  bool IsWhite(int x, int y) const;
  bool IsBlack(int x, int y) const;
};

// Takes a screenshot of window; false when it cannot.
bool Screenshot(const std::string& display, const std::string& window, Picture* picture);

}  // namespace test

#endif  // TESTING_XVFB_H_
