#include "common/line_end_note.h"

#include <gtest/gtest.h>

#include <string>

#include "common/arith.h"
#include "common/failure.h"
#include "common/program_name.h"
#include "common/reader.h"
#include "testing/in_process.h"

namespace common {
namespace {

// The program these runs stand for, named as its main would name it before
// each test (other test files of this binary name other programs).
class LineEndNote : public testing::Test {
 protected:
  void SetUp() override { SetProgramName("call_cost"); }
};

// The note as call_cost writes it for file: on Windows with a command that
// Windows has and the manual beside the .exe, and CR LF.
std::string Note(const std::string& file = "input.txt") {
  if (ThisSystem() == System::Windows) {
    return "call_cost: note: " + file +
           " has no CR LF line ends; convert it with: powershell -Command \"(Get-Content " + file +
           ") | Set-Content -Encoding ascii " + file + "\" (see call_cost.txt)" + test::MessageLineEnd();
  }
  return "call_cost: note: " + file + " has no CR LF line ends; convert it with: unix2dos " + file +
         " (see call_cost(1))" + test::MessageLineEnd();
}

// Reads "input.txt" with ops (I ReadInteger, C ReadChar, S ReadString(9),
// E SeekLineEnd, L SkipLine, R a range failure 201) and ends normally.
void ReadThenEnd(const std::string& ops) {
  TextReader reader;
  reader.Open("input.txt");
  for (char op : ops) {
    switch (op) {
      case 'I': reader.ReadInteger(); break;
      case 'C': reader.ReadChar(); break;
      case 'S': reader.ReadString(9); break;
      case 'E': reader.SeekLineEnd(); break;
      case 'L': reader.SkipLine(); break;
      case 'R': CheckRange(1, 2, 3); break;
    }
  }
  reader.Close();
  ExitProgram(0);
}

TEST_F(LineEndNote, WrittenWhenWhatWasReadHoldsAnLfAndNoCr) {
  // The part read is every character consumed and the one an operation
  // stopped in front of.
  const struct {
    const char* name;
    std::string input;
    const char* ops;
    bool note;
  } cases[] = {
      {"lf_lines", "1 2\n3\n", "IIL", true},
      {"lf_looked_at", "12\n", "I", true},          // the LF ended the token
      {"lf_not_reached", "1 2\n3\n", "I", false},  // stopped at the blank
      {"lf_after_string", "abc\ndef", "S", true},   // ReadString(9) takes the LF
      {"crlf_lines", "1 2\r\n3\r\n", "IIL", false},
      {"cr_later", "1\n2\r\n", "III", false},
      {"cr_only", "1\r2\r", "ILI", false},
      {"no_line_end", "1 2 3", "III", false},
      {"nothing_read", "1\n2\n", "", false},
      {"lf_behind_end_mark", "1\x1a\n", "III", false},
      {"char_read_is_lf", "\n5", "C", true},
      {"char_not_looked_at", "a\n", "C", false},
      {"range_failure_after_lf", "1\n", "IR", true},
  };
  for (const auto& c : cases) {
    for (size_t readSize : {0, 1, 2}) {
      test::ScratchDir dir;
      dir.Write("input.txt", c.input);
      test::ProgramResult r = test::RunInProcessReadingBy(readSize, [&] { ReadThenEnd(c.ops); },
                                              FailureMode::Strict);
      // After a failure stop the note follows the explanation line.
      const bool failed = std::string(c.ops).find('R') != std::string::npos;
      const std::string note = r.errors.substr(failed ? r.errors.find('\n') + 1 : 0);
      EXPECT_EQ(note, c.note ? Note() : "") << c.name << ", read by " << readSize;
      // Nothing else changes: status and standard output are the usual.
      EXPECT_EQ(r.status, failed ? 201 : 0) << c.name;
      if (!failed) {
        EXPECT_EQ(r.console, "") << c.name;
      }
    }
  }
}

TEST_F(LineEndNote, WrittenAtARunErrorAfterTheReport) {
  test::ScratchDir dir;
  dir.Write("input.txt", "1 x\n");
  test::ProgramResult r = test::RunInProcess(
      [] {
        TextReader reader;
        reader.Open("input.txt");
        reader.ReadInteger();
        reader.ReadInteger();
        CheckFailure();
      },
      FailureMode::Strict);
  EXPECT_EQ(r.status, 106);
  EXPECT_EQ(r.console.rfind("Runtime error 106 at ", 0), 0u) << r.console;
  // The explanation line first, then the note.
  const std::string explanation = "call_cost: input.txt:1: malformed number \"x\" (failure 106 at ";
  EXPECT_EQ(r.errors.rfind(explanation, 0), 0u) << r.errors;
  ASSERT_GT(r.errors.size(), Note().size());
  EXPECT_EQ(r.errors.substr(r.errors.size() - Note().size()), Note());
  EXPECT_EQ(r.errors.find('\n'), r.errors.size() - Note().size() - 1) << r.errors;
}

TEST_F(LineEndNote, NeverInLenientModeNorWithoutInput) {
  test::ScratchDir dir;
  dir.Write("input.txt", "1\n2\n");
  EXPECT_EQ(test::RunInProcess([] { ReadThenEnd("IIL"); }, FailureMode::Lenient).errors, "");
  dir.Remove("input.txt");
  test::ProgramResult missing = test::RunInProcess([] { ReadThenEnd("I"); }, FailureMode::Strict);
  EXPECT_EQ(missing.errors, "");
}

TEST_F(LineEndNote, NamesTheFileAsOpened) {
  test::ScratchDir dir;
  dir.Write("Data.in", "7\n");
  test::ProgramResult r = test::RunInProcess(
      [] {
        TextReader reader;
        reader.Open("Data.in");
        reader.ReadInteger();
        reader.Close();
        ExitProgram(0);
      },
      FailureMode::Strict);
  EXPECT_EQ(r.errors, Note("Data.in"));
}

TEST(LineEndNoteText, EachSystemsWordsAndCutToTheBuffer) {
  char text[200];
  FormatLineEndNote(System::Linux, "Termiit.in", "poly_mul", text, sizeof text);
  EXPECT_STREQ(text, "note: Termiit.in has no CR LF line ends; convert it with: unix2dos "
                     "Termiit.in (see poly_mul(1))");
  FormatLineEndNote(System::Windows, "Termiit.in", "poly_mul", text, sizeof text);
  EXPECT_STREQ(text,
               "note: Termiit.in has no CR LF line ends; convert it with: powershell -Command "
               "\"(Get-Content Termiit.in) | Set-Content -Encoding ascii Termiit.in\" (see "
               "poly_mul.txt)");
  char small[12];
  FormatLineEndNote(System::Windows, "input.txt", "poly_mul", small, sizeof small);
  EXPECT_STREQ(small, "note: input");
  FormatLineEndNote(System::Linux, "input.txt", "poly_mul", small, 4);
  EXPECT_STREQ(small, "not");
  // The mend is the note without its "note: ", in each system's words.
  for (System system : {System::Linux, System::Windows}) {
    char mend[200];
    FormatLineEndNote(system, "Termiit.in", "termite_view", text, sizeof text);
    FormatLineEndMend(system, "Termiit.in", "termite_view", mend, sizeof mend);
    EXPECT_EQ(std::string("note: ") + mend, text);
  }
}

}  // namespace
}  // namespace common
