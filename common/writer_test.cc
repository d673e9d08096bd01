#include "common/writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/failure.h"
#include "testing/in_process.h"

namespace common {
namespace {

TEST(TextWriter, WritesCrLfAndHoldsTextUntilClose) {
  test::ScratchDir dir;
  StartProgram(FailureMode::Strict);
  TextWriter out;
  out.Create("output.txt");
  out.WriteInteger(-12);
  out.WriteChar(' ');
  out.WriteString("ab");
  out.EndLine();
  EXPECT_EQ(dir.Read("output.txt"), "");  // held back
  out.Close();
  EXPECT_EQ(dir.Read("output.txt"), "-12 ab\r\n");
  EXPECT_EQ(PendingFailure(), 0);
}

TEST(TextWriter, CreateTruncatesAnExistingFile) {
  test::ScratchDir dir;
  dir.Write("output.txt", "old contents");
  StartProgram(FailureMode::Strict);
  TextWriter out;
  out.Create("output.txt");
  out.Close();
  EXPECT_EQ(dir.Read("output.txt"), "");
}

TEST(TextWriter, LargeOutputIsComplete) {
  test::ScratchDir dir;
  StartProgram(FailureMode::Strict);
  TextWriter out;
  out.Create("output.txt");
  std::string expected;
  for (int i = 0; i < 50000; ++i) {
    out.WriteInteger(i);
    out.EndLine();
    expected += std::to_string(i) + "\r\n";
  }
  out.Close();
  EXPECT_EQ(dir.Read("output.txt"), expected);
}

TEST(TextWriter, FullMediumIs101) {
  StartProgram(FailureMode::Strict);
  TextWriter out;
  out.Create("/dev/full");
  ASSERT_EQ(PendingFailure(), 0);
  // These three bytes stay in the buffer, so the device refuses them only when Close flushes.
  out.WriteString("x");
  out.EndLine();
  out.Close();
  EXPECT_EQ(PendingFailure(), FailureDiskFull);
}

TEST(TextWriter, DirectoryIsFiveAndUnopenedCloseIs103) {
  test::ScratchDir dir;
  StartProgram(FailureMode::Lenient);
  TextWriter out;
  out.Create(".");
  EXPECT_EQ(PendingFailure(), FailureAccessDenied);
  out.Close();
  EXPECT_EQ(PendingFailure(), FailureFileNotOpen);
  StartProgram(FailureMode::Strict);
}

TEST(TextWriter, PendingFailureSilencesWrites) {
  test::ScratchDir dir;
  StartProgram(FailureMode::Lenient);
  TextWriter out;
  SetPendingFailure(FailureFileNotFound);
  out.Create("output.txt");  // Create still does its work
  out.WriteInteger(5);
  out.EndLine();
  out.Close();
  bool exists = false;
  EXPECT_EQ(dir.Read("output.txt", &exists), "");
  EXPECT_TRUE(exists);
  StartProgram(FailureMode::Strict);
}

}  // namespace
}  // namespace common
