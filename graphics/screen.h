// The graphics and keyboard service of termite_view, in the program's own
// terms: a pixel screen of 640 x 480 logical pixels in 16 colours that is
// opened with automatic detection of the display, reports the result of its
// last operation with a message text for each result number, and draws
// pixels, filled rectangles and texts in its default 8 x 8 font; and a
// keyboard that can be asked without waiting whether a character is there,
// and read, waiting when none is.
//
// Drawing goes to a frame in memory and is the same for every screen; a
// screen shows the frame when asked to (Show), and says when a new picture
// is due, so that the caller draws only the pictures that will be seen.
//
// The viewer's logic talks only to these two interfaces. The real service
// is a window (graphics/sdl_screen.h); the tests use a recording screen
// and a scripted keyboard (graphics/recording_screen.h).

#ifndef GRAPHICS_SCREEN_H_
#define GRAPHICS_SCREEN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/frame.h"

namespace graphics {

// Result numbers of screen operations.
constexpr int ResultOk = 0;
constexpr int ResultNoDisplay = -2;     // no screen in front of a person
constexpr int ResultWindowFailed = -3;  // a display, but no window on it

// How FillRect fills: the empty pattern fills with the background colour,
// the solid one with the chosen colour.
enum class FillPattern { Empty, Solid };

class Screen {
 public:
  virtual ~Screen() = default;

  // Opens the screen, detecting the display by itself. driverPath names
  // where driver files lie; the viewer hands over a single blank. The
  // outcome is the next Result(). A freshly opened screen is all colour 0,
  // and Open returns once it shows that start picture to the person in
  // front of it (or after a bounded wait for a display that never says).
  virtual void Open(const char* driverPath) = 0;

  // The result number of the last operation: ResultOk on success.
  virtual int Result() const = 0;

  // The service's message text for a result number.
  virtual std::string Message(int result) const = 0;

  // Sets pixel (x, y) to colour; pixels off the screen are ignored.
  // REQUIRES: the screen is open.
  void PutPixel(int x, int y, uint8_t colour) {
    frame_.Set(x, y, colour);
    changed_ = true;
    ++pixelWrites_;
  }

  // Chooses how FillRect fills from now on.
  void SetFillStyle(FillPattern pattern, uint8_t colour);

  // Fills the rectangle with corners (x1, y1) and (x2, y2), both included,
  // in the chosen fill. REQUIRES: the screen is open.
  void FillRect(int x1, int y1, int x2, int y2);

  // Draws text with its top-left corner at (x, y) in the default font and
  // drawing colour; each character is 8 x 8 pixels, its background left as
  // it was. REQUIRES: the screen is open.
  void DrawText(int x, int y, std::string_view text);

  // True when a new picture is due: the window shows at most about 60
  // pictures a second. REQUIRES: the screen is open.
  virtual bool PictureDue() = 0;

  // Shows the frame as it stands. REQUIRES: the screen is open.
  virtual void Show() = 0;

  // The screen's steady clock, in nanoseconds from a start of its own.
  virtual int64_t NowNs() = 0;

  // Waits, without spending the processor, until NowNs() reaches untilNs;
  // returns at once when it has. Meanwhile the screen keeps showing the
  // frame as it stands and takes the window's events, so that a close or
  // an interrupt in it ends the program as ever, and keys typed are kept
  // for the keyboard. REQUIRES: the screen is open.
  virtual void WaitUntil(int64_t untilNs) = 0;

  // The picture drawn so far.
  const Frame& frame() const { return frame_; }
  // Pixel writes so far: one a flip, so 64 bits, as a run without a step
  // limit passes 2^31 within seconds.
  int64_t pixelWrites() const { return pixelWrites_; }

 protected:
  // Told of every rectangle filled and text drawn, after the drawing; the
  // recording screen keeps a log of them.
  virtual void Filled(FillPattern /*pattern*/, uint8_t /*colour*/) {}
  virtual void Drawn(int /*x*/, int /*y*/, std::string_view /*text*/) {}

  Frame frame_;
  // Set by every drawing operation; a window clears it once it shows the
  // frame.
  bool changed_ = true;
  int64_t pixelWrites_ = 0;
  FillPattern pattern_ = FillPattern::Solid;
  uint8_t fillColour_ = White;
};

// The keyboard, in characters: a typed character is one, a key without a
// character (an arrow, a function key) is two, 0 and then its code.
class Keyboard {
 public:
  // QuietPolls of a keyboard that cannot know when a character comes.
  static constexpr int32_t AnyPolls = INT32_MAX;

  virtual ~Keyboard() = default;

  // True when a character is waiting to be read. Never waits.
  virtual bool CharWaiting() = 0;

  // The next character, waiting for one when none is there; the two
  // characters of a key come on two reads.
  virtual uint8_t ReadChar() = 0;

  // A caller that asks CharWaiting once per step of its work may leave
  // out the asks that cannot find a character: how many of the next asks
  // it may leave out. A keyboard that a person types on cannot know and
  // answers AnyPolls: a character typed meanwhile is found by the next
  // ask made, as if it had come just before it.
  virtual int32_t QuietPolls() const { return AnyPolls; }

  // Counts count asks left out as made. REQUIRES: 0 <= count <= QuietPolls().
  virtual void SkipPolls(int32_t /*count*/) {}
};

}  // namespace graphics

#endif  // GRAPHICS_SCREEN_H_
