// The Windows form of the message line: a line ends with CR LF, as a
// Windows text file's lines do, also when it is cut to the line's size;
// and a line written in place where ESC [ K is not taken (anything but a
// console that has virtual-terminal processing): spaces cover the rest of
// the line before, and the erase covers the whole line.

#include <gtest/gtest.h>

#include <string>

#include "common/message_line.h"
#include "common/program_name.h"
#include "testing/read_file.h"
#include "testing/scratch_files.h"

namespace common {
namespace {

TEST(MessageLineWindows, EndsWithCrLf) {
  SetProgramName("p");
  const int fd = test::NewMemoryFile("line");
  ASSERT_GE(fd, 0);
  MessageLine line;
  line.Add("note").WriteTo(fd);
  MessageLine cut;
  for (int i = 0; i < 2000; ++i) cut.Add("x");
  cut.WriteTo(fd);
  const std::string written = test::TakeMemoryFile(fd);
  ASSERT_EQ(written.rfind("p: note\r\np: xxx", 0), 0u) << written.substr(0, 40);
  EXPECT_EQ(written.size(), 9u + 1023u + 2u);
  EXPECT_EQ(written.substr(written.size() - 3), "x\r\n");
}

TEST(MessageLineInPlace, SpacesWhereTheTerminalTakesNoErase) {
  SetProgramName("p");
  const int fd = test::NewMemoryFile("line");
  ASSERT_GE(fd, 0);
  MessageLine first;
  first.Add("12345").WriteInPlaceTo(fd);
  MessageLine second;
  second.Add("12").WriteInPlaceTo(fd);
  MessageLine::EraseInPlace(fd);
  EXPECT_EQ(test::TakeMemoryFile(fd), "\rp: 12345\rp: 12   \r     \r");
}

}  // namespace
}  // namespace common
