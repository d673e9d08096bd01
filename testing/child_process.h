// Starting a child process for a test: the one place where a test process
// forks. StartProcess sets up a child (its standard streams, working
// directory, environment, limits and signals) and starts it; the black-box
// runners (blackbox/launcher.h) and the window tests' Xvfb
// (testing/xvfb.h) start every process through it.
//
// Everything the child needs is made before the fork: between fork and
// exec the child only makes system calls, as a process with threads must.

#ifndef TESTING_CHILD_PROCESS_H_
#define TESTING_CHILD_PROCESS_H_

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace test {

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

}  // namespace test

#endif  // TESTING_CHILD_PROCESS_H_
