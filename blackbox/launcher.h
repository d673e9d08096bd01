// Starts programs for the black-box runners and reads them to their end:
// the one place where a test process forks. StartProcess sets up a child
// (its standard streams, working directory, environment, limits and
// signals) and starts it; RunProgram runs a program under test in a case's
// folder as the case's set-up words say (blackbox/case_table.h), with the
// helpers that act on it while it runs (its SIGINT, the feeder of its
// input pipe, the reader of its terminal, the kill at the time-out), and
// gives its standard output, standard error and exit status. A start that
// failed on the target's side (blackbox/target.h) is made again there.
//
// Everything the child needs is made before the fork: between fork and
// exec the child only makes system calls, as a process with threads must.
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

namespace blackbox {

// How a child is set up between fork and exec. A descriptor of -1 leaves
// that standard stream closed.
struct ChildSetup {
  std::vector<std::string> command;  // the program's path, then its arguments
  std::string dir;                   // its working directory; "" keeps the caller's
  bool dirDeleted = false;           // dir is removed once the child is in it
  std::vector<std::pair<std::string, std::string>> environment;  // set, over the caller's
  std::vector<std::string> unset;    // left out of the caller's environment
  long long memory = -1;             // address-space limit in bytes; -1 for none
  long long fileSize = -1;           // file size limit in bytes; -1 for none
  long long stack = -1;              // stack size limit in bytes; -1 for none
  bool sigintIgnored = false;        // SIGINT ignored, else at its default
  int input = -1;                    // the descriptors that become 0, 1 and 2
  int console = -1;
  int errors = -1;
  std::vector<int> extra;            // descriptors that become 3, 4, ...
  bool ownGroup = false;             // the child leads a process group of its own
  int deathSignal = SIGKILL;         // what the child gets when its starter ends
};

// Forks and starts setup.command; the child holds descriptors 0 to 2 and
// setup.extra only. Returns the child's process id, or -1 when no process
// could be made. A child that cannot be set up as asked ends with status
// 127 before its program starts.
// REQUIRES: setup.command is not empty; its first word is a path.
pid_t StartProcess(const ChildSetup& setup);

// The words that start program behind runner, a line of words separated
// by spaces (a build's program_runner.txt; "" for none).
std::vector<std::string> CommandOf(const std::string& runner, const std::string& program);

// The path of the program named name on PATH, or "" when there is none.
std::string FindOnPath(const std::string& name);

// The exit status of a wait status: the program's own, or 1000 plus the
// signal that ended it.
int StatusOf(int waitStatus);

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

// text in words that the target's programs and Linux's share: the system's
// reason left out of every explanation line when the target words those
// reasons its own way (InCommonReasons), and Linux's line-end note of
// program on the file input put into the words of the target's programs
// (Windows' under wine), the program's message lines ended as the target's
// text files end lines (CR LF under wine). Text in the target's own words
// stays as it is.
std::string InCommonWords(const Target& target, const std::string& text,
                          const std::string& input, const std::string& program);

// text with the system's reasons left out (WithoutReasons) when the target
// words them its own way; the rest as it is, line ends too, so that a
// program's own output is compared in its own words.
std::string InCommonReasons(const Target& target, const std::string& text);

}  // namespace blackbox

#endif  // BLACKBOX_LAUNCHER_H_
