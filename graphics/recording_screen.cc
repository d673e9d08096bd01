#include "graphics/recording_screen.h"

#include <algorithm>
#include <stdexcept>

namespace graphics {

void RecordingScreen::Open(const char* driverPath) {
  ++opens_;
  driverPath_ = driverPath;
  result_ = openResult_;
  frame_.Fill(Black);
  // An open screen shows its start picture at once.
  if (result_ == ResultOk) {
    startPicturePoll_ = poll_;
    changed_ = false;
  }
}

std::string RecordingScreen::Message(int result) const {
  return result == ResultOk ? "ok" : message_;
}

// With pictureEvery_ 3, asks 3, 6 and 9 are due.
bool RecordingScreen::PictureDue() { return ++pictureAsks_ % pictureEvery_ == 0; }

void RecordingScreen::Show() {
  ++shows_;
  changed_ = false;
  if (onShow_) onShow_(frame_);
}

void RecordingScreen::WaitUntil(int64_t untilNs) {
  if (untilNs <= now_) return;
  ++waits_;
  now_ = untilNs;
}

void RecordingScreen::Filled(FillPattern pattern, uint8_t colour) {
  ++rectangles_;
  if (pattern == FillPattern::Empty && colour == Black) ++emptyFills_;
}

void RecordingScreen::Drawn(int x, int y, std::string_view text) {
  texts_.push_back({x, y, std::string(text), poll_});
}

void ScriptedKeyboard::Press(int poll, std::string keys) {
  presses_.push_back({poll, std::move(keys)});
}

void ScriptedKeyboard::PressWhileWaiting(std::string keys) { whileWaiting_ += keys; }

bool ScriptedKeyboard::CharWaiting() {
  ++polls_;
  if (screen_ != nullptr) screen_->SetPoll(polls_);
  // Only the front is examined, so a press for poll 5 queued behind one for poll 10 waits until
  // poll 10.
  while (!presses_.empty() && presses_.front().poll <= polls_) {
    waiting_ += presses_.front().keys;
    presses_.pop_front();
  }
  return !waiting_.empty();
}

uint8_t ScriptedKeyboard::ReadChar() {
  if (waiting_.empty()) {
    ++waits_;
    if (whileWaiting_.empty()) throw std::runtime_error("waited for a key, and none will come");
    // One character moves at a time, so each further read from an empty queue counts as another
    // wait.
    waiting_ += whileWaiting_.substr(0, 1);
    whileWaiting_.erase(0, 1);
  }
  const uint8_t key = static_cast<uint8_t>(waiting_.front());
  waiting_.erase(0, 1);
  read_ += static_cast<char>(key);
  return key;
}

int32_t ScriptedKeyboard::QuietPolls() const {
  if (!waiting_.empty()) return 0;
  int64_t quiet = pollEvery_ - 1;
  // The poll numbered presses_.front().poll finds the next press.
  if (!presses_.empty()) {
    // With a press at 10 and no polls made, 10 - 0 - 1 leaves 9; an overdue press gives 0.
    quiet = std::min(quiet, std::max<int64_t>(presses_.front().poll - polls_ - 1, 0));
  }
  return static_cast<int32_t>(quiet);
}

void ScriptedKeyboard::SkipPolls(int32_t count) { polls_ += count; }

}  // namespace graphics
