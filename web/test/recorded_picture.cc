// recorded_picture: runs termite_view on Termiit.in of the current
// directory on the recording screen (graphics/recording_screen.h), a key
// pressed when it waits at the step limit, and writes the last picture it
// showed to standard output: 640 x 480 colour numbers (0 to 15), row by
// row. The page's tests compare the page's canvas with it.

#include <unistd.h>

#include "common/failure.h"
#include "graphics/recording_screen.h"
#include "termite/termite_view.h"
#include "testing/in_process.h"

int main() {
  graphics::RecordingScreen screen;
  graphics::ScriptedKeyboard keyboard(&screen);
  keyboard.PressWhileWaiting(" ");
  graphics::Frame last;
  screen.OnShow([&](const graphics::Frame& frame) { last = frame; });
  test::RunInProcess([&] { termite::RunViewer(screen, keyboard); }, common::FailureMode::Lenient);
  for (int y = 0; y < graphics::ScreenHeight; ++y) {
    if (write(1, last.Row(y), graphics::ScreenWidth) != graphics::ScreenWidth) return 1;
  }
  return 0;
}
