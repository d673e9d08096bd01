// What the window tests of termite_view share, on X11 and on Wayland: the
// worlds they run, the folder each run gets, and the screen the example
// world must leave.

#ifndef BLACKBOX_VIEWER_WINDOW_WORLDS_H_
#define BLACKBOX_VIEWER_WINDOW_WORLDS_H_

#include <string>

#include "graphics/frame.h"

namespace test {

// The example world: one termite on a side of 3, 12 steps.
extern const char ExampleWorld[];

// A world that runs for far longer than any test: 2 * 10^11 moves, minutes
// at a billion moves a second (two termites would reach the limit in
// seconds, and a test of a key that stops the run would pass by the limit).
extern const char* const LongWorld;

// A fresh folder holding "Termiit.in" (none when input is nullptr),
// removed with everything in it when the RunDir goes.
class RunDir {
 public:
  explicit RunDir(const char* input);
  ~RunDir();
  RunDir(const RunDir&) = delete;
  RunDir& operator=(const RunDir&) = delete;

  // The folder's path.
  const std::string& path() const { return path_; }

  // The whole of the folder's file name; *exists says whether it was there.
  std::string Read(const std::string& name, bool* exists = nullptr) const;

 private:
  std::string path_;
};

// The logical screen after the example world's 12 steps: the six cells the
// termite leaves set and the counters 12 and 6 in the box.
graphics::Frame ExampleFinalScreen();

// Checks, as a test's failures, that dir's Termiit.out holds a live count
// above 0, a space and the same recount, then CR LF: what a run of
// LongWorld that q stopped leaves.
void ExpectEqualCountsAfterSteps(const RunDir& dir);

}  // namespace test

#endif  // BLACKBOX_VIEWER_WINDOW_WORLDS_H_
