#include "blackbox/text_match.h"

#include <gtest/gtest.h>

#include <string>

#include "common/line_end_note.h"

namespace blackbox {
namespace {

TEST(TextMatches, LocationAndSourceLineWildcards) {
  const struct {
    const char* expected;
    const char* actual;
    bool matches;
  } cases[] = {
      {"Runtime error 201 at ????:????.\r\n", "Runtime error 201 at 0A1F:00C3.\r\n", true},
      {"Runtime error 201 at ????:????.\r\n", "Runtime error 201 at 0a1f:00C3.\r\n", false},
      {"Runtime error 201 at ????:????.\r\n", "Runtime error 106 at 0A1F:00C3.\r\n", false},
      {"Runtime error 201 at ????:????.\r\n", "Runtime error 201 at 0A1F:00C.\r\n", false},
      {"p: x (failure 201 at a/b.cc:<line>)\n", "p: x (failure 201 at a/b.cc:64)\n", true},
      {"p: x (failure 201 at a/b.cc:<line>)\n", "p: x (failure 201 at a/b.cc:7)\n", true},
      {"p: x (failure 201 at a/b.cc:<line>)\n", "p: x (failure 201 at a/b.cc:)\n", false},
      {"p: x (failure 201 at a/b.cc:<line>)\n", "p: x (failure 201 at a/b.cc:64)", false},
      {"p: input.txt:2: x\n", "p: input.txt:3: x\n", false},
      // Both streams in one file: the report, then the explanation line.
      {"Runtime error 002 at ????:????.\r\np: (failure 2 at c.cc:<line>)\n",
       "Runtime error 002 at 0001:0010.\r\np: (failure 2 at c.cc:16)\n", true},
      {"", "", true},
      {"", "x", false},
      // The rest of a line in another library's words.
      {"Graphics error:<message>\r\n", "Graphics error:No display (x11)\r\n", true},
      {"Graphics error:<message>\r\n", "Graphics error: No display\r\n", false},
      {"Graphics error:<message>\r\n", "Graphics error:\r\n", false},
      {"Graphics error:<message>\r\n", "Graphics error:a\r\nb\r\n", false},
      {"Graphics error:<message>\r\n", "Graphics error:a\r\n", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextMatches(c.expected, c.actual), c.matches) << c.expected << " / " << c.actual;
  }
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
      {"p: input.txt:1: malformed number (failure 106 at a.cc:1); the file starts with a UTF-8 "
       "byte-order mark (EF BB BF); save it without one: sed -i '1s/^\\xEF\\xBB\\xBF//' input.txt\n"
       "p: note: input.txt has no CR LF line ends\n",
       "p: input.txt:1: malformed number (failure 106 at a.cc:1); the file starts with a UTF-8 "
       "byte-order mark (EF BB BF); save it without one: \n"
       "p: note: input.txt has no CR LF line ends\n"},
      // A Windows line keeps its CR LF.
      {"p: input.txt:1: malformed number (failure 106 at a.cc:1); the file starts with a UTF-8 "
       "byte-order mark (EF BB BF); save it without one: in Notepad, Save As\r\n",
       "p: input.txt:1: malformed number (failure 106 at a.cc:1); the file starts with a UTF-8 "
       "byte-order mark (EF BB BF); save it without one: \r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutReasons(c.errors), c.expected) << c.errors;
}

TEST(InCommonWords, ReasonsLeftOutWhereTheTargetWordsThemItsOwnWay) {
  const std::string line = "p: input.txt: cannot open: No such file (failure 2)\n";
  EXPECT_EQ(InCommonWords(*TargetNamed("wine"), line, "input.txt", "p"),
            "p: input.txt: cannot open: (failure 2)\r\n");
  EXPECT_EQ(InCommonWords(*TargetNamed("native"), line, "input.txt", "p"), line);
}

// Under wine the Linux words of the line-end note become Windows'; a note
// already in Windows' words, and every note elsewhere, stays as it is.
TEST(InCommonWords, LineEndNoteInTheTargetsWords) {
  char linuxNote[1024], windowsNote[1024];
  common::FormatLineEndNote(common::System::Linux, "input.txt", "poly_mul", linuxNote,
                            sizeof linuxNote);
  common::FormatLineEndNote(common::System::Windows, "input.txt", "poly_mul", windowsNote,
                            sizeof windowsNote);
  const std::string before = std::string("poly_mul: input.txt:1: x\n") + linuxNote;
  const std::string after = std::string("poly_mul: input.txt:1: x\n") + windowsNote;
  ASSERT_NE(before, after);
  const Target& wine = *TargetNamed("wine");
  const std::string crlf = std::string("poly_mul: input.txt:1: x\r\n") + windowsNote;
  EXPECT_EQ(InCommonWords(wine, before, "input.txt", "poly_mul"), crlf);
  EXPECT_EQ(InCommonWords(wine, crlf, "input.txt", "poly_mul"), crlf);
  EXPECT_EQ(InCommonWords(*TargetNamed("native"), before, "input.txt", "poly_mul"), before);
  // termite_view's line on bad input ends with the same words.
  char linuxMend[1024], windowsMend[1024];
  common::FormatLineEndMend(common::System::Linux, "Termiit.in", "termite_view", linuxMend,
                            sizeof linuxMend);
  common::FormatLineEndMend(common::System::Windows, "Termiit.in", "termite_view", windowsMend,
                            sizeof windowsMend);
  EXPECT_EQ(InCommonWords(wine, std::string("termite_view: Termiit.in:1: y; ") + linuxMend + "\n",
                          "Termiit.in", "termite_view"),
            std::string("termite_view: Termiit.in:1: y; ") + windowsMend + "\r\n");
}

// Under wine the program's message lines end with CR LF, as Windows' text
// lines do; other lines (standard output's own) keep their ends. What a
// program wrote is compared with its own line ends.
TEST(InCommonWords, MessageLinesEndAsTheTargetsTextLines) {
  const Target& wine = *TargetNamed("wine");
  const std::string rows = "Viga sisendandmetes!\r\np: input.txt:2: x\nplain\np: y\n";
  EXPECT_EQ(InCommonWords(wine, rows, "input.txt", "p"),
            "Viga sisendandmetes!\r\np: input.txt:2: x\r\nplain\np: y\r\n");
  EXPECT_EQ(InCommonWords(*TargetNamed("native"), rows, "input.txt", "p"), rows);
  EXPECT_EQ(InCommonWords(*TargetNamed("node"), rows, "input.txt", "p"), rows);
  EXPECT_EQ(InCommonReasons(wine, rows), rows);
  EXPECT_EQ(InCommonReasons(wine, "p: f: cannot open: Gone (failure 2)\r\n"),
            "p: f: cannot open: (failure 2)\r\n");
}

}  // namespace
}  // namespace blackbox
