// termite_view in the page: the viewer's main routine with the page's
// canvas (graphics/web_screen.h) in place of the SDL2 window.

#include "common/failure.h"
#include "common/options.h"
#include "common/program_name.h"
#include "graphics/web_screen.h"
#include "termite/pace_option.h"
#include "termite/termite_view.h"

// The page hands its pace over as the program's option (--steps-per-second=N).
int main(int argc, char** argv) {
  common::SetProgramName(PROGRAM_NAME);
  const termite::Pace pace = termite::PaceFromCommandLine(argc, argv);
  common::StartProgram(common::FailureMode::Lenient);
  graphics::WebScreen screen;
  termite::RunViewer(screen, screen, pace);
}
