// GoogleTest checks shared by the in-process tests of the strict programs:
// tables of inputs with the output each must write, or the failure each
// must stop with, all run in one scratch directory so that every run also
// shows that it starts from a clean state. Every case runs twice, the
// second time read one byte at a time, so that no result may depend on
// where the reader's refills fall.

#ifndef COMMON_PROGRAM_TESTING_H_
#define COMMON_PROGRAM_TESTING_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/in_process.h"

namespace common {

// An input and the failure number that stops a run over it.
struct FailureCase {
  const char* name;
  std::string input;
  int status;
};

// The failure report of number, up to its location: "Runtime error ", the
// number in three digits with leading zeros, " at ".
inline std::string ReportStart(int number) {
  char text[24];
  std::snprintf(text, sizeof text, "Runtime error %03d at ", number);
  return text;
}

// The read sizes each case runs with: the normal buffer, and one byte at a
// time so that a refill falls between every two characters.
constexpr size_t CaseReadSizes[] = {0, 1};

// Each case stops with its failure number (any of 1..255) and its report,
// and leaves "output.txt" as it was, with the normal read buffer and when
// read by one byte at a time. REQUIRES: dir is the current directory.
inline void ExpectFailures(const ScratchDir& dir, const std::function<void()>& program,
                           const std::vector<FailureCase>& cases) {
  for (size_t readSize : CaseReadSizes) {
    for (const FailureCase& c : cases) {
      RunOutcome run = RunOnInput(dir, program, c.input, readSize);
      EXPECT_EQ(run.result.status, c.status) << c.name << ", read size " << readSize;
      const std::string start = ReportStart(c.status);
      EXPECT_EQ(run.result.console.substr(0, start.size()), start)
          << c.name << ", read size " << readSize;
      EXPECT_EQ(run.output, "old") << c.name << ", read size " << readSize;
    }
  }
}

}  // namespace common

#endif  // COMMON_PROGRAM_TESTING_H_
