#include "blackbox/case_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/read_file.h"

namespace blackbox {
namespace {

namespace fs = std::filesystem;

TEST(CaseFolder, MakesTheFilesOfTheSetUpAndRemovesThemAfterwards) {
  RunSetup setup;
  std::string error;
  ASSERT_TRUE(ParseSetup("blanks-before=2 cwd-deleted", &setup, &error)) << error;
  fs::path dir;
  {
    CaseFolder folder;
    ASSERT_TRUE(folder.Make("in.txt", "out.txt", setup, "1\r\n", &error)) << error;
    dir = folder.files().dir;
    EXPECT_EQ(test::ReadFile(folder.files().input.string()), "  1\r\n");
    EXPECT_EQ(test::ReadFile(folder.files().output.string()), PreviousContents);
    EXPECT_TRUE(fs::is_directory(dir / "gone"));
    EXPECT_EQ(folder.files().bytes, "1\r\n");
  }
  EXPECT_FALSE(fs::exists(dir));
}

// A step of the set-up that fails says so, and the folder goes all the
// same: the case stops before its program starts and leaves nothing.
TEST(CaseFolder, AFailedStepIsReportedAndLeavesNoFolder) {
  const struct {
    const char* words;
    const char* input;
    const char* output;
    const char* says;
  } cases[] = {
      {"input-fifo", "missing/in.txt", "out.txt", "input file"},
      {"input-link-chain=0", "in.txt", "out.txt", "input file"},
      {"", "missing/in.txt", "out.txt", "input file"},
      {"output-fifo-reader-gone", "in.txt", "missing/out.txt", "output file"},
      {"", "in.txt", "missing/out.txt", "output file"},
  };
  for (const auto& c : cases) {
    RunSetup setup;
    std::string error;
    ASSERT_TRUE(ParseSetup(c.words, &setup, &error)) << error;
    fs::path dir;
    {
      CaseFolder folder;
      EXPECT_FALSE(folder.Make(c.input, c.output, setup, "x", &error)) << c.words;
      EXPECT_NE(error.find(c.says), std::string::npos) << c.words << ": " << error;
      dir = folder.files().dir;
      ASSERT_FALSE(dir.empty());
    }
    EXPECT_FALSE(fs::exists(dir)) << c.words;
  }
}

}  // namespace
}  // namespace blackbox
