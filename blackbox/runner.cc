// Runs every case of every table in the case folder against the built
// program: each in a fresh temporary directory holding the input file and
// an output file with known content (case_files.h), started by the
// launcher (launcher.h), checking the output file's bytes, the standard
// output, the exit status and, where the case gives it, the standard
// error. A case whose set-up needs what the target lacks (target.h) is
// skipped with the reason.

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "blackbox/case_files.h"
#include "blackbox/case_table.h"
#include "blackbox/launcher.h"
#include "blackbox/target.h"
#include "blackbox/text_match.h"
#include "common/failure.h"
#include "testing/program_testing.h"
#include "testing/read_file.h"

namespace blackbox {
namespace {

namespace fs = std::filesystem;

// The machine the programs under test run on (TEST_TARGET).
const Target& TheTarget = *TargetNamed(BLACKBOX_TARGET);

std::string Visible(const std::string& s) {
  std::string out;
  for (unsigned char ch : s) {
    if (ch == '\r') out += "\\r";
    else if (ch == '\n') out += "\\n";
    else if (ch < 32 || ch >= 127) {
      char b[8];
      snprintf(b, sizeof b, "\\x%02x", ch);
      out += b;
    } else out += static_cast<char>(ch);
  }
  return out;
}

// text with every "<program>" replaced by program.
std::string WithProgram(std::string text, const std::string& program) {
  static const std::string Mark = "<program>";
  for (size_t at = text.find(Mark); at != std::string::npos; at = text.find(Mark, at)) {
    text.replace(at, Mark.size(), program);
    at += program.size();
  }
  return text;
}

// The folder of a program's bundled example: its input file, and its
// output as expected-<output file name>.
fs::path ExampleDir(const std::string& program) {
  return fs::path(BLACKBOX_CASE_DIR) / ".." / ".." / "examples" / program;
}

// The bytes of the case's input: the input field, or with "example" the
// program's bundled example input; "" when there is no such example.
std::string InputBytes(const Case& c, const std::string& program, const std::string& input) {
  if (!c.setup.example) return c.input;
  return test::ReadFile((ExampleDir(program) / input).string());
}

// The folder of the tree's sources.
fs::path SourceRoot() { return fs::path(BLACKBOX_CASE_DIR) / ".." / ".."; }

// Checks the source place that an explanation line on standard error names,
// "(failure N at FILE:LINE)": FILE:LINE must be a line of a file in the
// tree, and the place that the location of the report of failure N on the
// console stands for.
void ExpectPlaceOfReport(const std::string& console, const std::string& errors) {
  const size_t failure = errors.find("(failure ");
  if (failure == std::string::npos) return;
  const size_t close = errors.find(')', failure);
  const size_t at = errors.find(" at ", failure);
  if (close == std::string::npos || at == std::string::npos || at > close) return;
  const int number = std::atoi(errors.c_str() + failure + std::strlen("(failure "));
  const std::string start = test::ReportStart(number);
  const size_t report = console.find(start);
  ASSERT_NE(report, std::string::npos) << "no report of failure " << number << " in " << console;
  const std::string place = errors.substr(at + 4, close - at - 4);
  const size_t colon = place.rfind(':');
  ASSERT_NE(colon, std::string::npos) << place;
  const std::string file = place.substr(0, colon);
  const unsigned line = static_cast<unsigned>(std::stoul(place.substr(colon + 1)));
  std::ifstream in(SourceRoot() / file);
  ASSERT_TRUE(in.good()) << place << ": no such file in the tree";
  std::string text;
  unsigned lines = 0;
  while (lines < line && std::getline(in, text)) ++lines;
  EXPECT_EQ(lines, line) << place << ": past the end of the file";
  char location[10];
  common::FormatLocation(common::SourcePlace(file.c_str(), line), location);
  EXPECT_EQ(console.substr(report + start.size(), 9), location)
      << place << " is not the place of the report " << console;
}

// The path in the tree of FILE: FILE itself when it names a folder, else
// the one file of that name in a folder of the tree (a program's main
// file, "<program>.cc"); "" when there is none or more than one.
fs::path SourceFile(const std::string& file) {
  if (file.find('/') != std::string::npos) return SourceRoot() / file;
  fs::path found;
  for (const auto& folder : fs::directory_iterator(SourceRoot())) {
    if (!folder.is_directory() || !fs::exists(folder.path() / file)) continue;
    if (!found.empty()) return "";
    found = folder.path() / file;
  }
  return found;
}

// text with every "<location after FILE:TEXT>" replaced by the location of
// the line of FILE (a source file, as SourceFile finds it) that follows
// its first line holding TEXT, and every "<location at FILE:TEXT>" by the
// location of that line itself. A FILE or TEXT that is not there fails
// the case.
std::string WithLocations(std::string text) {
  static const std::string Mark = "<location ";
  for (size_t at = text.find(Mark); at != std::string::npos; at = text.find(Mark, at)) {
    const size_t end = text.find('>', at);
    std::string anchor = text.substr(at + Mark.size(), end - at - Mark.size());
    const bool after = anchor.rfind("after ", 0) == 0;
    const bool on = anchor.rfind("at ", 0) == 0;
    anchor.erase(0, after ? 6 : on ? 3 : 0);
    const size_t colon = anchor.find(':');
    if (end == std::string::npos || colon == std::string::npos || !(after || on)) {
      ADD_FAILURE() << "malformed " << text.substr(at);
      return text;
    }
    const std::string file = anchor.substr(0, colon);
    std::ifstream in(SourceFile(file));
    std::string line;
    unsigned number = 0;
    bool found = false;
    while (!found && std::getline(in, line)) {
      ++number;
      found = line.find(anchor.substr(colon + 1)) != std::string::npos;
    }
    if (!found) {
      ADD_FAILURE() << anchor << ": no such line in the tree";
      return text;
    }
    char location[10];
    common::FormatLocation(common::SourcePlace(file.c_str(), after ? number + 1 : number), location);
    text.replace(at, end + 1 - at, location);
  }
  return text;
}

// Checks the output file against the case's output field.
void ExpectOutput(const Case& c, const std::string& program, const fs::path& output) {
  bool exists = false;
  const std::string written = test::ReadFile(output.string(), &exists);
  if (c.output == "<absent>") {
    EXPECT_FALSE(exists) << "output file exists: \"" << Visible(written) << "\"";
  } else if (c.output == "<unchanged>") {
    EXPECT_TRUE(exists) << "output file was removed";
    EXPECT_EQ(Visible(written), Visible(PreviousContents)) << "output file was changed";
  } else {
    std::string expected = c.output;
    if (c.output == "<example>") {
      const fs::path name = "expected-" + output.filename().string();
      expected = test::ReadFile((ExampleDir(program) / name).string());
    }
    EXPECT_TRUE(exists) << "no output file";
    EXPECT_EQ(Visible(written), Visible(expected)) << "output file";
  }
}

// Runs the case once, the program started with args after its name.
void RunCaseWith(const CaseTable& table, const std::string& program, const Case& c,
                 const std::vector<std::string>& args) {
  const RunSetup& setup = c.setup;
  const std::string binary = std::string(BLACKBOX_BIN_DIR) + "/" + program;
  ASSERT_TRUE(fs::exists(binary + TheTarget.programSuffix)) << binary << " is not built";
  const std::string bytes = InputBytes(c, program, table.inputName);
  if (setup.example) {
    ASSERT_FALSE(bytes.empty()) << "no example input for " << program;
  }
  CaseFolder folder;
  std::string error;
  ASSERT_TRUE(folder.Make(table.inputName, table.outputName, setup, bytes, &error)) << error;
  const CaseFiles& files = folder.files();
  std::vector<std::string> command = test::CommandOf(PROGRAM_RUNNER, binary);
  command.insert(command.end(), args.begin(), args.end());
  Outcome got = RunProgram(TheTarget, command, setup, files);
  EXPECT_EQ(got.status, c.status) << "exit status";
  // The system's reasons are compared in common words (standard error
  // may go to standard output), the line-end note and the message lines'
  // line ends in the target's: the rows' words are put into the target's,
  // what the program wrote stays as it is.
  const std::string console = InCommonWords(
      TheTarget, WithLocations(WithProgram(c.console, program)), table.inputName, program);
  got.console = InCommonReasons(TheTarget, got.console);
  EXPECT_TRUE(TextMatches(console, got.console))
      << "console: expected \"" << Visible(console) << "\", got \"" << Visible(got.console)
      << "\"";
  if (setup.errors == ErrorStream::IntoConsole) ExpectPlaceOfReport(got.console, got.console);
  if (c.checkErrors) {
    const std::string expected = InCommonWords(
        TheTarget, WithLocations(WithProgram(c.errors, program)), table.inputName, program);
    got.errors = InCommonReasons(TheTarget, got.errors);
    EXPECT_TRUE(TextMatches(expected, got.errors))
        << "standard error: expected \"" << Visible(expected) << "\", got \""
        << Visible(got.errors) << "\"";
    ExpectPlaceOfReport(got.console, got.errors);
  }
  const bool outputChecked = setup.output != OutputFile::Directory &&
                             setup.output != OutputFile::Full &&
                             setup.output != OutputFile::FifoReaderGone;
  if (c.output != "<any>" && outputChecked) ExpectOutput(c, program, files.output);
}

// Runs the case with its arguments, and again with also-with's after them.
void RunCase(const CaseTable& table, const std::string& program, const Case& c) {
  const std::string why = WhyNot(TheTarget, c.setup.needs);
  if (!why.empty()) GTEST_SKIP() << why;
  RunCaseWith(table, program, c, c.setup.args);
  if (c.setup.alsoWith.empty() || testing::Test::HasFatalFailure()) return;
  std::vector<std::string> args = c.setup.args;
  args.insert(args.end(), c.setup.alsoWith.begin(), c.setup.alsoWith.end());
  std::string words;
  for (const std::string& arg : args) words += " " + arg;
  SCOPED_TRACE("run with the arguments" + words);
  RunCaseWith(table, program, c, args);
}

class CaseTest : public testing::Test {
 public:
  CaseTest(const CaseTable* table, std::string program, Case c)
      : table_(table), program_(std::move(program)), case_(std::move(c)) {}
  void TestBody() override { RunCase(*table_, program_, case_); }

 private:
  const CaseTable* table_;
  std::string program_;
  Case case_;
};

}  // namespace
}  // namespace blackbox

int main(int argc, char** argv) {
  using namespace blackbox;
  testing::InitGoogleTest(&argc, argv);
  // A program that leaves its input pipe early must not end the runner.
  signal(SIGPIPE, SIG_IGN);
  static std::vector<CaseTable> tables;
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(BLACKBOX_CASE_DIR)) {
    if (entry.path().extension() == ".cases") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  tables.reserve(paths.size());
  for (const auto& path : paths) {
    CaseTable table;
    std::string error;
    if (!ParseCaseTable(path.string(), &table, &error)) {
      fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    tables.push_back(std::move(table));
  }
  // A table of a program that this build leaves out (termite_view without
  // SDL2) lists no cases.
  std::vector<std::string> built;
  std::istringstream names(BLACKBOX_PROGRAMS);
  for (std::string name; names >> name;) built.push_back(name);
  for (const CaseTable& table : tables) {
    const bool several = table.programs.size() > 1;
    for (const std::string& program : table.programs) {
      if (std::find(built.begin(), built.end(), program) == built.end()) continue;
      for (const Case& c : table.cases) {
        if (!c.setup.only.empty() && c.setup.only != program) continue;
        std::string file = std::string(BLACKBOX_CASE_DIR) + "/" + c.table + ".cases";
        std::string name = several ? program + "." + c.name : c.name;
        testing::RegisterTest(c.table.c_str(), name.c_str(), nullptr, nullptr, file.c_str(),
                              c.line, [&table, program, c]() -> testing::Test* {
                                return new CaseTest(&table, program, c);
                              });
      }
    }
  }
  return RUN_ALL_TESTS();
}
