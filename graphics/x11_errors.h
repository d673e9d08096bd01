// The ends of termite_view's window when its X connection fails. Xlib's own
// handlers print their message and exit with status 1 when the X server
// goes away, when the program's connection is killed (xdotool windowkill,
// xkill) and on a protocol error; these write one line on standard error
// naming what happened and end the program as closing its window does.

#ifndef GRAPHICS_X11_ERRORS_H_
#define GRAPHICS_X11_ERRORS_H_

namespace graphics {

// Installs handlers for X protocol errors and for a lost X connection, for
// every display that the process opens (SDL's x11 video driver among them).
// Each writes "<program>: " and what happened on standard error as one line
// and ends the program through common::ExitProgram with endStatus, without
// returning to Xlib; a connection lost for want of memory (ENOMEM) ends it
// instead with failure 203 and its report, as any failed allocation does.
// Call before the video driver starts.
void InstallXErrorHandlers(int endStatus);

}  // namespace graphics

#endif  // GRAPHICS_X11_ERRORS_H_
