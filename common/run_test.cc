#include "common/run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/failure.h"
#include "common/reader.h"
#include "common/writer.h"
#include "testing/in_process.h"

namespace common {
namespace {

// The report of failure number at line of this file.
std::string ReportAt(int number, unsigned line) {
  char location[10];
  FormatLocation(SourcePlace(__FILE__, line), location);
  char report[48];
  std::snprintf(report, sizeof report, "Runtime error %03d at %s.\r\n", number, location);
  return report;
}

TEST(Run, StepsInOrderWriteTheOutputAndEndWithoutReport) {
  test::ScratchDir dir;
  dir.Write("input.txt", "7\r\n");
  int32_t value = 0;
  test::ProgramResult result = test::RunInProcess(
      [&] {
        TextReader input;
        OpenInput(input, "input.txt");
        value = input.ReadInteger();
        CloseInput(input);
        TextWriter output;
        CreateOutput(output, "output.txt");
        output.WriteInteger(value * 6);
        output.EndLine();
        FinishOutput(output);
        ExitProgram(0);
      },
      FailureMode::Strict);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console, "");
  EXPECT_EQ(value, 7);
  EXPECT_EQ(dir.Read("output.txt"), "42\r\n");
}

// A step that fails in a strict run, and the failure number it stops with.
struct FailingStep {
  const char* name;
  int status;
  // Takes the failing step on the line it stores in *line.
  std::function<void(unsigned* line)> run;
};

TEST(Run, AFailedStepStopsAtTheCallersPlace) {
  const std::vector<FailingStep> steps = {
      {"open_missing_file", 2,
       [](unsigned* line) {
         TextReader input;
         *line = __LINE__; OpenInput(input, "missing.txt");
       }},
      {"close_input_not_open", 103,
       [](unsigned* line) {
         TextReader input;
         *line = __LINE__; CloseInput(input);
       }},
      {"create_below_a_plain_file", 3,
       [](unsigned* line) {
         TextWriter output;
         *line = __LINE__; CreateOutput(output, "plain/output.txt");
       }},
      // The medium takes nothing when the held text is written out at Close.
      {"finish_on_full_medium", 101,
       [](unsigned* line) {
         TextWriter output;
         CreateOutput(output, "/dev/full");
         output.WriteString("text");
         *line = __LINE__; FinishOutput(output);
       }},
      // A failure of the writes stops the run before Close, at the same place.
      {"finish_after_failed_write", 160,
       [](unsigned* line) {
         TextWriter output;
         CreateOutput(output, "output.txt");
         output.WriteString("text");
         SetPendingFailure(160);
         *line = __LINE__; FinishOutput(output);
       }},
  };
  for (const FailingStep& step : steps) {
    test::ScratchDir dir;
    dir.Write("plain", "");
    unsigned line = 0;
    test::ProgramResult result = test::RunInProcess(
        [&] {
          step.run(&line);
          ExitProgram(0);
        },
        FailureMode::Strict);
    EXPECT_EQ(result.status, step.status) << step.name;
    EXPECT_EQ(result.console, ReportAt(step.status, line)) << step.name;
  }
}

}  // namespace
}  // namespace common
