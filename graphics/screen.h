// The graphics and keyboard service of termite_view, in the program's own
// terms: a pixel screen of 640 x 480 logical pixels in 16 colours that is
// opened with automatic detection of the display, reports the result of its
// last operation with a message text for each result number, and draws
// pixels, filled rectangles and texts in its default 8 x 8 font; and a
// keyboard that can be asked without waiting whether a character is there,
// and read, waiting when none is.
//
// The viewer's logic talks only to these two interfaces. The real service
// is a window (graphics/sdl_screen.h); the tests use a recording screen
// and a scripted keyboard (graphics/recording_screen.h).

#ifndef GRAPHICS_SCREEN_H_
#define GRAPHICS_SCREEN_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace graphics {

// The logical screen: pixels (0, 0) at the top left to (639, 479).
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Colours of the standard 16-colour palette used by the viewer.
constexpr uint8_t kBlack = 0;   // the background colour
constexpr uint8_t kWhite = 15;  // the default drawing colour

// Result numbers of screen operations.
constexpr int kResultOk = 0;
constexpr int kResultNoDisplay = -2;     // no screen in front of a person
constexpr int kResultWindowFailed = -3;  // a display, but no window on it

// How FillRect fills: the empty pattern fills with the background colour,
// the solid one with the chosen colour.
enum class FillPattern { kEmpty, kSolid };

class Screen {
 public:
  virtual ~Screen() = default;

  // Opens the screen, detecting the display by itself. driverPath names
  // where driver files lie; the viewer hands over a single blank. The
  // outcome is the next Result(). A freshly opened screen is all colour 0.
  virtual void Open(const char* driverPath) = 0;

  // The result number of the last operation: kResultOk on success.
  virtual int Result() const = 0;

  // The service's message text for a result number.
  virtual std::string Message(int result) const = 0;

  // Sets pixel (x, y) to colour; pixels off the screen are ignored.
  // REQUIRES: the screen is open.
  virtual void PutPixel(int x, int y, uint8_t colour) = 0;

  // Chooses how FillRect fills from now on.
  virtual void SetFillStyle(FillPattern pattern, uint8_t colour) = 0;

  // Fills the rectangle with corners (x1, y1) and (x2, y2), both included,
  // in the chosen fill. REQUIRES: the screen is open.
  virtual void FillRect(int x1, int y1, int x2, int y2) = 0;

  // Draws text with its top-left corner at (x, y) in the default font and
  // drawing colour; each character is 8 x 8 pixels, its background left as
  // it was. REQUIRES: the screen is open.
  virtual void DrawText(int x, int y, std::string_view text) = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // True when a character is waiting to be read. Never waits.
  virtual bool KeyWaiting() = 0;

  // The next character, waiting for one when none is there. A typed
  // character arrives as itself; a key without a character (an arrow, a
  // function key) arrives as 0 and then its code, on two reads.
  virtual uint8_t ReadKey() = 0;
};

}  // namespace graphics

#endif  // GRAPHICS_SCREEN_H_
