// GoogleTest checks shared by the in-process tests of the strict programs:
// tables of inputs with the output each must write, or the failure each
// must stop with, all run in one scratch directory so that every run also
// shows that it starts from a clean state.

#ifndef COMMON_PROGRAM_TESTING_H_
#define COMMON_PROGRAM_TESTING_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/in_process.h"

namespace common {

// An input and the bytes of "output.txt" that a run over it writes.
struct OutputCase {
  const char* name;
  std::string input;
  std::string output;
};

// An input and the failure number that stops a run over it.
struct FailureCase {
  const char* name;
  std::string input;
  int status;
};

// Each case ends with status 0, writes nothing to the console and leaves
// its output in "output.txt". REQUIRES: dir is the current directory.
inline void ExpectOutputs(const ScratchDir& dir, const std::function<void()>& program,
                          const std::vector<OutputCase>& cases) {
  for (const OutputCase& c : cases) {
    RunOutcome run = RunOnInput(dir, program, c.input);
    EXPECT_EQ(run.result.status, 0) << c.name;
    EXPECT_EQ(run.result.console, "") << c.name;
    EXPECT_EQ(run.output, c.output) << c.name;
  }
}

// Each case stops with its failure number and report and leaves
// "output.txt" as it was. REQUIRES: dir is the current directory.
inline void ExpectFailures(const ScratchDir& dir, const std::function<void()>& program,
                           const std::vector<FailureCase>& cases) {
  for (const FailureCase& c : cases) {
    RunOutcome run = RunOnInput(dir, program, c.input);
    EXPECT_EQ(run.result.status, c.status) << c.name;
    EXPECT_EQ(run.result.console.substr(0, 21),
              "Runtime error " + std::to_string(c.status) + " at ")
        << c.name;
    EXPECT_EQ(run.output, "old") << c.name;
  }
}

// Without "input.txt" the program stops with failure 2 and its report and
// creates no "output.txt".
inline void ExpectMissingInputFails(const std::function<void()>& program) {
  ScratchDir dir;
  ProgramResult result = RunInProcess(program, FailureMode::kStrict);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.console.rfind("Runtime error 002 at ", 0), 0u) << result.console;
  bool exists = true;
  dir.Read("output.txt", &exists);
  EXPECT_FALSE(exists);
}

}  // namespace common

#endif  // COMMON_PROGRAM_TESTING_H_
