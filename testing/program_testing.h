// GoogleTest checks shared by the in-process tests of the strict programs:
// tables of inputs with the output each must write, or the failure each
// must stop with, all run in one scratch directory so that every run also
// shows that it starts from a clean state. Every case runs twice, the
// second time read one byte at a time, so that no result may depend on
// where the reader's refills fall.

#ifndef TESTING_PROGRAM_TESTING_H_
#define TESTING_PROGRAM_TESTING_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "testing/in_process.h"

namespace test {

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

// An input and the whole "output.txt" a run over it writes.
struct GoodRun {
  const char* name;
  std::string input;
  std::string output;
};

// Whether report is a whole failure report of number: "Runtime error ",
// the number in three digits, " at ", two groups of four upper-case
// hexadecimal digits joined by ':', then ".", CR and LF.
inline bool IsReport(const std::string& report, int number) {
  const std::string start = ReportStart(number);
  if (report.size() != start.size() + 12 || report.compare(0, start.size(), start) != 0) {
    return false;
  }
  const std::string location = report.substr(start.size(), 9);
  for (size_t i = 0; i < location.size(); ++i) {
    const char c = location[i];
    const bool ok = i == 4 ? c == ':' : (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (!ok) return false;
  }
  return report.compare(start.size() + 9, 3, ".\r\n") == 0;
}

// Runs the stop c at readSize and checks that it ends with its failure
// number as status and its report as the whole of standard output, and
// leaves "output.txt" as it was; returns the report.
// REQUIRES: dir is the current directory.
inline std::string ExpectStop(const ScratchDir& dir, const std::function<void()>& program,
                              const FailureCase& c, size_t readSize) {
  RunOutcome run = RunOnInput(dir, program, c.input, readSize);
  EXPECT_EQ(run.result.status, c.status) << c.name << ", read size " << readSize;
  EXPECT_TRUE(IsReport(run.result.console, c.status))
      << c.name << ", read size " << readSize << ": " << run.result.console;
  EXPECT_EQ(run.output, "old") << c.name << ", read size " << readSize;
  return run.result.console;
}

// Runs good at readSize and checks that it ends with status 0, writes
// nothing to standard output and leaves exactly its output in
// "output.txt". REQUIRES: dir is the current directory.
inline void ExpectGoodRun(const ScratchDir& dir, const std::function<void()>& program,
                          const GoodRun& good, size_t readSize) {
  RunOutcome run = RunOnInput(dir, program, good.input, readSize);
  EXPECT_EQ(run.result.status, 0) << good.name << ", read size " << readSize;
  EXPECT_EQ(run.result.console, "") << good.name << ", read size " << readSize;
  EXPECT_EQ(run.output, good.output) << good.name << ", read size " << readSize;
}

// The runs of one process follow one another (as in the fuzz targets), so
// each must start clean whatever the one before left: at each read size,
// the good runs one after another, then each stop followed by every good
// run again. Every stop (any failure number of 1..255) ends with its exact
// status and report, the same at both read sizes, and leaves "output.txt"
// as it was; every good run writes exactly its output.
// REQUIRES: dir is the current directory; goods is not empty.
inline void ExpectEachRunStartsClean(const ScratchDir& dir, const std::function<void()>& program,
                                     const std::vector<GoodRun>& goods,
                                     const std::vector<FailureCase>& stops) {
  // The report of each stop at the first read size.
  std::vector<std::string> reports(stops.size());
  for (size_t readSize : CaseReadSizes) {
    for (const GoodRun& good : goods) ExpectGoodRun(dir, program, good, readSize);
    for (size_t i = 0; i < stops.size(); ++i) {
      const std::string report = ExpectStop(dir, program, stops[i], readSize);
      if (readSize == CaseReadSizes[0]) {
        reports[i] = report;
      } else {
        EXPECT_EQ(report, reports[i]) << stops[i].name << ", read size " << readSize;
      }
      for (const GoodRun& good : goods) ExpectGoodRun(dir, program, good, readSize);
    }
  }
}

}  // namespace test

#endif  // TESTING_PROGRAM_TESTING_H_
