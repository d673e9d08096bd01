// termite_view's own command-line option, --steps-per-second=N: the pace of
// a watched run (termite/pace.h). N is a whole number of decimal digits
// from MinStepsPerSecond to MaxStepsPerSecond; anything else, the option
// without "=N", and the option given twice are usage errors: one line on
// standard error that names the option and the range, and exit status
// UsageStatus, before any file is opened. Other arguments are left alone
// (common/options.h answers --help and --version); after "--" nothing is
// an option.

#ifndef TERMITE_PACE_OPTION_H_
#define TERMITE_PACE_OPTION_H_

#include <cstdint>
#include <string>

#include "termite/pace.h"

namespace termite {

// The option's name, its range, and the exit status of a usage error.
constexpr char StepsPerSecondOption[] = "--steps-per-second";
constexpr int64_t MinStepsPerSecond = 1;
constexpr int64_t MaxStepsPerSecond = 1000000000;
constexpr int UsageStatus = 2;

// The option's forms for the --help text (common::ProgramOptions).
extern const char PaceUsage[];
extern const char PaceHelpLines[];

// Reads the pace from argv[1] .. argv[argc-1] into *pace (none when the
// option is absent). Returns false with *why set to the usage error's
// text (without the program's name) when the option is malformed or
// given twice. REQUIRES: argv[1] .. argv[argc-1] are strings.
bool ReadPaceOption(int argc, const char* const* argv, Pace* pace, std::string* why);

// ReadPaceOption for main: on a usage error writes its line to standard
// error and ends the process with UsageStatus.
Pace PaceFromCommandLine(int argc, const char* const* argv);

}  // namespace termite

#endif  // TERMITE_PACE_OPTION_H_
