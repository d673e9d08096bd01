// The command-line options every program answers before its run starts:
// --help (or -h, and on Windows also /?, the help option of Windows'
// own commands) prints a short usage and --version the program's name and
// version, both on standard output; the program then ends with status 0
// without opening, creating or changing any file. Every other argument is
// ignored by these, and a program asked for neither runs as it always
// does; a program with options of its own reads them itself and names them
// in its --help text (ProgramOptions).

#ifndef COMMON_OPTIONS_H_
#define COMMON_OPTIONS_H_

#include <string>

#include "common/console.h"

namespace common {

// What the command line asks for.
enum class InfoRequest { None, Help, Version };

// The first of "--help", "-h" and "--version" (and "/?" when system is
// Windows) among argv[1] .. argv[argc-1]; nothing after a "--" counts.
// REQUIRES: argv[1] .. argv[argc-1] are strings.
InfoRequest FindInfoRequest(System system, int argc, const char* const* argv);

// The options of a program beyond --help and --version, for its --help
// text: their forms in the usage line ("[--steps-per-second=N]") and their
// lines in the list of options, each line ended by LF; both "" for none.
struct ProgramOptions {
  const char* usage = "";
  const char* lines = "";
};

// The --help text of program in the words of system: a usage line,
// summary (what the program reads and writes, each line ended by LF), the
// line-end rule, the options (own ones first, /? on Windows) and where the
// manual is. REQUIRES: summary and own.lines are empty or end with LF.
std::string HelpText(System system, const char* program, const char* summary,
                     const ProgramOptions& own = {});

// The --version text of program: "<program> (<package>) <version>" and LF.
std::string VersionText(const char* program);

// Answers --help, -h (and /? on Windows) and --version for the program named by ProgramName
// (common/program_name.h): writes HelpText or VersionText to standard
// output, each line ended as the system ends a text's lines (LF on Linux,
// CR LF on Windows), and ends the process with status 0, also when
// standard output cannot take the text (a note on standard error says
// so). Returns when the command line asks for neither. Call it in main after SetProgramName,
// before StartProgram.
// own names the program's own options in the --help text.
void AnswerInfoOptions(int argc, const char* const* argv, const char* summary,
                       const ProgramOptions& own = {});

}  // namespace common

#endif  // COMMON_OPTIONS_H_
