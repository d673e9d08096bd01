// A line written in place where ESC [ K is not taken (anything but a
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
