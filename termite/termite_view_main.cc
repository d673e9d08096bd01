#include "common/failure.h"
#include "common/options.h"
#include "common/program_name.h"
#include "graphics/sdl_screen.h"
#include "termite/pace_option.h"
#include "termite/termite_view.h"

constexpr char ProgramSummary[] =
    "Reads a termite world from Termiit.in in the current directory, animates\n"
    "it in a window until its step limit or the key q, and writes the live\n"
    "count of set cells and a recount to Termiit.out there.\n";

int main(int argc, char** argv) {
  common::SetProgramName(PROGRAM_NAME);
  common::AnswerInfoOptions(argc, argv, ProgramSummary,
                            {termite::PaceUsage, termite::PaceHelpLines});
  const termite::Pace pace = termite::PaceFromCommandLine(argc, argv);
  common::StartProgram(common::FailureMode::Lenient);
  graphics::SdlScreen window;
  termite::RunViewer(window, window, pace);
}
