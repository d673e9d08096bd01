// SdlScreen: the screen and the keyboard of termite_view as a window,
// built on SDL2. The window, titled "termite_view", shows the 640 x 480
// logical pixels scaled by the largest whole factor that fits the display,
// so that each logical pixel stays a crisp square. Drawing goes to a frame
// in memory; the window shows it when asked, which PictureDue allows about
// 60 times a second, and always before the program waits for a key. Open
// returns once the window system has shown the window (its first expose)
// and the start picture is drawn in it, or after StartWait where a window
// manager never shows it.
//
// Only video drivers that show pixels to a person count as a display;
// SDL's offscreen and dummy drivers mean that there is none, and Open then
// fails with ResultNoDisplay. The Wayland driver is offered to SDL only
// where the Wayland client library can look for a socket, so that a run
// without a display leaves no line of that library on standard error, and
// only to a compositor that offers what the driver needs
// (graphics/wayland_probe.h); one that lacks it counts as no display, with
// what it lacks as the reason. Where the driver draws no window surface
// itself (Wayland), SDL puts a renderer behind it. A reason is never
// empty. Window events are gathered on a time basis
// inside CharWaiting, so that asking for a character costs a clock read.
// Closing the window, Ctrl-C and Ctrl-Break in it end the program at once
// with exit status 255, as a keyboard interrupt does; so do a lost X server
// and a killed window, with a line on standard error (graphics/x11_errors.h).

#ifndef GRAPHICS_SDL_SCREEN_H_
#define GRAPHICS_SDL_SCREEN_H_

#include <SDL.h>

#include <cstdint>
#include <string>

#include "graphics/frame.h"
#include "graphics/screen.h"

namespace graphics {

class SdlScreen final : public Screen, public Keyboard {
 public:
  SdlScreen() = default;
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;
  // Closes the window and SDL when they were opened.
  ~SdlScreen() override;

  void Open(const char* driverPath) override;
  int Result() const override { return result_; }
  std::string Message(int result) const override;
  bool PictureDue() override;
  void Show() override;
  int64_t NowNs() override;
  void WaitUntil(int64_t untilNs) override;

  bool CharWaiting() override;
  uint8_t ReadChar() override;

  // The whole factor by which the logical screen is scaled in the window.
  int scale() const { return scale_; }

 private:
  // Events are gathered at least this often while the program runs (ms).
  static constexpr uint64_t PumpInterval = 8;
  // A new picture is due this long (ms) after the last, about 60 a second.
  static constexpr uint64_t PresentInterval = 16;
  // The longest wait (ms) of Open for the window to be shown, and the
  // longest single sleep of WaitUntil, so that the window's events are
  // taken and an expose is drawn again within it.
  static constexpr uint32_t StartWait = 2000;
  static constexpr uint32_t WaitSlice = 8;

  // Waits until the window system says the window is shown (an expose),
  // at most StartWait ms.
  void AwaitShown();

  // Picks the first video driver that shows pixels to a person.
  bool StartVideo();
  bool OpenWindow();
  // Handles every event that is there.
  void Pump();
  void Handle(const SDL_Event& event);
  // Copies the parts of the frame that changed since the last time to the
  // window, scaled.
  void Present();
  // Draws columns left..right of logical rows first..last (all included)
  // into the window surface.
  void DrawRows(SDL_Surface* surface, int first, int last, int left, int right);

  int result_ = ResultOk;
  std::string reason_;  // SDL's account of why the last Open failed
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  // The palette in the window surface's pixel format.
  uint32_t colours_[16] = {};
  // The frame as the window shows it; Present sends only the parts of the
  // rows that differ from it. showsAll_ is false when the window must be drawn anew.
  Frame shown_;
  bool showsAll_ = false;
  // Set by the window's first expose.
  bool exposed_ = false;
  int scale_ = 1;

  std::string keys_;  // characters waiting to be read
  uint64_t lastPump_ = 0;
  uint64_t lastPresent_ = 0;
};

}  // namespace graphics

#endif  // GRAPHICS_SDL_SCREEN_H_
