#include "graphics/x11_errors.h"

#include <X11/Xlib.h>
#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/failure.h"
#include "common/program_name.h"

namespace graphics {
namespace {

int endStatus = 255;

// Writes "<program>: " and text as one line on standard error.
void WriteLine(const char* text) {
  char line[512];
  const int length = std::snprintf(line, sizeof line, "%s: %s\n", common::ProgramName(), text);
  if (length > 0) {
    common::WriteAll(2, line, std::min(static_cast<size_t>(length), sizeof line - 1));
  }
}

// The connection to the X server failed: Xlib exits as soon as this
// returns, so it never does.
int OnConnectionLost(Display*) {
  const int cause = errno;
  if (cause == ENOMEM) common::RunError(common::FailureOutOfMemory);
  // The program cannot tell the two apart: either way the server closed
  // the connection.
  WriteLine("lost the connection to the X server (the server went away or the window was killed)");
  common::ExitProgram(endStatus);
}

// A request failed on the X server. SDL catches the errors it expects with
// handlers of its own; any other means the window cannot go on.
int OnProtocolError(Display* display, XErrorEvent* event) {
  char name[256] = "";
  XGetErrorText(display, event->error_code, name, sizeof name);
  char text[400];
  std::snprintf(text, sizeof text, "X error: %s (request %d.%d)", name,
                static_cast<int>(event->request_code), static_cast<int>(event->minor_code));
  WriteLine(text);
  common::ExitProgram(endStatus);
}

}  // namespace

void InstallXErrorHandlers(int status) {
  endStatus = status;
  XSetIOErrorHandler(OnConnectionLost);
  XSetErrorHandler(OnProtocolError);
}

}  // namespace graphics
