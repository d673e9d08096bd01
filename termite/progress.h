// The progress line of termite_count: while a long run goes on and standard
// error (common::ErrorFd) is a terminal, one line there says how far the
// run is, rewritten in place a few times a second and erased at the end,
// for example
//   termite_count: 41% 880000000/2147483647 steps, 610 M moves/s, 1:52 left
// The line is a common::MessageLine written in place, so it starts with
// the program's name like every other line on standard error.
// Nothing is written when standard error is not a terminal, or when the
// environment sets NO_PROGRESS (to any non-empty value).

#ifndef TERMITE_PROGRESS_H_
#define TERMITE_PROGRESS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "termite/world.h"

namespace termite {

// The text of the line after the program's name, after done of count
// steps of termites moves each have taken seconds.
// REQUIRES: 0 <= done <= count, count >= 1.
std::string ProgressText(int32_t done, int32_t count, int termites, double seconds);

// The text after the program's name shown once when the world came back
// to the state after step from after step done, so the run finishes early.
std::string PeriodText(int32_t from, int32_t done);

// Keeps the line up to date as a run's RunWatcher. The clock and the
// descriptor are given, so tests can drive it.
class ProgressLine : public RunWatcher {
 public:
  // now: seconds since any fixed moment; fd: the terminal the line goes
  // to. The line first shows firstDelay seconds after construction.
  ProgressLine(int termites, double firstDelay, std::function<double()> now, int fd);

  void StepsDone(int32_t done, int32_t count) override;
  void PeriodFound(int32_t from, int32_t done) override;

  // Erases the line if it was shown, and clears the interrupt cleanup
  // (common/signals.h) that TerminalProgress registered. Call once the run
  // has ended.
  void Finish();

 private:
  // Shows text in place of the line.
  void Show(const std::string& text, double at);

  int termites_;
  double firstDelay_;
  std::function<double()> now_;
  int fd_;
  double start_;
  double shownAt_ = 0;
  bool shown_ = false;
  bool periodFound_ = false;
};

// The seconds between two rewrites of the line.
constexpr double ProgressInterval = 0.25;

// The line on standard error for a run of termites termites, or nullptr
// when standard error is not a terminal or NO_PROGRESS is set. The line
// first shows after one second. It registers its erase as the interrupt
// cleanup (common/signals.h) until Finish: while it may show, a keyboard
// interrupt erases it before the program ends; an interrupt ignored at the
// start of the run stays ignored.
std::unique_ptr<ProgressLine> TerminalProgress(int termites);

// Replaces the one second before the line of TerminalProgress first
// shows, so that tests of whole runs need not wait. Only tests call it.
// REQUIRES: seconds >= 0.
void SetFirstDelayForTesting(double seconds);

}  // namespace termite

#endif  // TERMITE_PROGRESS_H_
