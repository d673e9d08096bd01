#include "termite/progress.h"

#include <time.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "common/console.h"
#include "common/failure.h"
#include "common/message_line.h"
#include "common/signals.h"

namespace termite {
namespace {

// "610 M", "2.5 M", "9000" moves per second.
std::string RateText(double movesPerSecond) {
  char text[32];
  if (movesPerSecond >= 1e7) {
    std::snprintf(text, sizeof text, "%.0f M", movesPerSecond / 1e6);
  } else if (movesPerSecond >= 1e5) {
    std::snprintf(text, sizeof text, "%.1f M", movesPerSecond / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.0f", movesPerSecond);
  }
  return text;
}

// "1:52", "1:02:03", "more than 99 h".
std::string TimeText(double seconds) {
  if (seconds >= 100.0 * 3600) return "more than 99 h";
  // Rounds before splitting, so the carry reaches the minutes: 59.6 becomes 60 and shows as
  // "1:00".
  const int64_t whole = static_cast<int64_t>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%" PRId64 ":%02d:%02d", whole / 3600,
                  static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(whole / 60),
                  static_cast<int>(whole % 60));
  }
  return text;
}

// The first delay of the line on a terminal, in seconds.
double firstDelay = 1.0;

// The cleanup of a keyboard interrupt while the line may show: the line
// goes. Runs in the interrupt handler, so only the file layer's write.
void EraseOnInterrupt() { common::MessageLine::EraseInPlace(common::ErrorFd()); }

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

std::string ProgressText(int32_t done, int32_t count, int termites, double seconds) {
  // In 64 bits, because done * 100 overflows int32_t from 21474837 steps on. The division
  // truncates, so 100% shows only when done equals count.
  const int percent = static_cast<int>(int64_t{done} * 100 / count);
  std::string text =
      std::to_string(percent) + "% " + std::to_string(done) + "/" + std::to_string(count) + " steps";
  // Without steps or elapsed time there is no rate, and the divisions below would be by zero.
  if (done <= 0 || seconds <= 0) return text;
  // With 1000 of 5000 steps by 100 termites in 10 s: 100 steps/s, so "10000 moves/s, 0:40 left".
  const double stepsPerSecond = done / seconds;
  text += ", " + RateText(stepsPerSecond * termites) + " moves/s, " +
          TimeText((count - done) / stepsPerSecond) + " left";
  return text;
}

std::string PeriodText(int32_t from, int32_t done) {
  return "the world repeats every " + std::to_string(done - from) + " steps from step " +
         std::to_string(from) + ", finishing early";
}

ProgressLine::ProgressLine(int termites, double firstDelay, std::function<double()> now, int fd)
    : termites_(termites), firstDelay_(firstDelay), now_(std::move(now)), fd_(fd), start_(now_()) {}

void ProgressLine::StepsDone(int32_t done, int32_t count) {
  if (periodFound_) return;
  const double at = now_();
  if (at - start_ < firstDelay_) return;
  // shown_ is needed because shownAt_ means nothing before the first write.
  if (shown_ && at - shownAt_ < ProgressInterval) return;
  Show(ProgressText(done, count, termites_, at - start_), at);
}

void ProgressLine::PeriodFound(int32_t from, int32_t done) {
  // Set before the delay check, so later StepsDone calls stay silent even when this text is not
  // shown.
  periodFound_ = true;
  const double at = now_();
  if (at - start_ < firstDelay_) return;
  Show(PeriodText(from, done), at);
}

void ProgressLine::Finish() {
  // Erases while the cleanup is still registered, so an interrupt before this point still removes
  // the line.
  if (shown_) common::MessageLine::EraseInPlace(fd_);
  shown_ = false;
  common::SetInterruptCleanup(nullptr);
}

void ProgressLine::Show(const std::string& text, double at) {
  common::MessageLine line;
  line.Add(text.c_str()).WriteInPlaceTo(fd_);
  shown_ = true;
  shownAt_ = at;
}

void SetFirstDelayForTesting(double seconds) { firstDelay = seconds; }

std::unique_ptr<ProgressLine> TerminalProgress(int termites) {
  const int fd = common::ErrorFd();
  if (fd < 0 || !common::IsTerminal(fd)) return nullptr;
  const char* off = std::getenv("NO_PROGRESS");
  if (off != nullptr && off[0] != '\0') return nullptr;
  // Registered before the object exists, hence before its first write.
  common::SetInterruptCleanup(EraseOnInterrupt);
  return std::make_unique<ProgressLine>(termites, firstDelay, MonotonicSeconds, fd);
}

}  // namespace termite
