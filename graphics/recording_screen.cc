#include "graphics/recording_screen.h"

#include <stdexcept>

namespace graphics {

void RecordingScreen::Open(const char* driverPath) {
  ++opens_;
  driverPath_ = driverPath;
  result_ = openResult_;
  frame_.Fill(kBlack);
}

std::string RecordingScreen::Message(int result) const {
  return result == kResultOk ? "ok" : message_;
}

void RecordingScreen::SetFillStyle(FillPattern pattern, uint8_t colour) {
  pattern_ = pattern;
  fillColour_ = colour;
}

void RecordingScreen::FillRect(int x1, int y1, int x2, int y2) {
  ++rectangles_;
  const bool empty = pattern_ == FillPattern::kEmpty;
  if (empty && fillColour_ == kBlack) ++emptyFills_;
  frame_.FillRect(x1, y1, x2, y2, empty ? kBlack : fillColour_);
}

void RecordingScreen::DrawText(int x, int y, std::string_view text) {
  texts_.push_back({x, y, std::string(text), poll_});
  frame_.DrawText(x, y, text, kWhite);
}

void ScriptedKeyboard::Press(int poll, std::string keys) {
  presses_.push_back({poll, std::move(keys)});
}

void ScriptedKeyboard::PressWhileWaiting(std::string keys) { whileWaiting_ += keys; }

bool ScriptedKeyboard::KeyWaiting() {
  ++polls_;
  if (screen_ != nullptr) screen_->SetPoll(polls_);
  if (onPoll_) onPoll_(polls_);
  while (!presses_.empty() && presses_.front().poll <= polls_) {
    waiting_ += presses_.front().keys;
    presses_.pop_front();
  }
  return !waiting_.empty();
}

uint8_t ScriptedKeyboard::ReadKey() {
  if (waiting_.empty()) {
    ++waits_;
    if (whileWaiting_.empty()) throw std::runtime_error("waited for a key, and none will come");
    waiting_ += whileWaiting_.substr(0, 1);
    whileWaiting_.erase(0, 1);
  }
  const uint8_t key = static_cast<uint8_t>(waiting_.front());
  waiting_.erase(0, 1);
  read_ += static_cast<char>(key);
  return key;
}

}  // namespace graphics
