#include "blackbox/case_table.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace blackbox {
namespace {

TEST(Unescape, Escapes) {
  // The expected "\x1a" "A" is split in two because A is a hexadecimal digit too, and a C++ hex
  // escape takes as many digits as follow it. A repeat count of 0 is valid and drops its text, so
  // x\R0{y}z gives xz.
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
  // Malformed are an unknown letter, \x with one digit instead of two, and \R without a count.
  // What out holds after a refusal is not checked.
  std::string out;
  EXPECT_FALSE(Unescape("\\q", &out));
  EXPECT_FALSE(Unescape("\\x4", &out));
  EXPECT_FALSE(Unescape("\\R{a}", &out));
}

// The repeated text holds every escape but a repeat; a count too large
// for a number or for memory is malformed, not an exception.
TEST(Unescape, Repeats) {
  std::string out;
  ASSERT_TRUE(Unescape("\\R2{\\x7d\\s\\\\R}", &out));
  EXPECT_EQ(out, "} \\R} \\R");
  ASSERT_TRUE(Unescape("\\R000000002{a}", &out));
  EXPECT_EQ(out, "aa");
  for (const char* text : {"\\R99999999999999999999{a}", "\\R1234567890{a}",
                           "\\R999999999{abc}", "\\R2{\\R2{a}}", "\\R2{a", "\\R2a}",
                           "\\R-2{a}"}) {
    EXPECT_FALSE(Unescape(text, &out)) << text;
  }
}

TEST(ParseSetup, WordsSetTheirFields) {
  RunSetup s;
  std::string error;
  ASSERT_TRUE(ParseSetup("input-fifo example nofile=4 memory=64M stack=32K blanks-before=1M "
                         "sigint-ignored sigint=200 feed=400 only=poly_mul write-cut=3 "
                         "stdin-closed stderr-to-stdout stdout-broken-pipe no-output",
                         &s, &error))
      << error;
  EXPECT_EQ(s.input, InputFile::Fifo);
  EXPECT_TRUE(s.example);
  EXPECT_EQ(s.nofile, 4);
  EXPECT_EQ(s.memory, 64ll << 20);
  EXPECT_EQ(s.stack, 32ll << 10);
  EXPECT_EQ(s.blanksBefore, 1ll << 20);
  EXPECT_TRUE(s.sigintIgnored);
  EXPECT_EQ(s.sigintAfter, 200);
  EXPECT_EQ(s.feedAfter, 400);
  EXPECT_EQ(s.only, "poly_mul");
  EXPECT_EQ(s.writeCut, 3);
  EXPECT_TRUE(s.inputClosed);
  EXPECT_EQ(s.errors, ErrorStream::IntoConsole);
  EXPECT_EQ(s.console, ConsoleStream::BrokenPipe);
  EXPECT_EQ(s.output, OutputFile::None);
  // What no word sets stays as a plain run has it.
  EXPECT_EQ(s.readEio, -1);
  EXPECT_EQ(s.fileSizeLimit, -1);
  EXPECT_FALSE(s.cwdDeleted);

  // Argument lists, commas between the arguments; an argument may be empty.
  RunSetup args;
  ASSERT_TRUE(ParseSetup("args=--a=1,,-b also-with=--c", &args, &error)) << error;
  EXPECT_EQ(args.args, (std::vector<std::string>{"--a=1", "", "-b"}));
  EXPECT_EQ(args.alsoWith, std::vector<std::string>{"--c"});
  EXPECT_FALSE(ParseSetup("args=", &args, &error));

  RunSetup empty;
  ASSERT_TRUE(ParseSetup("", &empty, &error));
  EXPECT_EQ(empty.input, InputFile::Bytes);
  EXPECT_EQ(empty.errors, ErrorStream::Memory);
}

// The single words fail on spelling, letter case or value: 64MB has a letter after its suffix, M
// has no digits, and EROFS is a name where a number is needed. The pairs fail as two words of one
// group or as a repeat, even of a word without a value.
TEST(ParseSetup, RefusesUnknownMalformedAndConflictingWords) {
  for (const char* words :
       {"no-inputs", "nofile=", "nofile=x", "memory=64MB", "memory=M", "sigint=-1", "only=",
        "Memory=1K", "file-size-limit=", "stdout-pty", "create-errno=EROFS", "stdin-close",
        "input-dir input-fifo", "nofile=3 nofile=4", "stderr-pty stderr-closed",
        "no-output output-full", "example example"}) {
    RunSetup s;
    std::string error;
    EXPECT_FALSE(ParseSetup(words, &s, &error)) << words;
    // Checks that the message quotes something, not which word it quotes.
    EXPECT_NE(error.find('"'), std::string::npos) << words << ": " << error;
  }
  unsigned long long size = 0;
  ASSERT_TRUE(ParseSize("64M", &size));
  EXPECT_EQ(size, 64ull << 20);
  ASSERT_TRUE(ParseSize("3", &size));
  EXPECT_EQ(size, 3u);
  ASSERT_TRUE(ParseSize("1G", &size));
  EXPECT_EQ(size, 1ull << 30);
}

// What each target lacks decides which rows run there: the words that the
// Windows and qemu runs could not have, and those every target has.
TEST(ParseSetup, WordsDeclareWhatTheyNeedOfTheTarget) {
  const struct {
    const char* words;
    const char* target;
    const char* reason;  // a part of the skip's reason, or "" when the row runs
  } cases[] = {
      {"input-fifo feed=400", "wine", "named pipes"},
      {"output-fifo-reader-gone", "wine", "named pipes"},
      {"stderr-pty", "wine", "pseudo-terminals"},
      {"nofile=4", "wine", "resource limits"},
      {"file-size-limit=1K", "wine", "resource limits"},
      {"read-eio=1", "wine", "LD_PRELOAD"},
      {"create-errno=30", "wine", "LD_PRELOAD"},
      {"no-memory", "wine", "LD_PRELOAD"},
      {"cwd-deleted", "wine", "working directory"},
      {"input-dangling-dir", "wine", "missing directory"},
      {"output-dangling-dir", "wine", "missing directory"},
      {"sigint-ignored stderr-pty", "wine", "pseudo-terminals"},
      {"sigint-ignored", "wine", "SIGINT"},
      {"sigint=200 stderr-to-stdout stdin-closed input-dangling", "wine", ""},
      // The one pair of words that qemu-user cannot run together.
      {"example input-fifo sigint-ignored sigint=200 feed=400", "qemu", "blocking open"},
      {"sigint-ignored stderr-pty sigint=500", "qemu", ""},
      {"input-fifo feed=400", "qemu", ""},
      {"input-fifo sigint-ignored", "native", ""},
      {"cwd-deleted nofile=4 stderr-pty read-eio=1", "native", ""},
      {"sigint=200", "node", ""},
      {"sigint-ignored sigint=500", "node", "SIGINT"},
      {"stderr-closed", "node", "closed standard stream"},
      {"no-display stderr-to-stdout", "node", ""},
      {"stderr-pty no-progress", "node", ""},
      {"input-terminal", "node", "terminal"},
  };
  for (const auto& c : cases) {
    RunSetup s;
    std::string error;
    ASSERT_TRUE(ParseSetup(c.words, &s, &error)) << error;
    const Target* target = TargetNamed(c.target);
    ASSERT_NE(target, nullptr) << c.target;
    const std::string why = WhyNot(*target, s.needs);
    if (*c.reason == '\0') {
      EXPECT_EQ(why, "") << c.words << " on " << c.target;
    } else {
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.words << " on " << c.target << ": " << why;
    }
  }
  EXPECT_EQ(TargetNamed("qemu-user"), nullptr);
}

// Parses text as the table "t.cases" in a fresh directory.
bool ParseText(const std::string& text, CaseTable* table, std::string* error) {
  // An array rather than a pointer to a literal, since mkdtemp overwrites the X's in place.
  char pattern[] = "/tmp/case_tableXXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string path = dir + "/t.cases";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the parser opens it.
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
  // ParseSetup accepts only=c, as it does not know the table's programs; the refusal comes from
  // ParseCaseTable.
  ASSERT_FALSE(ParseText("programs a b\nx | only=c | | 0 | | <any>\n", &other, &error));
  EXPECT_NE(error.find("t.cases:2: case x: only=c"), std::string::npos) << error;
  CaseTable both;
  ASSERT_FALSE(ParseText("program p\ny | stderr-to-stdout | | 0 | | <any> | x\n", &both, &error));
  EXPECT_NE(error.find("t.cases:2: case y: stderr-to-stdout"), std::string::npos) << error;
}

TEST(ParseCaseTable, ARepeatTooLargeIsAnErrorOfItsLine) {
  CaseTable table;
  std::string error;
  ASSERT_FALSE(ParseText("program p\nbig | | \\R99999999999999999999{x} | 0 | | <any>\n", &table,
                         &error));
  EXPECT_NE(error.find("t.cases:2: "), std::string::npos) << error;
}

// A case named like a header word is a case: only a line without "|" is
// a header.
TEST(ParseCaseTable, CasesNamedLikeHeaderWords) {
  CaseTable table;
  std::string error;
  ASSERT_TRUE(ParseText("program p\ninput in.txt\n"
                        "input   | | 1 | 0 | | <any>\n"
                        "output  | | 2 | 0 | | <any>\n"
                        "program | | 3 | 0 | | <any>\n"
                        "programs | | 4 | 0 | | <any>\n",
                        &table, &error))
      << error;
  EXPECT_EQ(table.programs, std::vector<std::string>{"p"});
  EXPECT_EQ(table.inputName, "in.txt");
  EXPECT_EQ(table.outputName, "output.txt");
  ASSERT_EQ(table.cases.size(), 4u);
  EXPECT_EQ(table.cases[0].name, "input");
  EXPECT_EQ(table.cases[1].name, "output");
  EXPECT_EQ(table.cases[2].name, "program");
  EXPECT_EQ(table.cases[3].input, "4");
}

TEST(ParseCaseTable, OptionalErrorsField) {
  CaseTable table;
  std::string error;
  // In these literals \\n is the table's own escape, expanded inside a field, while \n ends a row.
  // The last row closes with a "|", which gives it a seventh field that is empty.
  ASSERT_TRUE(ParseText("programs a b\n"
                        "six | | 1 | 0 | | <any>\n"
                        "seven | only=b | 1\\n | 0 | | <any> | <program>: x\\n\n"
                        "silent | | | 0 | | <any> |\n",
                        &table, &error))
      << error;
  // Fatal on a wrong count, because the checks below index the cases.
  ASSERT_EQ(table.cases.size(), 3u);
  EXPECT_FALSE(table.cases[0].checkErrors);
  EXPECT_TRUE(table.cases[1].checkErrors);
  // The parser expands escapes but leaves <program> in place, so it must be replaced before the
  // text goes to TextMatches.
  EXPECT_EQ(table.cases[1].errors, "<program>: x\n");
  EXPECT_EQ(table.cases[1].input, "1\n");
  // An empty errors field still counts as given: standard error is then expected to be empty,
  // whereas the row without the field leaves it unchecked.
  EXPECT_TRUE(table.cases[2].checkErrors);
  EXPECT_EQ(table.cases[2].errors, "");
}

}  // namespace
}  // namespace blackbox
