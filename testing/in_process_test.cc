#include "testing/in_process.h"

#include <gtest/gtest.h>

#include <string>

#include "common/failure.h"
#include "common/reader.h"
#include "common/writer.h"
#include "testing/program_testing.h"
#include "testing/read_file.h"

namespace test {
namespace {

// A small strict program: reads one number n from "input.txt"; stops with
// failure n when n is not 0, otherwise writes "done" to "output.txt".
void StopWithNumberRead() {
  common::TextReader input;
  input.Open("input.txt");
  const int32_t n = input.ReadInteger();
  input.Close();
  common::CheckFailure();
  if (n != 0) common::RunError(n);
  common::TextWriter output;
  output.Create("output.txt");
  output.WriteString("done");
  output.EndLine();
  output.Close();
  common::CheckFailure();
  common::ExitProgram(0);
}

TEST(ProgramTesting, FailureNumbersOfEveryWidth) {
  ScratchDir dir;
  ExpectEachRunStartsClean(dir, StopWithNumberRead, {{"zero", "0\r\n", "done\r\n"}},
                           {{"one digit", "2", 2}, {"two digits", "\r\n 42\r\n", 42},
                            {"three digits", "203", 203}, {"malformed", "1x", 106}});
  EXPECT_EQ(ReportStart(7), "Runtime error 007 at ");
}

TEST(ProgramTesting, WholeReportsOnly) {
  EXPECT_TRUE(IsReport("Runtime error 008 at 09AF:0012.\r\n", 8));
  // Another number, lower-case digits, another separator, a lone LF, text
  // after the line end, a short group.
  for (const char* report :
       {"Runtime error 007 at 09AF:0012.\r\n", "Runtime error 008 at 09af:0012.\r\n",
        "Runtime error 008 at 09AF-0012.\r\n", "Runtime error 008 at 09AF:0012.\n",
        "Runtime error 008 at 09AF:0012.\r\nx", "Runtime error 008 at 09AF:012.\r\n"}) {
    EXPECT_FALSE(IsReport(report, 8)) << report;
  }
}

TEST(RunInProcess, StatusConsoleAndErrorsOfTheRun) {
  ScratchDir dir;
  RunOutcome run = RunOnInput(dir, StopWithNumberRead, "5\n", 1);
  EXPECT_EQ(run.result.status, 5);
  EXPECT_EQ(run.result.console.rfind("Runtime error 005 at ", 0), 0u) << run.result.console;
  EXPECT_NE(run.result.errors.find("note: input.txt has no CR LF"), std::string::npos);
  EXPECT_TRUE(run.outputExists);
  EXPECT_EQ(run.output, "old");
  // The next run starts clean and reads with the normal buffer.
  RunOutcome next = RunOnInput(dir, StopWithNumberRead, "0\r\n");
  EXPECT_EQ(next.result.status, 0);
  EXPECT_EQ(next.result.errors, "");
  EXPECT_EQ(next.output, "done\r\n");
}

TEST(ReadFile, BytesAndWhetherTheFileExists) {
  ScratchDir dir;
  dir.Write("bytes", std::string("a\0\r\n\x1a", 5));
  bool exists = false;
  EXPECT_EQ(ReadFile(dir.path() + "/bytes", &exists), std::string("a\0\r\n\x1a", 5));
  EXPECT_TRUE(exists);
  EXPECT_EQ(ReadFile(dir.path() + "/none", &exists), "");
  EXPECT_FALSE(exists);
  EXPECT_EQ(dir.Read("bytes").size(), 5u);
}

}  // namespace
}  // namespace test
