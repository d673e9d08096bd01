#include "common/failure.h"
#include "graphics/sdl_screen.h"
#include "termite/termite_view.h"

int main() {
  common::StartProgram(common::FailureMode::kLenient);
  graphics::SdlScreen window;
  termite::RunViewer(window, window);
}
