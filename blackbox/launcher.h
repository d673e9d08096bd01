// Runs programs under test for the black-box runners and reads them to
// their end. RunProgram (on test::StartProcess, testing/child_process.h,
// the one place where a test process forks) runs a program under test in a case's
// folder as the case's set-up words say (blackbox/case_table.h), with the
// helpers that act on it while it runs (its SIGINT, the feeder of its
// input pipe, the reader of its terminal, the kill at the time-out), and
// gives its standard output, standard error and exit status. A start that
// failed on the target's side (blackbox/target.h) is made again there.
//
// Every child ends when the thread that started it ends, however that
// ends, so that no program outlives its test.

#ifndef BLACKBOX_LAUNCHER_H_
#define BLACKBOX_LAUNCHER_H_

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "blackbox/case_table.h"
#include "blackbox/target.h"
#include "testing/child_process.h"

namespace blackbox {

// What a run of a program under test ended with.
struct Outcome {
  int status = -1;       // exit status, 1000 + the signal, -1 when not started
  std::string console;   // standard output
  std::string errors;    // standard error, or what reached its terminal
};

// The files of a case's run, in its own folder.
struct CaseFiles {
  std::filesystem::path dir;     // the run's folder, the program's working directory
  std::filesystem::path input;   // the input file (named by the table)
  std::filesystem::path output;  // the output file
  std::string bytes;             // the input's bytes, which feed= writes into its pipe
};

// What an output file holds before the program runs.
extern const char PreviousContents[];

// Runs the program that command starts (the target's runner words, then
// the program) in files.dir as setup says, and reads it to its end. A
// start that failed on the target's side (target.failedStartLine, or
// status 1 with nothing said while standard output was the pipe read
// here, where a program's own failure stop would have shown its report)
// is made again, up to target.startRetries times: nothing of the case
// has run then. The SIGINT of sigint= comes target.startMs later than
// the set-up says, for the target's own start.
// REQUIRES: the files of the set-up exist in files.dir (case_files.h).
Outcome RunProgram(const Target& target, const std::vector<std::string>& command,
                   const RunSetup& setup, const CaseFiles& files);

}  // namespace blackbox

#endif  // BLACKBOX_LAUNCHER_H_
