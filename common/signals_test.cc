#include "common/signals.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace common {
namespace {

// The write end of the pipe that the cleanup of a child writes to.
int cleanupFd = -1;

void WriteCleanupMark() {
  const char mark = 'e';
  ssize_t written = write(cleanupFd, &mark, 1);
  (void)written;
}

struct ChildEnd {
  int status = -1;      // the exit status, or 1000 + the signal that ended it
  std::string cleanup;  // what the cleanup wrote
};

// Runs body in a child that starts with SIGINT as sigintAtStart and has
// StartSignalHandling and the cleanup set up; body ends the child.
ChildEnd RunChild(void (*sigintAtStart)(int), void (*body)()) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    cleanupFd = fds[1];
    signal(SIGINT, sigintAtStart);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    StartSignalHandling();
    SetInterruptCleanup(WriteCleanupMark);
    body();
    _exit(0);
  }
  close(fds[1]);
  ChildEnd end;
  char buffer[16];
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) end.cleanup.append(buffer, got);
  close(fds[0]);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  return end;
}

TEST(Signals, InterruptRunsTheCleanupThenEndsWithInterruptStatus) {
  const ChildEnd end = RunChild(SIG_DFL, [] {
    raise(SIGINT);
    _exit(0);
  });
  EXPECT_EQ(end.status, InterruptStatus);
  EXPECT_EQ(InterruptStatus, 255);
  EXPECT_EQ(end.cleanup, "e");
}

TEST(Signals, AnInheritedIgnoreStaysWithACleanupRegistered) {
  const ChildEnd end = RunChild(SIG_IGN, [] {
    raise(SIGINT);
    _exit(7);
  });
  EXPECT_EQ(end.status, 7);
  EXPECT_EQ(end.cleanup, "");
}

// A write to a pipe whose reader has gone fails with EPIPE, and one past
// the file-size limit with EFBIG; neither signal ends the process.
TEST(Signals, FailedWritesReturnTheirErrorInsteadOfEndingTheRun) {
  const ChildEnd end = RunChild(SIG_DFL, [] {
    int fds[2];
    if (pipe(fds) != 0) _exit(2);
    close(fds[0]);
    if (write(fds[1], "x", 1) != -1 || errno != EPIPE) _exit(3);
    char name[] = "/tmp/signals_testXXXXXX";
    const int file = mkstemp(name);
    if (file < 0) _exit(4);
    unlink(name);
    struct rlimit limit = {1, 1};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(5);
    if (write(file, "xy", 2) != 1) _exit(6);
    if (write(file, "y", 1) != -1 || errno != EFBIG) _exit(8);
    _exit(0);
  });
  EXPECT_EQ(end.status, 0);
}

}  // namespace
}  // namespace common
