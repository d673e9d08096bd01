#include "graphics/sdl_screen.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/failure.h"
#include "common/signals.h"
#include "graphics/sdl_keys.h"
#include "graphics/wayland_probe.h"
#include "graphics/x11_errors.h"

namespace graphics {
namespace {

// SDL's own log lines are dropped: the console belongs to the program.
void DropLog(void*, int, SDL_LogPriority, const char*) {}

// True for video drivers that put pixels in front of a person; SDL's
// offscreen, dummy and evdev (dummy video with raw input) drivers show
// nothing and are what SDL falls back to when no display is there.
bool ShowsPixels(const char* driver) {
  return driver != nullptr && strcasecmp(driver, "offscreen") != 0 &&
         strcasecmp(driver, "dummy") != 0 && strcasecmp(driver, "evdev") != 0;
}

// False for a video driver that cannot reach a display here and would say
// so on standard error itself: the Wayland client library writes "error:
// XDG_RUNTIME_DIR is invalid or not set in the environment." when it has no
// socket to look for. It finds its socket through WAYLAND_SOCKET, a
// WAYLAND_DISPLAY that is a path, or the folder XDG_RUNTIME_DIR (a path).
bool CanWorkHere(const char* driver) {
  if (strcasecmp(driver, "wayland") != 0) return true;
  const auto isPath = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/';
  };
  return std::getenv("WAYLAND_SOCKET") != nullptr || isPath("WAYLAND_DISPLAY") ||
         isPath("XDG_RUNTIME_DIR");
}

// True for the video drivers that show a window surface themselves
// (X11's shared images, Windows' bitmaps); behind any other (Wayland, the
// console framebuffer) SDL puts a renderer, without which such a driver
// gives a window no surface at all.
bool DrawsWindowSurfaceItself(const char* driver) {
  return driver != nullptr &&
         (strcasecmp(driver, "x11") == 0 || strcasecmp(driver, "windows") == 0);
}

// SDL's account of the last failure, or fallback where SDL gave none.
std::string SdlReason(const std::string& fallback) {
  const char* error = SDL_GetError();
  return error != nullptr && error[0] != '\0' ? error : fallback;
}

}  // namespace

SdlScreen::~SdlScreen() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_Quit();
}

void SdlScreen::Open(const char* /*driverPath: SDL finds its drivers itself*/) {
  result_ = ResultOk;
  if (window_ != nullptr) return;
  reason_.clear();
  // The program's own handler turns Ctrl-C into common::InterruptStatus.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_LogSetOutputFunction(DropLog, nullptr);
  // A lost X server or a killed window ends the program as closing it does.
  InstallXErrorHandlers(common::InterruptStatus);
  if (!StartVideo()) {
    result_ = ResultNoDisplay;
    return;
  }
  if (!OpenWindow()) {
    result_ = ResultWindowFailed;
    return;
  }
  frame_.Fill(Black);
  // Drawn once before the wait, as a window system that shows a window
  // only once it has a picture (Wayland) needs, and again whole after the
  // expose.
  Present();
  AwaitShown();
  if (changed_) Present();
  lastPump_ = SDL_GetTicks64();
}

void SdlScreen::AwaitShown() {
  const uint64_t start = SDL_GetTicks64();
  while (!exposed_) {
    const uint64_t waited = SDL_GetTicks64() - start;
    if (waited >= StartWait) return;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint64_t>(StartWait - waited, 50))) != 0) {
      Handle(event);
    }
  }
}

bool SdlScreen::StartVideo() {
  std::string tried;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (!ShowsPixels(driver)) continue;
    if (!tried.empty()) tried += "; ";
    if (!CanWorkHere(driver)) {
      // Not offered to SDL, which would say just this of it.
      tried += std::string(driver) + " not available";
      continue;
    }
    if (strcasecmp(driver, "wayland") == 0) {
      // A compositor that lacks what the driver needs is named with what
      // it lacks, before the driver can fail on it in its own way.
      const std::string shortcoming = WaylandShortcoming();
      if (!shortcoming.empty()) {
        tried += std::string(driver) + ": " + shortcoming;
        continue;
      }
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (ShowsPixels(SDL_GetCurrentVideoDriver())) {
        videoStarted_ = true;
        return true;
      }
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    tried += SdlReason(std::string(driver) + " did not start");
  }
  SDL_Quit();
  reason_ = tried.empty() ? "this SDL has no video driver for a screen" : tried;
  return false;
}

bool SdlScreen::OpenWindow() {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
    scale_ = std::max(1, std::min(bounds.w / ScreenWidth, bounds.h / ScreenHeight));
  }
  // Where the driver can, the window surface goes straight to the display,
  // not through a renderer that SDL would otherwise put behind it.
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current != nullptr ? current : "the video driver";
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, DrawsWindowSurfaceItself(current) ? "0" : "1");
  SDL_ClearError();
  window_ = SDL_CreateWindow("termite_view", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ScreenWidth * scale_, ScreenHeight * scale_, SDL_WINDOW_SHOWN);
  // The window is drawn through its own surface: the program scales the
  // pixels itself and sends only the rows that changed, which costs far
  // less than redrawing the whole window through a renderer.
  SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (surface == nullptr) {
    reason_ = SdlReason(window_ == nullptr ? "the window was not made"
                                           : driver + " gave the window no surface");
    return false;
  }
  for (int colour = 0; colour < 16; ++colour) {
    const uint32_t argb = PaletteArgb[colour];
    colours_[colour] = SDL_MapRGB(surface->format, static_cast<uint8_t>(argb >> 16),
                                  static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb));
  }
  showsAll_ = false;
  SDL_StartTextInput();
  return true;
}

std::string SdlScreen::Message(int result) const {
  switch (result) {
    case ResultOk:
      return "No error";
    case ResultNoDisplay:
      return "No graphics display found (SDL: " + reason_ + ")";
    case ResultWindowFailed:
      return "Cannot open the graphics window (SDL: " + reason_ + ")";
    default:
      return "Unknown graphics error";
  }
}

bool SdlScreen::PictureDue() { return SDL_GetTicks64() - lastPresent_ >= PresentInterval; }

void SdlScreen::Show() {
  if (changed_) {
    Present();
  } else {
    lastPresent_ = SDL_GetTicks64();
  }
}

int64_t SdlScreen::NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SdlScreen::WaitUntil(int64_t untilNs) {
  for (int64_t now = NowNs(); now < untilNs; now = NowNs()) {
    // Whole milliseconds, rounded up: the wait never ends early.
    const int64_t ms = std::min<int64_t>((untilNs - now + 999999) / 1000000, WaitSlice);
    SDL_Delay(static_cast<uint32_t>(ms));
    Pump();
    lastPump_ = SDL_GetTicks64();
    // A window drawn over meanwhile shows the frame again.
    if (changed_) Present();
  }
}

bool SdlScreen::CharWaiting() {
  if (!keys_.empty()) return true;
  const uint64_t now = SDL_GetTicks64();
  if (now - lastPump_ >= PumpInterval) {
    lastPump_ = now;
    Pump();
  }
  return !keys_.empty();
}

uint8_t SdlScreen::ReadChar() {
  while (keys_.empty()) {
    // The window shows the latest frame while the program waits.
    if (changed_) Present();
    SDL_Event event;
    if (SDL_WaitEvent(&event) != 0) {
      Handle(event);
    } else {
      SDL_Delay(10);
    }
  }
  const uint8_t key = static_cast<uint8_t>(keys_.front());
  keys_.erase(0, 1);
  return key;
}

void SdlScreen::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event);
}

void SdlScreen::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      common::ExitProgram(common::InterruptStatus);
    case SDL_KEYDOWN:
      if (TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod, &keys_) ==
          KeyMeaning::Interrupt) {
        common::ExitProgram(common::InterruptStatus);
      }
      break;
    case SDL_TEXTINPUT:
      TranslateTextInput(event.text.text, &keys_);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The window lost what it showed: draw all of it again.
        changed_ = true;
        showsAll_ = false;
      }
      break;
    default:
      break;
  }
}

void SdlScreen::Present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  // Bands of consecutive changed rows, each sent as one rectangle that
  // spans the columns changed in any of its rows.
  SDL_Rect bands[ScreenHeight];
  int bandCount = 0;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  // The changed columns of row y, left..right; false when none changed.
  auto changed = [this](int y, int* left, int* right) {
    const uint8_t* now = frame_.Row(y);
    const uint8_t* was = shown_.Row(y);
    if (!showsAll_) {
      *left = 0;
      *right = ScreenWidth - 1;
      return true;
    }
    if (std::memcmp(now, was, ScreenWidth) == 0) return false;
    int l = 0;
    while (now[l] == was[l]) ++l;
    int r = ScreenWidth - 1;
    while (now[r] == was[r]) --r;
    *left = l;
    *right = r;
    return true;
  };
  for (int y = 0; y < ScreenHeight;) {
    int left, right;
    if (!changed(y, &left, &right)) {
      ++y;
      continue;
    }
    int last = y;
    for (int l, r; last + 1 < ScreenHeight && changed(last + 1, &l, &r); ++last) {
      left = std::min(left, l);
      right = std::max(right, r);
    }
    DrawRows(surface, y, last, left, right);
    bands[bandCount++] = {left * scale_, y * scale_, (right - left + 1) * scale_,
                          (last - y + 1) * scale_};
    y = last + 1;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (bandCount > 0) SDL_UpdateWindowSurfaceRects(window_, bands, bandCount);
  showsAll_ = true;
  changed_ = false;
  lastPresent_ = SDL_GetTicks64();
}

void SdlScreen::DrawRows(SDL_Surface* surface, int first, int last, int left, int right) {
  const int bytes = surface->format->BytesPerPixel;
  const int width = std::min(surface->w, ScreenWidth * scale_);
  const bool direct = bytes == 4 && width == ScreenWidth * scale_;
  const size_t spanBytes = static_cast<size_t>(right - left + 1) * scale_ * 4;
  for (int y = first; y <= last; ++y) {
    const uint8_t* colours = frame_.Row(y);
    uint8_t* firstCopy = nullptr;
    for (int copy = 0; copy < scale_ && (y * scale_ + copy) < surface->h; ++copy) {
      uint8_t* row = static_cast<uint8_t*>(surface->pixels) + (y * scale_ + copy) * surface->pitch;
      if (direct && firstCopy != nullptr) {
        // The other copies of a logical row repeat the first.
        std::memcpy(row + left * scale_ * 4, firstCopy, spanBytes);
      } else if (direct) {
        uint32_t* out = reinterpret_cast<uint32_t*>(row) + left * scale_;
        firstCopy = reinterpret_cast<uint8_t*>(out);
        for (int x = left; x <= right; ++x) {
          const uint32_t colour = colours_[colours[x]];
          for (int k = 0; k < scale_; ++k) *out++ = colour;
        }
      } else {
        // Other depths, and a surface narrower than the window, are rare:
        // each pixel goes through SDL.
        for (int x = left * scale_; x < std::min(width, (right + 1) * scale_); ++x) {
          SDL_Rect dot = {x, y * scale_ + copy, 1, 1};
          SDL_FillRect(surface, &dot, colours_[colours[x / scale_]]);
        }
      }
    }
    std::copy(colours + left, colours + right + 1, shown_.Row(y) + left);
  }
}

}  // namespace graphics
