#include "common/explanation.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <string>

#include "common/arith.h"
#include "common/failure.h"
#include "common/program_name.h"
#include "common/reader.h"
#include "common/run.h"
#include "common/writer.h"
#include "testing/in_process.h"

namespace common {
namespace {

// The program these runs stand for, named as its main would name it before
// each test (other test files of this binary name other programs).
class Explanation : public testing::Test {
 protected:
  void SetUp() override { SetProgramName("box_pack"); }
};

// Opens "input.txt", reads ops from it (I ReadInteger, N a number read
// into 16 bits, C ReadChar, L SkipLine), makes the failure test, and stops
// with RunError(stop) when stop is not 0; ends normally otherwise.
void ReadThen(const char* ops, int stop = 0) {
  TextReader input;
  OpenInput(input, "input.txt");
  for (const char* op = ops; *op != '\0'; ++op) {
    switch (*op) {
      case 'I': input.ReadInteger(); break;
      case 'N': Narrow16(input.ReadInteger()); break;
      case 'C': input.ReadChar(); break;
      case 'L': input.SkipLine(); break;
    }
  }
  CheckFailure();
  if (stop != 0) RunError(stop);
  CloseInput(input);
  ExitProgram(0);
}

// Writes "done" to "output.txt" and ends.
void WriteOutput() {
  TextWriter output;
  CreateOutput(output, "output.txt");
  output.WriteString("done");
  FinishOutput(output);
  ExitProgram(0);
}

// The failure stop after SetFileFailure with err at op on name.
void FileFault(int err, FileOperation op, const char* name) {
  SetFileFailure(FailureFromSystemError(err, op), name, op, err);
  CheckFailure();
  ExitProgram(0);
}

// The report's location, "XXXX:XXXX", of a failure report.
std::string ReportLocation(const std::string& console) {
  const size_t at = console.find(" at ");
  return at == std::string::npos ? "" : console.substr(at + 4, 9);
}

// The place "FILE:LINE" of an explanation "... (failure N at FILE:LINE)\n".
std::string ExplainedPlace(const std::string& errors) {
  // The words may hold " at " too ("split at midnight").
  const size_t at = errors.find(" at ", errors.find("(failure "));
  const size_t close = errors.rfind(")\n");
  if (at == std::string::npos || close == std::string::npos || close < at) return "";
  return errors.substr(at + 4, close - at - 4);
}

// The report location that FILE:LINE stands for.
std::string LocationOf(const std::string& place) {
  const size_t colon = place.rfind(':');
  const std::string file = place.substr(0, colon);
  SourcePlace where(file.c_str(), static_cast<unsigned>(std::stoul(place.substr(colon + 1))));
  char location[10];
  FormatLocation(where, location);
  return location;
}

struct ExplanationCase {
  const char* name;
  std::string input;  // the bytes of "input.txt"; "-" for no such file
  std::function<void()> program;
  int status;
  // The explanation up to " at FILE:LINE)" or, for a file failure, the
  // whole line without its LF.
  std::string expected;
  bool placed;  // whether the line ends in a source place
};

TEST_F(Explanation, EveryFailureNumberInUse) {
  const std::string tooLong(40, '9');
  const ExplanationCase cases[] = {
      // File failures: the file, the operation, the system's reason.
      {"missing_input", "-", [] { ReadThen(""); }, 2,
       "box_pack: input.txt: cannot open: No such file or directory (failure 2)", false},
      {"missing_directory", "-",
       [] {
         TextReader input;
         OpenInput(input, "missing/input.txt");
       },
       3, "box_pack: missing/input.txt: cannot open: No such file or directory (failure 3)",
       false},
      {"input_is_directory", "-",
       [] {
         TextReader input;
         OpenInput(input, ".");
       },
       5, "box_pack: .: cannot open: Is a directory (failure 5)", false},
      {"output_is_directory", "",
       [] {
         mkdir("out", 0755);
         TextWriter output;
         CreateOutput(output, "out");
       },
       5, "box_pack: out: cannot create: Is a directory (failure 5)", false},
      {"medium_full", "",
       [] {
         TextWriter output;
         CreateOutput(output, "/dev/full");
         output.WriteString("x");
         FinishOutput(output);
       },
       101, "box_pack: /dev/full: cannot write: No space left on device (failure 101)", false},
      {"access_denied", "", [] { FileFault(EACCES, FileOperation::Create, "output.txt"); }, 5,
       "box_pack: output.txt: cannot create: Permission denied (failure 5)", false},
      {"read_only_medium", "", [] { FileFault(EROFS, FileOperation::Create, "output.txt"); },
       150, "box_pack: output.txt: cannot create: Read-only file system (failure 150)", false},
      {"device_not_ready", "", [] { FileFault(ENXIO, FileOperation::Open, "input.txt"); }, 152,
       "box_pack: input.txt: cannot open: No such device or address (failure 152)", false},
      {"write_fault", "", [] { FileFault(EIO, FileOperation::Write, "output.txt"); }, 160,
       "box_pack: output.txt: cannot write: Input/output error (failure 160)", false},
      {"read_fault", "", [] { FileFault(EIO, FileOperation::Read, "input.txt"); }, 161,
       "box_pack: input.txt: cannot read: Input/output error (failure 161)", false},
      {"close_fault", "", [] { FileFault(EIO, FileOperation::Close, "output.txt"); }, 162,
       "box_pack: output.txt: cannot close: Input/output error (failure 162)", false},
      {"own_number", "", [] { FileFault(ELOOP, FileOperation::Open, "input.txt"); }, ELOOP,
       "box_pack: input.txt: cannot open: Too many levels of symbolic links (failure 40)",
       false},
      // Failures met while reading: the input line, the words, the place.
      {"malformed_number", "1 2 3\r\n4 5x 6\r\n", [] { ReadThen("IIILIII"); }, 106,
       "box_pack: input.txt:2: malformed number \"5x\"", true},
      {"malformed_long_token", "1\r\n\r\n" + tooLong + "x\r\n", [] { ReadThen("II"); }, 106,
       "box_pack: input.txt:3: malformed number \"" + std::string(32, '9') + "\"", true},
      {"malformed_unprintable", "\xff\x7f" "1\r\n", [] { ReadThen("I"); }, 106,
       "box_pack: input.txt:1: malformed number \"\\xFF\\x7F1\"", true},
      {"malformed_without_token", "1\r\n2\r\n", [] { ReadThen("IIL", FailureInvalidNumber); },
       106, "box_pack: input.txt:2: malformed number", true},
      {"range_while_reading", "1 2\r\n3 40000\r\n", [] { ReadThen("NNLNN"); }, 201,
       "box_pack: input.txt:2: value out of range", true},
      {"range_after_the_line", "1\r\nE\r\n", [] { ReadThen("ILCL", FailureRange); }, 201,
       "box_pack: input.txt:2: value out of range", true},
      {"unsplittable_call_while_reading", "1 1\r\n0 0\r\n25 1\r\n",
       [] { ReadThen("LLIIL", FailureUnsplittableCall); }, 202,
       "box_pack: input.txt:3: call cannot be split at midnight", true},
      // Failures of the computation: the words and the place, no line.
      {"range_after_reading", "1\r\n",
       [] {
         TextReader input;
         OpenInput(input, "input.txt");
         input.ReadInteger();
         CloseInput(input);
         CheckRange(251, 1, 250);
       },
       201, "box_pack: value out of range", true},
      {"division_by_zero", "", [] { Div16(7, 0); }, 200,
       "box_pack: division by zero or a quotient beyond 16 bits", true},
      {"unsplittable_call", "", [] { RunError(FailureUnsplittableCall); }, 202,
       "box_pack: call cannot be split at midnight", true},
      {"out_of_memory", "", [] { std::get_new_handler()(); }, 203, "box_pack: out of memory",
       true},
      {"out_of_memory_while_reading", "1\r\n",
       [] {
         TextReader input;
         OpenInput(input, "input.txt");
         input.ReadInteger();
         std::get_new_handler()();
       },
       203, "box_pack: out of memory", true},
      {"float_too_large", "", [] { RunError(FailureFloatOverflow); }, 207,
       "box_pack: value too large to round to a 32-bit integer", true},
  };
  for (const auto& c : cases) {
    for (size_t readSize : {0, 1}) {
      test::ScratchDir dir;
      if (c.input != "-") dir.Write("input.txt", c.input);
      test::ProgramResult r = test::RunInProcessReadingBy(readSize, c.program, FailureMode::Strict);
      SCOPED_TRACE(std::string(c.name) + ", read by " + std::to_string(readSize));
      EXPECT_EQ(r.status, c.status);
      ASSERT_EQ(r.console.rfind("Runtime error ", 0), 0u) << r.console;
      if (!c.placed) {
        EXPECT_EQ(r.errors, c.expected + "\n");
        continue;
      }
      // The words, then the number and the place that the report's
      // location stands for, as a path in the tree.
      const std::string head = c.expected + " (failure " + std::to_string(c.status) + " at ";
      EXPECT_EQ(r.errors.substr(0, head.size()), head) << r.errors;
      const std::string place = ExplainedPlace(r.errors);
      ASSERT_FALSE(place.empty()) << r.errors;
      EXPECT_EQ(place.rfind("common/", 0), 0u) << place;
      EXPECT_EQ(LocationOf(place), ReportLocation(r.console)) << place;
      EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << "one line: " << r.errors;
    }
  }
}

TEST_F(Explanation, AByteOrderMarkIsNamedWithTheWayToSaveWithoutIt) {
  const std::string mark = "; the file starts with a UTF-8 byte-order mark (EF BB BF); save it "
                           "without one: sed -i '1s/^\\xEF\\xBB\\xBF//' input.txt (in Windows' "
                           "Notepad: Save As with the encoding \"UTF-8\" on Windows 10 1903 and "
                           "later, \"ANSI\" before)\n";
  const struct {
    const char* name;
    std::string input;
    std::function<void()> program;
    int status;
    std::string head;  // the line up to " (failure N at "
    bool named;        // whether the mark is named after the place
    bool oneByOne;     // whether a reader that reads one byte at a time loads it too
  } cases[] = {
      {"first token", "\xEF\xBB\xBF" "1 2\r\n", [] { ReadThen("I"); }, 106,
       "box_pack: input.txt:1: malformed number \"\\xEF\\xBB\\xBF1\"", true, true},
      {"mark alone", "\xEF\xBB\xBF", [] { ReadThen("I"); }, 106,
       "box_pack: input.txt:1: malformed number \"\\xEF\\xBB\\xBF\"", true, true},
      {"first character", "\xEF\xBB\xBF" "x\r\n", [] { ReadThen("C", FailureInvalidNumber); }, 106,
       "box_pack: input.txt:1: malformed number", true, false},
      {"range failure behind it", "\xEF\xBB\xBF" "1\r\n",
       [] {
         TextReader input;
         OpenInput(input, "input.txt");
         input.ReadInteger();
         CheckRange(0, 1, 2);
       },
       201, "box_pack: input.txt:1: value out of range", true, true},
      {"after the input is closed", "\xEF\xBB\xBF" "x\r\n",
       [] {
         TextReader input;
         OpenInput(input, "input.txt");
         input.ReadChar();
         CloseInput(input);
         CheckRange(251, 1, 250);
       },
       201, "box_pack: value out of range", false, true},
      {"on a later line", "1\r\n\xEF\xBB\xBF" "2\r\n", [] { ReadThen("II"); }, 106,
       "box_pack: input.txt:2: malformed number \"\\xEF\\xBB\\xBF2\"", false, true},
      {"two bytes of it", "\xEF\xBB" "1\r\n", [] { ReadThen("I"); }, 106,
       "box_pack: input.txt:1: malformed number \"\\xEF\\xBB1\"", false, true},
  };
  for (const auto& c : cases) {
    // A token holds the whole mark, so even a reader that reads one byte
    // at a time has loaded it; a single character read does not.
    for (size_t readSize : {0, 1}) {
      if (readSize == 1 && !c.oneByOne) continue;
      SCOPED_TRACE(std::string(c.name) + ", read by " + std::to_string(readSize));
      test::ScratchDir dir;
      dir.Write("input.txt", c.input);
      test::ProgramResult r = test::RunInProcessReadingBy(readSize, c.program, FailureMode::Strict);
      EXPECT_EQ(r.status, c.status);
      const std::string head = c.head + " (failure " + std::to_string(c.status) + " at common/";
      EXPECT_EQ(r.errors.substr(0, head.size()), head) << r.errors;
      const size_t place = r.errors.find(')', head.size());
      ASSERT_NE(place, std::string::npos) << r.errors;
      EXPECT_EQ(r.errors.substr(place + 1), c.named ? mark : "\n") << r.errors;
    }
  }
}

TEST_F(Explanation, EachSystemSavesAFileWithoutTheMarkItsOwnWay) {
  char text[320];
  // Linux names its command and, for a file from Windows, both Notepads.
  FormatByteOrderMarkRemedy(System::Linux, "input.txt", text, sizeof text);
  EXPECT_STREQ(text,
               "sed -i '1s/^\\xEF\\xBB\\xBF//' input.txt (in Windows' Notepad: Save As with the "
               "encoding \"UTF-8\" on Windows 10 1903 and later, \"ANSI\" before)");
  FormatByteOrderMarkRemedyFor(System::Windows, Notepad::Utf8, "input.txt", text, sizeof text);
  EXPECT_STREQ(text, "in Notepad, Save As with the encoding \"UTF-8\", not \"UTF-8 with BOM\"");
  FormatByteOrderMarkRemedyFor(System::Windows, Notepad::Ansi, "input.txt", text, sizeof text);
  EXPECT_STREQ(text,
               "in Notepad, Save As with the encoding \"ANSI\" (this Windows' Notepad puts the "
               "mark before \"UTF-8\")");
  FormatByteOrderMarkRemedyFor(System::Windows, Notepad::Unknown, "input.txt", text, sizeof text);
  EXPECT_STREQ(text,
               "in Notepad, Save As with the encoding \"UTF-8\" on Windows 10 1903 and later, "
               "\"ANSI\" before");
  // Cut to the buffer, and ended.
  char small[8];
  FormatByteOrderMarkRemedy(System::Linux, "input.txt", small, sizeof small);
  EXPECT_STREQ(small, "sed -i ");
}

// Notepad writes UTF-8 without the mark from Windows 10 1903 (build
// 18362) on; Windows 7 (6.1), 8 (6.2), 8.1 (6.3) and older 10 need ANSI.
TEST(NotepadOfWindows, Utf8FromWindows10Version1903) {
  EXPECT_EQ(NotepadOfWindows(6, 1, 7601), Notepad::Ansi);
  EXPECT_EQ(NotepadOfWindows(6, 3, 9600), Notepad::Ansi);
  EXPECT_EQ(NotepadOfWindows(10, 0, 17763), Notepad::Ansi);
  EXPECT_EQ(NotepadOfWindows(10, 0, 18362), Notepad::Utf8);
  EXPECT_EQ(NotepadOfWindows(10, 0, 22631), Notepad::Utf8);
  EXPECT_EQ(NotepadOfWindows(11, 0, 0), Notepad::Utf8);
}

TEST_F(Explanation, LenientStopsAreExplainedToo) {
  test::ProgramResult r = test::RunInProcess([] { std::get_new_handler()(); }, FailureMode::Lenient);
  EXPECT_EQ(r.status, 203);
  EXPECT_EQ(r.errors.rfind("box_pack: out of memory (failure 203 at common/failure.cc:", 0), 0u)
      << r.errors;
}

TEST_F(Explanation, NothingOnANormalEnd) {
  test::ScratchDir dir;
  dir.Write("input.txt", "1 2\r\n");
  test::ProgramResult r = test::RunInProcess([] { ReadThen("IIL"); }, FailureMode::Strict);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  r = test::RunInProcess(WriteOutput, FailureMode::Strict);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
}

TEST_F(Explanation, ALaterFailureReplacesTheRecord) {
  // A file failure recorded, then a plain pending failure: the stop is
  // explained by its words, not by the file.
  test::ProgramResult r = test::RunInProcess(
      [] {
        SetFileFailure(FailureFileNotFound, "input.txt", FileOperation::Open, ENOENT);
        SetPendingFailure(FailureInvalidNumber);
        CheckFailure();
      },
      FailureMode::Strict);
  EXPECT_EQ(r.status, 106);
  EXPECT_EQ(r.errors.rfind("box_pack: malformed number (failure 106 at ", 0), 0u) << r.errors;
  // A range failure while a malformed number is pending stops first, and
  // is explained as the range failure.
  test::ScratchDir dir;
  dir.Write("input.txt", "x\r\n");
  r = test::RunInProcess(
      [] {
        TextReader input;
        OpenInput(input, "input.txt");
        input.ReadInteger();
        CheckRange(0, 1, 2);
      },
      FailureMode::Strict);
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(r.errors.rfind("box_pack: input.txt:1: value out of range (failure 201 at ", 0), 0u)
      << r.errors;
}

TEST_F(Explanation, TooManyOpenFiles) {
  // The descriptor limit lowered to the next free descriptor: the open of
  // the input is the one that meets it.
  test::ScratchDir dir;
  dir.Write("input.txt", "1\r\n");
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int next = dup(0);
  ASSERT_GE(next, 0);
  close(next);
  struct rlimit low = {static_cast<rlim_t>(next), saved.rlim_max};
  // The memory files that capture the run are made before the limit.
  test::ProgramResult r = test::RunInProcess(
      [&] {
        setrlimit(RLIMIT_NOFILE, &low);
        TextReader input;
        input.Open("input.txt");
        setrlimit(RLIMIT_NOFILE, &saved);
        CheckFailure();
      },
      FailureMode::Strict);
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.errors, "box_pack: input.txt: cannot open: Too many open files (failure 4)\n");
}

TEST_F(Explanation, ThenTheLineEndNote) {
  test::ScratchDir dir;
  dir.Write("input.txt", "1 2\n40000\n");
  test::ProgramResult r = test::RunInProcess([] { ReadThen("NNN"); }, FailureMode::Strict);
  EXPECT_EQ(r.status, 201);
  const size_t end = r.errors.find('\n');
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(r.errors.rfind("box_pack: input.txt:1: value out of range (failure 201 at ", 0), 0u)
      << r.errors;
  EXPECT_EQ(r.errors.substr(end + 1),
            "box_pack: note: input.txt has no CR LF line ends; convert it with: unix2dos "
            "input.txt (see box_pack(1))\n");
}

TEST_F(Explanation, AStandardErrorThatTakesNothingChangesNothing) {
  // Standard error closed at the start of the run, or full: the report,
  // the status and the files are those of a run with a working one. The
  // closed one has the lowest free number, which the output file then
  // takes: nothing meant for standard error may reach it.
  test::ScratchDir dir;
  dir.Write("input.txt", "1\r\n");
  const auto fail = [] {
    TextReader input;
    OpenInput(input, "input.txt");
    input.ReadInteger();
    CloseInput(input);
    TextWriter output;
    CreateOutput(output, "output.txt");
    output.WriteString("partial");
    Div16(1, 0);
  };
  test::ProgramResult usual = test::RunInProcess(fail, FailureMode::Strict);
  ASSERT_EQ(usual.status, 200);
  for (const char* errors : {"closed", "/dev/full"}) {
    SCOPED_TRACE(errors);
    dir.Remove("output.txt");
    const bool closed = std::string(errors) == "closed";
    int console = memfd_create("console", 0);
    ASSERT_GE(console, 0);
    int errorFd = closed ? dup(0) : open(errors, O_WRONLY);
    ASSERT_GE(errorFd, 0);
    if (closed) close(errorFd);
    struct Stop {
      int status;
    };
    SetStopHandler([](int status) { throw Stop{status}; });
    StartProgram(FailureMode::Strict, console, errorFd);
    int status = -1;
    try {
      fail();
    } catch (const Stop& stop) {
      status = stop.status;
    }
    SetStopHandler(nullptr);
    StartProgram(FailureMode::Strict, 1);
    if (!closed) close(errorFd);
    EXPECT_EQ(status, usual.status);
    char report[64] = {};
    EXPECT_GT(pread(console, report, sizeof report - 1, 0), 0);
    close(console);
    EXPECT_EQ(std::string(report), usual.console);
    bool exists = false;
    EXPECT_EQ(dir.Read("output.txt", &exists), "");
    EXPECT_TRUE(exists);
  }
}

TEST_F(Explanation, ErrorFdIsNoneWhenClosedAtTheStart) {
  StartProgram(FailureMode::Strict, 1, 1000);
  EXPECT_EQ(ErrorFd(), -1);
  StartProgram(FailureMode::Strict, 1, 2);
  EXPECT_EQ(ErrorFd(), 2);
}

}  // namespace
}  // namespace common
