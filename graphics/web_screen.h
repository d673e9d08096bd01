// WebScreen: the screen and the keyboard of termite_view in a web page, on
// the page's canvas (globalThis.sevenPrograms.screen of web/contract.js,
// set by the page before the program starts: { canvas, keys }). The canvas
// holds the 640 x 480 logical pixels one cell a pixel; the page shows its
// part in use, scaled by whole device pixels where they fit, else by the
// nearest pixel. The program runs on the page's own thread and
// hands it back for a turn of the page's event loop (with Asyncify)
// whenever it shows a picture, so the page stays responsive and its key
// presses come in. The page puts
// each key's characters into keys, as the window's key translation does
// (graphics/sdl_keys.h); -1 there is Ctrl-C or the page's Stop, which end
// the program at once with exit status 255, as closing the window does.
// Open draws the start picture and returns once the browser has shown it
// (its next frame has passed), or after StartWait where it shows no frame
// (a hidden tab). A paced run sleeps in WaitUntil with the page's timers,
// which hand the thread back to the page for as long as it sleeps.
// While the program waits for a key the page is told (onWaiting(true),
// and onWaiting(false) once a key came), so that it can say so.
// Without a canvas Open fails with ResultNoDisplay.

#ifndef GRAPHICS_WEB_SCREEN_H_
#define GRAPHICS_WEB_SCREEN_H_

#include <cstdint>
#include <string>

#include "graphics/screen.h"

namespace graphics {

class WebScreen final : public Screen, public Keyboard {
 public:
  WebScreen() = default;
  WebScreen(const WebScreen&) = delete;
  WebScreen& operator=(const WebScreen&) = delete;

  void Open(const char* driverPath) override;
  int Result() const override { return result_; }
  std::string Message(int result) const override;
  bool PictureDue() override;
  void Show() override;
  int64_t NowNs() override;
  void WaitUntil(int64_t untilNs) override;
  bool CharWaiting() override;
  uint8_t ReadChar() override;

 private:
  // A new picture is due this long (ms) after the last; the page gets its
  // thread back with each, and at least every PumpInterval while the
  // program asks for characters without showing any.
  static constexpr double PresentInterval = 16;
  static constexpr double PumpInterval = 100;
  // The longest wait (ms) of Open for the browser to show the start
  // picture, and the longest single sleep of WaitUntil.
  static constexpr int StartWait = 2000;
  static constexpr double WaitSlice = 8;

  // Takes the page's key presses; an interrupt ends the program.
  void TakeKeys();

  int result_ = ResultOk;
  double lastPresent_ = 0;
  double lastPump_ = 0;
  std::string keys_;
};

}  // namespace graphics

#endif  // GRAPHICS_WEB_SCREEN_H_
