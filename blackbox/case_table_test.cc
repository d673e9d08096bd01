#include "blackbox/case_table.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace blackbox {
namespace {

TEST(Unescape, Escapes) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"a\\r\\nb", "a\r\nb"}, {"\\t\\s\\|\\\\", "\t |\\"},
               {"\\x1a\\x41", "\x1a" "A"}, {"\\R3{ab\\r}", "ab\rab\rab\r"},
               {"x\\R0{y}z", "xz"}};
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(Unescape(c.text, &out)) << c.text;
    EXPECT_EQ(out, c.expected) << c.text;
  }
  std::string out;
  EXPECT_FALSE(Unescape("\\q", &out));
  EXPECT_FALSE(Unescape("\\x4", &out));
  EXPECT_FALSE(Unescape("\\R{a}", &out));
}

TEST(ConsoleMatches, LocationWildcard) {
  EXPECT_TRUE(ConsoleMatches("Runtime error 201 at ????:????.\r\n",
                             "Runtime error 201 at 0A1F:00C3.\r\n"));
  EXPECT_FALSE(ConsoleMatches("Runtime error 201 at ????:????.\r\n",
                              "Runtime error 201 at 0a1f:00C3.\r\n"));
  EXPECT_FALSE(ConsoleMatches("Runtime error 201 at ????:????.\r\n",
                              "Runtime error 106 at 0A1F:00C3.\r\n"));
  EXPECT_TRUE(ConsoleMatches("", ""));
  EXPECT_FALSE(ConsoleMatches("", "x"));
}

TEST(ErrorsMatch, SourceLineWildcard) {
  const std::string expected = "p: input.txt:2: value out of range (failure 201 at a/b.cc:<line>)\n";
  EXPECT_TRUE(ErrorsMatch(expected, "p: input.txt:2: value out of range (failure 201 at a/b.cc:64)\n"));
  EXPECT_TRUE(ErrorsMatch(expected, "p: input.txt:2: value out of range (failure 201 at a/b.cc:7)\n"));
  EXPECT_FALSE(ErrorsMatch(expected, "p: input.txt:2: value out of range (failure 201 at a/b.cc:)\n"));
  EXPECT_FALSE(ErrorsMatch(expected, "p: input.txt:3: value out of range (failure 201 at a/b.cc:64)\n"));
  EXPECT_FALSE(ErrorsMatch(expected, "p: input.txt:2: value out of range (failure 201 at a/b.cc:64)"));
  EXPECT_TRUE(ErrorsMatch("", ""));
  EXPECT_FALSE(ErrorsMatch("", "p: note\n"));
}

TEST(WithoutReasons, LeavesOutTheSystemsTextOfEachExplanationOnly) {
  const struct {
    const char* errors;
    const char* expected;
  } cases[] = {
      {"p: input.txt: cannot open: No such file or directory (failure 2)\n",
       "p: input.txt: cannot open: (failure 2)\n"},
      {"p: output.txt: cannot write: There is not enough space on the disk (failure 101)\n"
       "p: note: input.txt has no CR LF line ends; convert it\n",
       "p: output.txt: cannot write: (failure 101)\n"
       "p: note: input.txt has no CR LF line ends; convert it\n"},
      {"p: input.txt:3: malformed number \"x\" (failure 106 at a.cc:1)\n",
       "p: input.txt:3: malformed number \"x\" (failure 106 at a.cc:1)\n"},
      {"p: cannot write to standard output: Broken pipe\n",
       "p: cannot write to standard output: Broken pipe\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutReasons(c.errors), c.expected) << c.errors;
}

TEST(SetupWords, KnownWordsAndWellFormedValues) {
  for (const char* word : {"no-input", "input-fifo", "input-zero", "cwd-deleted",
                           "sigint-ignored", "nofile=3", "sigint=200", "read-eio=2",
                           "memory=64M", "stack=32K", "blanks-before=100M", "blanks-after=12",
                           "only=poly_mul", "stdout-broken-pipe", "stderr-broken-pipe",
                           "stderr-pty", "output-fifo-reader-gone", "file-size-limit=0",
                           "file-size-limit=100", "create-errno=30", "no-memory",
                           "stderr-closed", "stderr-full"}) {
    EXPECT_TRUE(IsSetupWord(word)) << word;
  }
  for (const char* word : {"no-inputs", "nofile=", "nofile=x", "memory=64MB", "memory=M",
                           "sigint=-1", "only=", "Memory=1K", "file-size-limit=",
                           "stdout-pty", "create-errno=EROFS"}) {
    EXPECT_FALSE(IsSetupWord(word)) << word;
  }
  unsigned long long size = 0;
  ASSERT_TRUE(ParseSize("64M", &size));
  EXPECT_EQ(size, 64ull << 20);
  ASSERT_TRUE(ParseSize("3", &size));
  EXPECT_EQ(size, 3u);
  ASSERT_TRUE(ParseSize("1G", &size));
  EXPECT_EQ(size, 1ull << 30);
}

// Parses text as the table "t.cases" in a fresh directory.
bool ParseText(const std::string& text, CaseTable* table, std::string* error) {
  char pattern[] = "/tmp/case_tableXXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string path = dir + "/t.cases";
  std::ofstream(path) << text;
  const bool ok = ParseCaseTable(path, table, error);
  std::filesystem::remove_all(dir);
  return ok;
}

TEST(ParseCaseTable, UnknownSetupWordNamesTableRowAndWord) {
  CaseTable table;
  std::string error;
  ASSERT_FALSE(ParseText("program p\n\ngood | no-input | | 2 | | <any>\n"
                         "bad | no-input nofiles=3 | | 0 | | <any>\n",
                         &table, &error));
  EXPECT_NE(error.find("t.cases:4: "), std::string::npos) << error;
  EXPECT_NE(error.find("case bad"), std::string::npos) << error;
  EXPECT_NE(error.find("\"nofiles=3\""), std::string::npos) << error;
  CaseTable other;
  ASSERT_FALSE(ParseText("programs a b\nx | only=c | | 0 | | <any>\n", &other, &error));
  EXPECT_NE(error.find("t.cases:2: case x: only=c"), std::string::npos) << error;
}

TEST(ParseCaseTable, OptionalErrorsField) {
  CaseTable table;
  std::string error;
  ASSERT_TRUE(ParseText("programs a b\n"
                        "six | | 1 | 0 | | <any>\n"
                        "seven | only=b | 1\\n | 0 | | <any> | <program>: x\\n\n"
                        "silent | | | 0 | | <any> |\n",
                        &table, &error))
      << error;
  ASSERT_EQ(table.cases.size(), 3u);
  EXPECT_FALSE(table.cases[0].checkErrors);
  EXPECT_TRUE(table.cases[1].checkErrors);
  EXPECT_EQ(table.cases[1].errors, "<program>: x\n");
  EXPECT_EQ(table.cases[1].input, "1\n");
  EXPECT_TRUE(table.cases[2].checkErrors);
  EXPECT_EQ(table.cases[2].errors, "");
}

}  // namespace
}  // namespace blackbox
