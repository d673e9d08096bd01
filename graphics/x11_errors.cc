#include "graphics/x11_errors.h"

#include <X11/Xlib.h>
#include <errno.h>

#include "common/failure.h"
#include "common/message_line.h"
#include "common/signals.h"

namespace graphics {
namespace {

int endStatus = common::InterruptStatus;  // InstallXErrorHandlers sets it

// The connection to the X server failed: Xlib exits as soon as this
// returns, so it never does.
int OnConnectionLost(Display*) {
  const int cause = errno;
  if (cause == ENOMEM) common::RunError(common::FailureOutOfMemory);
  // The program cannot tell the two apart: either way the server closed
  // the connection.
  common::MessageLine line;
  line.Add("lost the connection to the X server (the server went away or the window was killed)");
  line.WriteTo(common::ErrorFd());
  common::ExitProgram(endStatus);
}

// A request failed on the X server. SDL catches the errors it expects with
// handlers of its own; any other means the window cannot go on.
int OnProtocolError(Display* display, XErrorEvent* event) {
  char name[256] = "";
  XGetErrorText(display, event->error_code, name, sizeof name);
  common::MessageLine line;
  line.Add("X error: ").Add(name).Add(" (request ").AddNumber(event->request_code);
  line.Add(".").AddNumber(event->minor_code).Add(")");
  line.WriteTo(common::ErrorFd());
  common::ExitProgram(endStatus);
}

}  // namespace

void InstallXErrorHandlers(int status) {
  endStatus = status;
  XSetIOErrorHandler(OnConnectionLost);
  XSetErrorHandler(OnProtocolError);
}

}  // namespace graphics
