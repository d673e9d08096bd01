#include "graphics/sdl_screen.h"

#include <strings.h>

#include <algorithm>

#include "common/failure.h"
#include "graphics/sdl_keys.h"

namespace graphics {
namespace {

// The standard 16-colour palette as 0xAARRGGBB.
constexpr uint32_t kPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
    0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// The exit status of a keyboard interrupt.
constexpr int kInterruptStatus = 255;

// SDL's own log lines are dropped: the console belongs to the program.
void DropLog(void*, int, SDL_LogPriority, const char*) {}

// True for video drivers that put pixels in front of a person; SDL's
// offscreen, dummy and evdev (dummy video with raw input) drivers show
// nothing and are what SDL falls back to when no display is there.
bool ShowsPixels(const char* driver) {
  return driver != nullptr && strcasecmp(driver, "offscreen") != 0 &&
         strcasecmp(driver, "dummy") != 0 && strcasecmp(driver, "evdev") != 0;
}

}  // namespace

SdlScreen::~SdlScreen() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_Quit();
}

void SdlScreen::Open(const char* /*driverPath: SDL finds its drivers itself*/) {
  result_ = kResultOk;
  if (window_ != nullptr) return;
  reason_.clear();
  // The program's own handler turns Ctrl-C into exit status 255.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_LogSetOutputFunction(DropLog, nullptr);
  if (!StartVideo()) {
    result_ = kResultNoDisplay;
    return;
  }
  if (!OpenWindow()) {
    result_ = kResultWindowFailed;
    return;
  }
  frame_.Fill(kBlack);
  Present();
  lastPump_ = SDL_GetTicks64();
}

bool SdlScreen::StartVideo() {
  std::string tried;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (!ShowsPixels(driver)) continue;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (ShowsPixels(SDL_GetCurrentVideoDriver())) {
        videoStarted_ = true;
        return true;
      }
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!tried.empty()) tried += "; ";
    tried += SDL_GetError();
  }
  SDL_Quit();
  reason_ = tried.empty() ? "this SDL has no video driver for a screen" : tried;
  return false;
}

bool SdlScreen::OpenWindow() {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
    scale_ = std::max(1, std::min(bounds.w / kScreenWidth, bounds.h / kScreenHeight));
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  window_ = SDL_CreateWindow("termite_view", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale_, kScreenHeight * scale_, SDL_WINDOW_SHOWN);
  if (window_ != nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ != nullptr) {
    SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  }
  if (texture_ == nullptr) {
    reason_ = SDL_GetError();
    return false;
  }
  SDL_StartTextInput();
  return true;
}

std::string SdlScreen::Message(int result) const {
  switch (result) {
    case kResultOk:
      return "No error";
    case kResultNoDisplay:
      return "No graphics display found (SDL: " + reason_ + ")";
    case kResultWindowFailed:
      return "Cannot open the graphics window (SDL: " + reason_ + ")";
    default:
      return "Unknown graphics error";
  }
}

void SdlScreen::SetFillStyle(FillPattern pattern, uint8_t colour) {
  pattern_ = pattern;
  fillColour_ = colour;
}

void SdlScreen::FillRect(int x1, int y1, int x2, int y2) {
  frame_.FillRect(x1, y1, x2, y2, pattern_ == FillPattern::kEmpty ? kBlack : fillColour_);
  changed_ = true;
}

void SdlScreen::DrawText(int x, int y, std::string_view text) {
  frame_.DrawText(x, y, text, kWhite);
  changed_ = true;
}

bool SdlScreen::KeyWaiting() {
  if (!keys_.empty()) return true;
  if (--pollsToClockRead_ > 0) return false;
  pollsToClockRead_ = kPollsPerClockRead;
  const uint64_t now = SDL_GetTicks64();
  if (now - lastPump_ >= kPumpInterval) {
    lastPump_ = now;
    Pump();
    if (changed_ && now - lastPresent_ >= kPresentInterval) Present();
  }
  return !keys_.empty();
}

uint8_t SdlScreen::ReadKey() {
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
      common::ExitProgram(kInterruptStatus);
    case SDL_KEYDOWN:
      if (TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod, &keys_) ==
          KeyMeaning::kInterrupt) {
        common::ExitProgram(kInterruptStatus);
      }
      break;
    case SDL_TEXTINPUT:
      TranslateTextInput(event.text.text, &keys_);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        changed_ = true;
      }
      break;
    default:
      break;
  }
}

void SdlScreen::Present() {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < kScreenWidth; ++x) row[x] = kPalette[frame_.At(x, y)];
    }
    SDL_UnlockTexture(texture_);
  }
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  changed_ = false;
  lastPresent_ = SDL_GetTicks64();
}

}  // namespace graphics
