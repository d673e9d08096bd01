#include "common/message_line.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "common/program_name.h"
#include "testing/read_file.h"

namespace common {
namespace {

// The program these runs stand for, named as its main would name it before
// each test (other test files of this binary name other programs).
class MessageLineTest : public testing::Test {
 protected:
  void SetUp() override { SetProgramName("poly_mul"); }
};

TEST_F(MessageLineTest, ProgramNameWordsNumbersAndQuotedBytes) {
  MessageLine line;
  const uint8_t bytes[] = {'a', '"', '\\', '\t', '\r', '\n', 0, 0x7F, 0xE9, '~'};
  line.Add("line ").AddNumber(0).Add(" of ").AddNumber(INT64_MIN).Add(" ").AddNumber(42);
  line.Add(" ");
  line.AddQuoted(bytes, sizeof bytes);
  EXPECT_STREQ(line.Text(),
               "poly_mul: line 0 of -9223372036854775808 42 "
               "\"a\\\"\\\\\\t\\r\\n\\x00\\x7F\\xE9~\"");
}

TEST_F(MessageLineTest, WrittenAsOneLineAndCutWhenTooLong) {
  const int fd = memfd_create("errors", 0);
  ASSERT_GE(fd, 0);
  MessageLine short_line;
  short_line.Add("short");
  short_line.WriteTo(fd);
  MessageLine long_line;
  const std::string word(100, 'w');
  for (int i = 0; i < 20; ++i) long_line.Add(word.c_str());
  long_line.WriteTo(fd);
  short_line.WriteTo(-1);  // no descriptor: nothing, no failure
  const std::string written = test::TakeMemoryFile(fd);
  ASSERT_EQ(written.rfind("poly_mul: short\npoly_mul: www", 0), 0u);
  EXPECT_EQ(written.back(), '\n');
  EXPECT_EQ(written.find('\n', 16), written.size() - 1);  // two lines in all
  EXPECT_LT(written.size(), 16u + 1024u + 1u);
}

}  // namespace
}  // namespace common
