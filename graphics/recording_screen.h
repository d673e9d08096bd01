// A screen and a keyboard for tests of the viewer. The recording screen
// draws into a Frame exactly as the window does, logs the rectangles and
// texts drawn, and lets a test look at every picture shown; the scripted
// keyboard hands out characters that become waiting at given polls (a
// caller that polls once per step counts the polls it leaves out as made,
// so a poll number is a step number), and counts polls and waits.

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
  int64_t poll;
};

class RecordingScreen : public Screen {
 public:
  // openResult is what Result() gives after Open; its message is
  // message.
  explicit RecordingScreen(int openResult = ResultOk,
                           std::string message = "no display for the test")
      : openResult_(openResult), message_(std::move(message)) {}

  void Open(const char* driverPath) override;
  int Result() const override { return result_; }
  std::string Message(int result) const override;
  // A picture is due at every ask, or at every n-th one after
  // SetPictureEvery(n).
  bool PictureDue() override;
  void Show() override;
  // A clock of the test's own: it stands still but in WaitUntil, which
  // moves it on to the time waited for.
  int64_t NowNs() override { return now_; }
  void WaitUntil(int64_t untilNs) override;

  // Makes PictureDue true at every n-th ask only. REQUIRES: n >= 1.
  void SetPictureEvery(int n) { pictureEvery_ = n; }
  // Called at every Show with the frame shown.
  void OnShow(std::function<void(const Frame& frame)> hook) { onShow_ = std::move(hook); }

  // Times Open was called, and the driver path of the last call.
  int opens() const { return opens_; }
  const std::string& driverPath() const { return driverPath_; }
  // Every text drawn, in order.
  const std::vector<DrawnText>& texts() const { return texts_; }
  // Rectangles filled, and how many of them used the empty pattern in 0.
  int rectangles() const { return rectangles_; }
  int emptyFills() const { return emptyFills_; }
  // Pictures shown.
  int shows() const { return shows_; }
  // The poll count when Open showed the start picture, -1 before; and
  // the calls of WaitUntil that had to wait.
  int64_t startPicturePoll() const { return startPicturePoll_; }
  int waits() const { return waits_; }

  // The poll count stamped on texts; the scripted keyboard sets it.
  void SetPoll(int64_t poll) { poll_ = poll; }

 protected:
  void Filled(FillPattern pattern, uint8_t colour) override;
  void Drawn(int x, int y, std::string_view text) override;

 private:
  int openResult_;
  std::string message_;
  int result_ = ResultOk;
  int opens_ = 0;
  std::string driverPath_;
  std::vector<DrawnText> texts_;
  int rectangles_ = 0;
  int emptyFills_ = 0;
  int64_t poll_ = 0;
  int pictureEvery_ = 1;
  int pictureAsks_ = 0;
  int shows_ = 0;
  int64_t startPicturePoll_ = -1;
  int64_t now_ = 0;
  int waits_ = 0;
  std::function<void(const Frame&)> onShow_;
};

class ScriptedKeyboard : public Keyboard {
 public:
  // REQUIRES: screen outlives the keyboard, or is nullptr.
  explicit ScriptedKeyboard(RecordingScreen* screen = nullptr) : screen_(screen) {}

  // Makes the characters of keys waiting from poll number `poll` on
  // (polls count from 1). Presses are kept in the order given.
  void Press(int poll, std::string keys);

  // Characters handed out by ReadChar when it has to wait.
  void PressWhileWaiting(std::string keys);

  // Lets a caller leave out at most n - 1 polls in a row, so that it asks
  // at least once every n polls. REQUIRES: n >= 1.
  void PollAtLeastEvery(int n) { pollEvery_ = n; }

  bool CharWaiting() override;
  // Waits (counted) when nothing is waiting: hands out the next character
  // given to PressWhileWaiting. Throws std::runtime_error when there is
  // none, so that a test never hangs.
  uint8_t ReadChar() override;
  // The polls before the next press becomes waiting; 0 while a character
  // is waiting.
  int32_t QuietPolls() const override;
  void SkipPolls(int32_t count) override;

  // Polls so far, the ones left out included.
  int64_t polls() const { return polls_; }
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
  int pollEvery_ = AnyPolls;
  int64_t polls_ = 0;
  int waits_ = 0;
  std::string read_;
};

}  // namespace graphics

#endif  // GRAPHICS_RECORDING_SCREEN_H_
