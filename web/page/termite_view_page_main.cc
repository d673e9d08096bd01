// termite_view in the page: the viewer's main routine with the page's
// canvas (graphics/web_screen.h) in place of the SDL2 window.

#include "common/failure.h"
#include "common/options.h"
#include "common/program_name.h"
#include "graphics/web_screen.h"
#include "termite/termite_view.h"

int main(int, char**) {
  common::SetProgramName(PROGRAM_NAME);
  common::StartProgram(common::FailureMode::Lenient);
  graphics::WebScreen screen;
  termite::RunViewer(screen, screen);
}
