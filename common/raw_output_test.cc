#include "common/raw_output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace common {
namespace {

TEST(FormatInteger, ShortestDecimalForm) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {{0, "0"},       {7, "7"},     {-7, "-7"},
               {10, "10"},     {-32768, "-32768"},
               {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"},
               {INT64_MAX, "9223372036854775807"}, {INT64_MIN, "-9223372036854775808"}};
  for (const auto& c : cases) {
    char out[IntegerTextSize];
    int length = FormatInteger(c.value, out);
    EXPECT_EQ(std::string(out, static_cast<size_t>(length)), c.text);
  }
}

// More than a pipe holds at once, so the write is taken in parts while the
// reading end drains it.
TEST(WriteAll, WritesEveryByteAndSaysWhyItStopped) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string text(1 << 20, 'x');
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    _exit(WriteAll(ends[1], text.data(), text.size()) ? 0 : 1);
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
  errno = 0;
  EXPECT_FALSE(WriteAll(ends[1], "ab", 2));
  EXPECT_EQ(errno, EPIPE);
  close(ends[1]);
  signal(SIGPIPE, SIG_DFL);

  // A medium that is full.
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  errno = 0;
  EXPECT_FALSE(WriteAll(full, "ab", 2));
  EXPECT_EQ(errno, ENOSPC);
  close(full);
}

}  // namespace
}  // namespace common
