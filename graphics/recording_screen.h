// A screen and a keyboard for tests of the viewer. The recording screen
// draws into a Frame exactly as the window does and logs every operation;
// the scripted keyboard hands out characters that become waiting at given
// polls, counts polls and waits, and lets a test look at the screen at
// every poll (the viewer polls once per step).

#ifndef GRAPHICS_RECORDING_SCREEN_H_
#define GRAPHICS_RECORDING_SCREEN_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/frame.h"
#include "graphics/screen.h"

namespace graphics {

// One text drawn on the recording screen, with the poll count at that time.
struct DrawnText {
  int x, y;
  std::string text;
  int poll;
};

class RecordingScreen : public Screen {
 public:
  // openResult is what Result() gives after Open; its message is
  // message.
  explicit RecordingScreen(int openResult = kResultOk,
                           std::string message = "no display for the test")
      : openResult_(openResult), message_(std::move(message)) {}

  void Open(const char* driverPath) override;
  int Result() const override { return result_; }
  std::string Message(int result) const override;
  void SetFillStyle(FillPattern pattern, uint8_t colour) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void DrawText(int x, int y, std::string_view text) override;

  // Times Open was called, and the driver path of the last call.
  int opens() const { return opens_; }
  const std::string& driverPath() const { return driverPath_; }
  // Every text drawn, in order.
  const std::vector<DrawnText>& texts() const { return texts_; }
  // Rectangles filled, and how many of them used the empty pattern in 0.
  int rectangles() const { return rectangles_; }
  int emptyFills() const { return emptyFills_; }

  // The poll count stamped on texts; the scripted keyboard sets it.
  void SetPoll(int poll) { poll_ = poll; }

 private:
  int openResult_;
  std::string message_;
  int result_ = kResultOk;
  int opens_ = 0;
  std::string driverPath_;
  FillPattern pattern_ = FillPattern::kSolid;
  uint8_t fillColour_ = kWhite;
  std::vector<DrawnText> texts_;
  int rectangles_ = 0;
  int emptyFills_ = 0;
  int poll_ = 0;
};

class ScriptedKeyboard : public Keyboard {
 public:
  // REQUIRES: screen outlives the keyboard, or is nullptr.
  explicit ScriptedKeyboard(RecordingScreen* screen = nullptr) : screen_(screen) {}

  // Makes the characters of keys waiting from poll number `poll` on
  // (polls count from 1). Presses are kept in the order given.
  void Press(int poll, std::string keys);

  // Characters handed out by ReadKey when it has to wait.
  void PressWhileWaiting(std::string keys);

  // Called at every poll with the poll number, before keys are looked at.
  void OnPoll(std::function<void(int poll)> hook) { onPoll_ = std::move(hook); }

  bool KeyWaiting() override;
  // Waits (counted) when nothing is waiting: hands out the next character
  // given to PressWhileWaiting. Throws std::runtime_error when there is
  // none, so that a test never hangs.
  uint8_t ReadKey() override;

  int polls() const { return polls_; }
  int waits() const { return waits_; }
  // The characters read so far, in order.
  const std::string& read() const { return read_; }

 private:
  struct ScheduledKeys {
    int poll;
    std::string keys;
  };
  RecordingScreen* screen_;
  std::deque<ScheduledKeys> presses_;
  std::string waiting_;
  std::string whileWaiting_;
  std::function<void(int)> onPoll_;
  int polls_ = 0;
  int waits_ = 0;
  std::string read_;
};

}  // namespace graphics

#endif  // GRAPHICS_RECORDING_SCREEN_H_
