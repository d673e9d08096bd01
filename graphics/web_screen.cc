#include "graphics/web_screen.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "common/failure.h"
#include "common/signals.h"
#include "graphics/frame.h"

namespace graphics {
namespace {

// 1 when the page gave a canvas (screen of web/contract.js).
EM_JS(int, PageHasCanvas, (), {
  var screen = globalThis.sevenPrograms.screen;
  return screen && screen.canvas ? 1 : 0;
});

// Draws the width x height colour numbers at pixels through the palette
// (0xAARRGGBB each) onto the page's canvas.
EM_JS(void, PageDraw, (const uint8_t* pixels, int width, int height, const uint32_t* palette), {
  var screen = globalThis.sevenPrograms.screen;
  var canvas = screen.canvas;
  if (!screen.context) {
    canvas.width = width;
    canvas.height = height;
    screen.context = canvas.getContext('2d');
    screen.image = screen.context.createImageData(width, height);
    screen.words = new Uint32Array(screen.image.data.buffer);
  }
  // The canvas's bytes are R, G, B, A: one little-endian word 0xAABBGGRR.
  var colours = new Uint32Array(16);
  for (var c = 0; c < 16; c++) {
    var argb = HEAPU32[(palette >> 2) + c];
    colours[c] = ((argb & 0xFF000000) | ((argb & 0xFF) << 16) | (argb & 0xFF00) |
                  ((argb >> 16) & 0xFF)) >>> 0;
  }
  var words = screen.words;
  var n = width * height;
  for (var i = 0; i < n; i++) words[i] = colours[HEAPU8[pixels + i]];
  screen.context.putImageData(screen.image, 0, 0);
  // The picture waits to be shown until the browser's next frame.
  if (!screen.showPending) {
    screen.showPending = true;
    screen.drawnAt = performance.now();
    requestAnimationFrame(() => { screen.showPending = false; });
  }
});

// The next key character the page has put in, 256 for none, -1 for an
// interrupt.
EM_JS(int, PageKey, (), {
  var keys = globalThis.sevenPrograms.screen.keys;
  return keys.length > 0 ? keys.shift() : 256;
});

// Tells the page whether the program waits for a key (1) or runs (0):
// the page says so to the person at it.
EM_JS(void, PageWaiting, (int waiting), {
  var screen = globalThis.sevenPrograms.screen;
  if (screen.onWaiting) screen.onWaiting(waiting != 0);
});

// Hands the page's thread back for one turn of its event loop: the page
// takes the events that came and shows a picture that is due. A message
// to itself, which comes back at once, rather than a timer, which browsers
// hold back for 4 ms or more when timers follow each other; but once a
// picture drawn has waited more than a frame's time to be shown (Firefox
// shows none between such messages), the browser's next frame.
EM_ASYNC_JS(void, PageTurn, (), {
  var screen = globalThis.sevenPrograms.screen;
  var late = screen.showPending && performance.now() - screen.drawnAt > 20;
  await new Promise((resolve) => {
    if (late) {
      requestAnimationFrame(() => setTimeout(resolve, 0));
      return;
    }
    var channel = new MessageChannel();
    channel.port1.onmessage = resolve;
    channel.port2.postMessage(0);
  });
});

// Waits until the browser has shown what the canvas holds: its next
// frame, and a turn after it, in which the picture has been painted; at
// most limitMs where the browser shows no frame (a hidden tab).
EM_ASYNC_JS(void, PageAwaitFrame, (int limitMs), {
  await new Promise((resolve) => {
    var timer = setTimeout(resolve, limitMs);
    requestAnimationFrame(() => setTimeout(() => { clearTimeout(timer); resolve(); }, 0));
  });
});

}  // namespace

void WebScreen::Open(const char*) {
  result_ = PageHasCanvas() != 0 ? ResultOk : ResultNoDisplay;
  if (result_ != ResultOk) return;
  frame_.Fill(Black);
  PageDraw(frame_.Row(0), ScreenWidth, ScreenHeight, PaletteArgb);
  changed_ = false;
  PageAwaitFrame(StartWait);
  TakeKeys();
  lastPresent_ = lastPump_ = emscripten_get_now();
}

std::string WebScreen::Message(int result) const {
  switch (result) {
    case ResultOk:
      return "No error";
    case ResultNoDisplay:
      return "No graphics display found (the page has no canvas)";
    default:
      return "Unknown graphics error";
  }
}

bool WebScreen::PictureDue() { return emscripten_get_now() - lastPresent_ >= PresentInterval; }

void WebScreen::Show() {
  if (changed_) {
    PageDraw(frame_.Row(0), ScreenWidth, ScreenHeight, PaletteArgb);
    changed_ = false;
  }
  lastPresent_ = emscripten_get_now();
  // The page draws the picture and takes its events.
  PageTurn();
  lastPump_ = emscripten_get_now();
}

int64_t WebScreen::NowNs() { return static_cast<int64_t>(emscripten_get_now() * 1e6); }

void WebScreen::WaitUntil(int64_t untilNs) {
  for (int64_t now = NowNs(); now < untilNs; now = NowNs()) {
    const double ms = std::min(static_cast<double>(untilNs - now) / 1e6, WaitSlice);
    // A timer: the page has its thread while the program sleeps.
    emscripten_sleep(static_cast<unsigned>(std::ceil(ms)));
    lastPump_ = emscripten_get_now();
    TakeKeys();
    if (changed_) Show();
  }
}

void WebScreen::TakeKeys() {
  for (int key = PageKey(); key != 256; key = PageKey()) {
    if (key < 0) common::ExitProgram(common::InterruptStatus);
    keys_.push_back(static_cast<char>(key));
  }
}

bool WebScreen::CharWaiting() {
  if (!keys_.empty()) return true;
  const double now = emscripten_get_now();
  if (now - lastPump_ >= PumpInterval) {
    PageTurn();
    lastPump_ = emscripten_get_now();
  }
  TakeKeys();
  return !keys_.empty();
}

uint8_t WebScreen::ReadChar() {
  TakeKeys();
  if (keys_.empty()) {
    PageWaiting(1);
    while (keys_.empty()) {
      // The page shows the latest frame while the program waits.
      if (changed_) Show();
      emscripten_sleep(10);
      TakeKeys();
    }
    PageWaiting(0);
  }
  const uint8_t key = static_cast<uint8_t>(keys_.front());
  keys_.erase(0, 1);
  return key;
}

}  // namespace graphics
