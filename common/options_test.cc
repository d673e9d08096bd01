#include "common/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/console.h"

namespace common {
namespace {

InfoRequest Find(std::vector<const char*> args, System system = System::Linux) {
  args.insert(args.begin(), "program");
  return FindInfoRequest(system, static_cast<int>(args.size()), args.data());
}

TEST(FindInfoRequest, FirstInformationOptionWinsAndOthersAreIgnored) {
  struct Row {
    std::vector<const char*> args;
    InfoRequest expected;
  };
  const Row rows[] = {
      {{}, InfoRequest::None},
      {{"--help"}, InfoRequest::Help},
      {{"-h"}, InfoRequest::Help},
      {{"--version"}, InfoRequest::Version},
      {{"input.txt", "-x", "--help"}, InfoRequest::Help},
      {{"--version", "--help"}, InfoRequest::Version},
      {{"-h", "--version"}, InfoRequest::Help},
      // Near misses are ordinary arguments, and so ignored.
      {{"-help", "--Help", "-H", "--vers", "-v", "-V", "help", "--help=x"}, InfoRequest::None},
      // After "--" nothing is an option.
      {{"--", "--help"}, InfoRequest::None},
      {{"--version", "--", "--help"}, InfoRequest::Version},
  };
  for (const Row& row : rows) {
    std::string line;
    for (const char* a : row.args) line += std::string(" ") + a;
    EXPECT_EQ(Find(row.args), row.expected) << "arguments:" << line;
    EXPECT_EQ(Find(row.args, System::Windows), row.expected) << "Windows, arguments:" << line;
  }
}

// "/?" is Windows' help option; on Linux it is an ordinary argument (a
// path), and so ignored. Other slash forms are ignored everywhere.
TEST(FindInfoRequest, SlashQuestionMarkIsHelpOnWindowsAlone) {
  EXPECT_EQ(Find({"/?"}, System::Windows), InfoRequest::Help);
  EXPECT_EQ(Find({"x", "/?", "--version"}, System::Windows), InfoRequest::Help);
  EXPECT_EQ(Find({"--", "/?"}, System::Windows), InfoRequest::None);
  EXPECT_EQ(Find({"/h", "/help", "/V", "-?", "/??"}, System::Windows), InfoRequest::None);
  EXPECT_EQ(Find({"/?"}, System::Linux), InfoRequest::None);
}

TEST(HelpText, NamesProgramOptionsLineEndsAndManualPage) {
  const std::string text =
      HelpText(System::Linux, "box_pack", "Reads input.txt, writes output.txt.\n");
  EXPECT_EQ(text.rfind("Usage: box_pack [-h | --help | --version]\nReads input.txt, writes output.txt.\n", 0),
            0u)
      << text;
  EXPECT_NE(text.find("CR LF"), std::string::npos);
  EXPECT_NE(text.find("--version"), std::string::npos);
  EXPECT_NE(text.find(ManualReference("box_pack") + "\n"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find("/?"), std::string::npos);
}

TEST(HelpText, WindowsNamesSlashQuestionMark) {
  const std::string text =
      HelpText(System::Windows, "box_pack", "Reads input.txt, writes output.txt.\n");
  EXPECT_EQ(text.rfind("Usage: box_pack [/? | -h | --help | --version]\n", 0), 0u) << text;
  EXPECT_NE(text.find("  /?, -h, --help  show this help and exit\n"), std::string::npos) << text;
}

TEST(VersionText, ProgramPackageAndVersion) {
  EXPECT_EQ(VersionText("poly_mul"), "poly_mul (" PACKAGE_NAME ") " PACKAGE_VERSION "\n");
}

}  // namespace
}  // namespace common
