#include "testing/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

TEST(StartProcess, DescriptorsAndTheMissingFolder) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  ChildSetup setup;
  setup.command = {"/bin/sh", "-c",
                   "[ -e /proc/$$/fd/3 ] && [ ! -e /proc/$$/fd/0 ] && [ ! -e /proc/$$/fd/4 ] && "
                   "echo only 3 >&3"};
  setup.extra = {ends[1]};
  setup.unset = {"PATH"};
  const pid_t pid = StartProcess(setup);
  ASSERT_GT(pid, 0);
  close(ends[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(StatusOf(status), 0);
  // 0 to 2 closed as asked, the extra one as 3, and nothing else.
  EXPECT_EQ(text, "only 3\n");

  ChildSetup missing;
  missing.command = {"/bin/true"};
  missing.dir = "/nonexistent/test/folder";
  const pid_t child = StartProcess(missing);
  ASSERT_GT(child, 0);
  waitpid(child, &status, 0);
  EXPECT_EQ(StatusOf(status), 127);
  EXPECT_NE(FindOnPath("sh"), "");
  EXPECT_EQ(CommandOf("", "bin/p"), std::vector<std::string>{"bin/p"});
  EXPECT_EQ(CommandOf("env A=1  wine", "bin/p"),
            (std::vector<std::string>{"env", "A=1", "wine", "bin/p"}));
  EXPECT_EQ(FindOnPath("no-such-tool-of-the-tests"), "");
}

}  // namespace
}  // namespace test
