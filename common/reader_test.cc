#include "common/reader.h"

#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/failure.h"
#include "testing/in_process.h"
#include "testing/target_needs.h"

namespace common {
namespace {

// Runs a sequence of reader operations over input and describes what each
// yielded: I ReadInteger (the number), C ReadChar (#code), S<n>
// ReadString(n) ([text]), E SeekLineEnd (T or F), L SkipLine (.), and at
// the end the pending failure as p<number> when one is set.
// readSize other than 0 makes the reader read the file by that many bytes
// at a time, so that refills fall at other places.
std::string TraceFile(const char* name, const std::string& ops, FailureMode mode,
                      size_t readSize = 0) {
  StartProgram(mode);
  SetReadSizeForTesting(readSize);
  TextReader reader;
  reader.Open(name);
  SetReadSizeForTesting(0);
  std::string out;
  for (size_t i = 0; i < ops.size(); ++i) {
    if (!out.empty()) out += ' ';
    switch (ops[i]) {
      case 'I': out += std::to_string(reader.ReadInteger()); break;
      case 'C': out += '#' + std::to_string(reader.ReadChar()); break;
      case 'E': out += reader.SeekLineEnd() ? 'T' : 'F'; break;
      case 'L': reader.SkipLine(); out += '.'; break;
      case 'S': {
        int n = ops[++i] - '0';
        out += '[' + reader.ReadString(n) + ']';
        break;
      }
    }
  }
  reader.Close();
  if (PendingFailure() != 0) out += " p" + std::to_string(PendingFailure());
  return out;
}

std::string Trace(const std::string& input, const std::string& ops,
                  FailureMode mode = FailureMode::Strict, size_t readSize = 0) {
  test::ScratchDir dir;
  dir.Write("input.txt", input);
  return TraceFile("input.txt", ops, mode, readSize);
}

struct TraceCase {
  const char* name;
  std::string input;
  const char* ops;
  const char* expected;
};

class ReaderTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(ReaderTrace, YieldsExpected) {
  const TraceCase& c = GetParam();
  EXPECT_EQ(Trace(c.input, c.ops), c.expected) << c.name;
}

// Read by 1, 2 and 3 bytes at a time, the same texts cross a refill at
// every position: inside a token, between a CR and its LF, in front of a
// 26, at the physical end. Nothing that an operation yields may change.
TEST_P(ReaderTrace, YieldsExpectedWhereverARefillFalls) {
  const TraceCase& c = GetParam();
  for (size_t readSize : {1, 2, 3}) {
    EXPECT_EQ(Trace(c.input, c.ops, FailureMode::Strict, readSize), c.expected)
        << c.name << ", read by " << readSize;
  }
}

const std::string k26(1, '\x1a');

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderTrace,
    testing::Values(
        // Empty file: every read yields its end value, nothing fails.
        TraceCase{"empty", "", "ICS5EL", "0 #26 [] T ."},
        // Numbers over several lines, CR LF, CR alone, LF alone.
        TraceCase{"crlf", "1 2\r\n3\r\n", "III", "1 2 3"},
        TraceCase{"cr_only", "1\r2\r3", "ILI", "1 . 2"},
        TraceCase{"lf_is_blank", "1\n2\n3\r\n4", "ILI", "1 . 4"},
        TraceCase{"skip_eats_one_lf", "a\r\n\nb", "LC", ". #10"},
        TraceCase{"skip_cr_cr", "a\r\rb", "LC", ". #13"},
        TraceCase{"leading_blanks", "\t\x01 \x1f" "42", "I", "42"},
        // Character 26 stops every scan but ReadChar moves past it.
        TraceCase{"eof_mark_number", "5" + k26 + "7", "II", "5 0"},
        TraceCase{"eof_mark_skip", "ab" + k26 + "\r\n7", "LLI", ". . 0"},
        TraceCase{"eof_mark_string", "ab" + k26 + "cd", "S9S9", "[ab] []"},
        TraceCase{"eof_mark_seek", "  " + k26 + "x", "E", "T"},
        TraceCase{"readchar_past_26", k26 + "7", "CI", "#26 7"},
        TraceCase{"readchar_at_end", "a", "CCC", "#97 #26 #26"},
        TraceCase{"number_then_mark", "12" + k26, "ICC", "12 #26 #26"},
        TraceCase{"skip_cr_at_end", "a\r", "LCE", ". #26 T"},
        TraceCase{"skip_then_cr_lf", "x\r\r\n5", "LLI", ". . 5"},
        // ReadInteger leaves the blank that ended the token unread.
        TraceCase{"token_end_unread", "12 N", "ICC", "12 #32 #78"},
        // ReadString stops in front of CR and takes at most n.
        TraceCase{"string_max", "abcdef\r\n", "S3S9S9", "[abc] [def] []"},
        TraceCase{"string_at_max_then_cr", "abc\r\nd", "S3S3LS3", "[abc] [] . [d]"},
        TraceCase{"string_at_cr", "\r\nab", "S5LS5", "[] . [ab]"},
        TraceCase{"string_keeps_lf", "a\nb\r", "S9", "[a\nb]"},
        // SeekLineEnd passes LF, space and tab but not CR.
        TraceCase{"seek_true_at_cr", " \t\n\r", "EC", "T #13"},
        TraceCase{"seek_false", "  x", "EC", "F #120"},
        // Number syntax.
        TraceCase{"leading_zeros", "007", "I", "7"},
        TraceCase{"plus", "+5", "I", "5"},
        TraceCase{"minus_zero", "-0", "I", "0"},
        TraceCase{"max", "2147483647", "I", "2147483647"},
        TraceCase{"min_rejected", "-2147483648", "I", "0 p106"},
        TraceCase{"too_big", "2147483648", "I", "0 p106"},
        TraceCase{"huge", "99999999999999999999", "I", "0 p106"},
        TraceCase{"letters", "12abc", "I", "0 p106"},
        TraceCase{"comma", "1,5", "I", "0 p106"},
        TraceCase{"lone_minus", "-", "I", "0 p106"},
        TraceCase{"two_signs", "+-1", "I", "0 p106"},
        TraceCase{"high_char", "1\xe9", "I", "0 p106"},
        TraceCase{"hex", "$ff", "I", "255"},
        TraceCase{"hex_upper_neg", "-$FF", "I", "-255"},
        TraceCase{"hex_all_ones", "$FFFFFFFF", "I", "-1"},
        TraceCase{"hex_leading_zeros", "$000000000001", "I", "1"},
        TraceCase{"hex_nine_digits", "$FFFFFFFFF", "I", "0 p106"},
        TraceCase{"hex_lone", "$", "I", "0 p106"},
        TraceCase{"hex_min_negated", "-$80000000", "I", "-2147483648"},
        // Only the first 32 characters of a token count.
        TraceCase{"token_33_chars", std::string(32, '0') + "9 5", "II", "0 5"},
        TraceCase{"token_32_chars", std::string(31, '0') + "9", "I", "9"},
        // After a malformed number every read is silenced until the test.
        TraceCase{"silenced", "x 5\r\nab", "ICS5ELI", "0 #26 [] F . 0 p106"}),
    // Each case is listed under its name, not its bytes.
    [](const testing::TestParamInfo<TraceCase>& row) { return std::string(row.param.name); });

TEST(ReaderLenient, TokenEndsAfter32Characters) {
  // In lenient mode the 33rd character begins the next token, wherever a
  // refill falls; a token of 32 characters or fewer reads as in strict mode.
  const std::string zeros(31, '0');
  const struct {
    std::string input;
    const char* ops;
    const char* expected;
  } cases[] = {{zeros + "09", "II", "0 9"},
               {zeros + "1 7", "II", "1 7"},
               {zeros + "1" + "23 7", "III", "1 23 7"},
               {zeros + "0" + zeros + "07", "III", "0 0 7"},
               {zeros + "1x", "IC", "1 #120"}};
  for (const auto& c : cases) {
    for (size_t readSize : {0, 1, 2, 3, 5}) {
      EXPECT_EQ(Trace(c.input, c.ops, FailureMode::Lenient, readSize), c.expected)
          << c.input << ", read by " << readSize;
    }
  }
}

TEST(ReaderStreaming, LongInputAcrossManyRefills) {
  // More than one buffer of numbers, CR LF lines, then an end mark: every
  // number is read and the reader stops in front of the 26.
  std::string input;
  int64_t expected = 0;
  for (int i = 0; i < 30000; ++i) {
    input += std::to_string(i) + " -" + std::to_string(i % 977) + "\r\n";
    expected += i - i % 977;
  }
  ASSERT_GT(input.size(), 2 * ReadBufferSize);
  input += "\x1a" "99";
  for (size_t readSize : {0, 4093}) {
    test::ScratchDir dir;
    dir.Write("input.txt", input);
    StartProgram(FailureMode::Strict);
    SetReadSizeForTesting(readSize);
    TextReader reader;
    reader.Open("input.txt");
    SetReadSizeForTesting(0);
    int64_t sum = 0;
    for (int i = 0; i < 30000; ++i) {
      sum += reader.ReadInteger();
      sum += reader.ReadInteger();
      reader.SkipLine();
    }
    EXPECT_EQ(sum, expected);
    EXPECT_EQ(reader.ReadInteger(), 0);
    EXPECT_EQ(reader.ReadChar(), EndMark);
    EXPECT_EQ(reader.ReadInteger(), 99);
    reader.Close();
    EXPECT_EQ(PendingFailure(), 0);
  }
}

TEST(ReaderStreaming, EndlessInputReadsOn) {
  // /dev/zero never ends: it reads on, 255 characters at a time, far past
  // one buffer, and a character is still there after that.
  StartProgram(FailureMode::Strict);
  TextReader reader;
  reader.Open("/dev/zero");
  ASSERT_TRUE(reader.IsOpen());
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(reader.ReadString(255), std::string(255, '\0'));
  }
  EXPECT_EQ(reader.ReadChar(), 0);
  reader.Close();
  EXPECT_EQ(PendingFailure(), 0);
}

TEST(ReaderStreaming, InputOf2GiBOrMoreOpensAndReads) {
  // A size that needs more than 31 bits: on a 32-bit machine only 64-bit
  // file offsets let such a file be opened at all (else EOVERFLOW). The
  // file is two numbers and a hole, which would read as NULs (blanks).
  if (const char* why = test::WhyNot("files-of-2gib")) GTEST_SKIP() << why;
  ASSERT_EQ(sizeof(off_t), 8u);
  test::ScratchDir dir;
  dir.Write("input.txt", "7 8\r\n");
  ASSERT_EQ(truncate("input.txt", (off_t{1} << 31) + 16), 0);
  StartProgram(FailureMode::Strict);
  TextReader reader;
  reader.Open("input.txt");
  EXPECT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.ReadInteger(), 7);
  EXPECT_EQ(reader.ReadInteger(), 8);
  reader.Close();
  EXPECT_EQ(PendingFailure(), 0);
}

TEST(ReaderFailure, FailedReadIsReportedAtTheReadThatMeetsIt) {
  // Reading /proc/self/mem from offset 0 fails with EIO: Open succeeds,
  // and the first read yields its silenced value with failure 161 (read
  // fault); every later read stays silenced.
  if (const char* why = test::WhyNot("proc-self-mem")) GTEST_SKIP() << why;
  const struct {
    const char* ops;
    const char* expected;
  } cases[] = {{"I", "0 p161"}, {"C", "#26 p161"}, {"S9", "[] p161"},
               {"E", "F p161"}, {"LI", ". 0 p161"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TraceFile("/proc/self/mem", c.ops, FailureMode::Strict), c.expected) << c.ops;
    EXPECT_EQ(TraceFile("/proc/self/mem", c.ops, FailureMode::Lenient), c.expected) << c.ops;
  }
}

TEST(ReaderFailure, MissingFileIsTwoAndNotOpen) {
  test::ScratchDir dir;
  StartProgram(FailureMode::Strict);
  TextReader reader;
  reader.Open("nothing.txt");
  EXPECT_EQ(PendingFailure(), FailureFileNotFound);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.ReadInteger(), 0);
}

TEST(ReaderFailure, MissingPathIsThreeAndDirectoryIsFive) {
  test::ScratchDir dir;
  dir.Write("plain", "x");
  StartProgram(FailureMode::Strict);
  TextReader reader;
  reader.Open("plain/input.txt");
  EXPECT_EQ(PendingFailure(), FailurePathNotFound);
  StartProgram(FailureMode::Strict);
  reader.Open("missing/input.txt");
  EXPECT_EQ(PendingFailure(), FailurePathNotFound);
  EXPECT_FALSE(reader.IsOpen());
  StartProgram(FailureMode::Strict);
  reader.Open(".");
  EXPECT_EQ(PendingFailure(), FailureAccessDenied);
}

TEST(ReaderFailure, CloseOfUnopenedReaderIs103) {
  StartProgram(FailureMode::Lenient);
  TextReader reader;
  reader.Close();
  EXPECT_EQ(PendingFailure(), FailureFileNotOpen);
  StartProgram(FailureMode::Strict);
}

// The line after ops (as in TraceFile) over input, read by readSize bytes.
uint64_t LineAfter(const std::string& input, const std::string& ops, size_t readSize) {
  test::ScratchDir dir;
  dir.Write("input.txt", input);
  StartProgram(FailureMode::Strict);
  SetReadSizeForTesting(readSize);
  TextReader reader;
  reader.Open("input.txt");
  SetReadSizeForTesting(0);
  for (char op : ops) {
    switch (op) {
      case 'I': reader.ReadInteger(); break;
      case 'C': reader.ReadChar(); break;
      case 'E': reader.SeekLineEnd(); break;
      case 'L': reader.SkipLine(); break;
      case 'S': reader.ReadString(9); break;
    }
  }
  return reader.Line();
}

TEST(ReaderLine, LineOfTheLastCharacterConsumed) {
  const struct {
    const char* name;
    std::string input;
    const char* ops;
    uint64_t line;
  } cases[] = {
      {"nothing_consumed", "1\r\n2\r\n", "", 1},
      {"first_number", "1 2\r\n3\r\n", "I", 1},
      {"line_end_counts_to_its_line", "1 2\r\n3\r\n", "IIL", 1},
      {"next_line_once_read", "1 2\r\n3\r\n", "IILI", 2},
      {"blank_lines_skipped", "1\r\n\r\n\r\n5\r\n", "II", 4},
      {"cr_alone_ends_a_line", "1\r2\r3", "ILILI", 3},
      {"cr_read_as_char", "ab\r\n", "CCC", 1},
      {"lf_behind_the_cr", "ab\r\n", "CCCC", 1},
      {"second_lf_is_a_blank", "\r\n\n", "CCC", 2},
      {"lf_alone_ends_no_line", "1\n2\n3\n", "III", 1},
      {"stopped_in_front_of_cr", "1\r\n", "IE", 1},
      {"at_the_end", "1\r\n2\r\n", "IIIII", 2},
      {"string_then_skip", "abc\r\ndef\r\n", "SLS", 2},
  };
  for (const auto& c : cases) {
    for (size_t readSize : {0, 1, 2, 3}) {
      EXPECT_EQ(LineAfter(c.input, c.ops, readSize), c.line) << c.name << ", read by " << readSize;
    }
  }
}

TEST(ReaderLine, CountsAcrossManyBuffers) {
  // 200000 lines of "7", read with the normal buffer: more than three
  // buffers' worth of line ends.
  std::string input;
  for (int i = 0; i < 200000; ++i) input += "7\r\n";
  const std::string ops(200000, 'I');
  EXPECT_EQ(LineAfter(input, ops, 0), 200000u);
  EXPECT_EQ(LineAfter(input, ops + "L", 0), 200000u);
  EXPECT_EQ(LineAfter(input, ops.substr(1000), 0), 199000u);
}

}  // namespace
}  // namespace common
