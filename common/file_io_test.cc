#include "common/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace common {
namespace {

// More than a pipe holds at once, so the write is taken in parts while the
// reading end drains it.
TEST(WriteFully, WritesEveryByteAndSaysWhyItStopped) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string text(1 << 20, 'x');
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    int err = 0;
    _exit(WriteFully(ends[1], text.data(), text.size(), &err) ? 0 : 1);
  }
  close(ends[1]);
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
    got.append(buffer, static_cast<size_t>(n));
  }
  close(ends[0]);
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(got, text);

  // A pipe whose reader has gone takes nothing: false, with the reason.
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  signal(SIGPIPE, SIG_IGN);
  int err = 0;
  EXPECT_FALSE(WriteFully(ends[1], "ab", 2, &err));
  EXPECT_EQ(err, EPIPE);
  close(ends[1]);
  signal(SIGPIPE, SIG_DFL);

  // A medium that is full.
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  err = 0;
  EXPECT_FALSE(WriteFully(full, "ab", 2, &err));
  EXPECT_EQ(err, ENOSPC);
  close(full);
}

}  // namespace
}  // namespace common
