// Whole runs of termite_count with standard error on a pseudo-terminal and
// in a file. The first delay of the line is set to 0 by the test-only
// setting TERMITE_COUNT_TEST_FIRST_DELAY_MS, so the line shows at the
// run's first report, after a fixed number of moves on any machine.

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/in_process.h"
#include "common/program_command.h"

namespace {

// A world that does not come back: 100 termites spread over 250 x 250.
std::string SpreadWorld(int32_t steps) {
  std::string text = "100 250 " + std::to_string(steps) + "\r\n";
  for (int i = 0; i < 100; ++i) {
    text += std::to_string(1 + 7 * i % 250) + " " + std::to_string(1 + 13 * i % 250) + " " +
            "NOSW"[i % 4] + "\r\n";
  }
  return text;
}

struct CounterRun {
  int status = -1;
  std::string stderrText;  // what reached the terminal or the file
};

enum class Stderr { Terminal, File };

// Runs termite_count in dir with standard error as given and env set
// (name=value, or name alone to unset). interruptOn, when not empty, sends
// a keyboard interrupt once the terminal has shown that text.
CounterRun StartCounter(const common::ScratchDir& dir, Stderr where,
               std::initializer_list<const char*> env, const std::string& interruptOn = "") {
  int master = -1;
  int target = -1;
  if (where == Stderr::Terminal) {
    int slave = -1;
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    target = slave;
  } else {
    target = open((dir.path() + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  std::vector<std::string> command = common::ProgramCommand(TERMITE_COUNT_PROGRAM);
  const std::vector<char*> argv = common::ArgumentVector(command);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(target, STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    if (master >= 0) close(master);
    for (const char* setting : env) {
      std::string s = setting;
      const size_t equals = s.find('=');
      if (equals == std::string::npos) {
        unsetenv(s.c_str());
      } else {
        setenv(s.substr(0, equals).c_str(), s.substr(equals + 1).c_str(), 1);
      }
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(target);
  CounterRun run;
  if (master >= 0) {
    char buffer[4096];
    bool interrupted = false;
    for (;;) {
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // EIO once the program has ended
      run.stderrText.append(buffer, static_cast<size_t>(got));
      if (!interruptOn.empty() && !interrupted &&
          run.stderrText.find(interruptOn) != std::string::npos) {
        kill(pid, SIGINT);
        interrupted = true;
      }
    }
    close(master);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (where == Stderr::File) run.stderrText = dir.Read("stderr.txt");
  return run;
}

constexpr char Erase[] = "\r\033[K";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ProgressRun, LineAppearsOnATerminalAndIsErased) {
  common::ScratchDir dir;
  dir.Write("input.txt", SpreadWorld(300000));
  const CounterRun onTerminal = StartCounter(
      dir, Stderr::Terminal, {"TERMITE_COUNT_TEST_FIRST_DELAY_MS=0", "NO_PROGRESS"});
  EXPECT_EQ(onTerminal.status, 0);
  EXPECT_EQ(onTerminal.stderrText.rfind("\rtermite_count: ", 0), 0u) << onTerminal.stderrText;
  EXPECT_NE(onTerminal.stderrText.find("/300000 steps, "), std::string::npos);
  EXPECT_TRUE(EndsWith(onTerminal.stderrText, std::string("\033[K") + Erase))
      << onTerminal.stderrText;
  const std::string output = dir.Read("output.txt");

  // The same run with standard error in a file: nothing there, same result.
  dir.Remove("output.txt");
  const CounterRun toFile =
      StartCounter(dir, Stderr::File, {"TERMITE_COUNT_TEST_FIRST_DELAY_MS=0", "NO_PROGRESS"});
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(toFile.stderrText, "");
  EXPECT_EQ(dir.Read("output.txt"), output);
}

TEST(ProgressRun, NoProgressTurnsTheLineOff) {
  common::ScratchDir dir;
  dir.Write("input.txt", SpreadWorld(300000));
  const CounterRun run = StartCounter(dir, Stderr::Terminal,
                             {"TERMITE_COUNT_TEST_FIRST_DELAY_MS=0", "NO_PROGRESS=1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stderrText, "");
}

TEST(ProgressRun, PeriodSkipSaysSoOnce) {
  common::ScratchDir dir;
  dir.Write("input.txt", "1 3 2147483647\r\n2 2 N\r\n");
  const CounterRun run = StartCounter(dir, Stderr::Terminal,
                             {"TERMITE_COUNT_TEST_FIRST_DELAY_MS=0", "NO_PROGRESS"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stderrText, "\rtermite_count: the world repeats every 66 steps from step 1, "
                            "finishing early\033[K" + std::string(Erase));
  EXPECT_EQ(dir.Read("output.txt"), "1\r\n");
}

TEST(ProgressRun, InterruptErasesTheLineAndEndsWith255) {
  common::ScratchDir dir;
  dir.Write("input.txt", SpreadWorld(INT32_MAX));
  const CounterRun run = StartCounter(dir, Stderr::Terminal,
                             {"TERMITE_COUNT_TEST_FIRST_DELAY_MS=0", "NO_PROGRESS"}, " left");
  EXPECT_EQ(run.status, 255);
  EXPECT_TRUE(EndsWith(run.stderrText, Erase)) << run.stderrText;
  bool exists = true;
  dir.Read("output.txt", &exists);
  EXPECT_FALSE(exists);
}

}  // namespace
