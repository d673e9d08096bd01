// Whole runs of termite_count, each in a child process of its own, with
// standard error on a pseudo-terminal and in a file. The child starts the
// run as the program's main does, mostly with the first delay of the line
// set to 0 (SetFirstDelayForTesting), so the line shows at the run's first
// report, after a fixed number of moves on any machine; one run keeps the
// program's own delay and is read against the real clock.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/failure.h"
#include "common/program_name.h"
#include "termite/progress.h"
#include "termite/termite_count.h"
#include "testing/in_process.h"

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
  // When each piece of stderrText reached the terminal: the offset where
  // the piece ends, and the seconds since just before the child was started.
  std::vector<std::pair<size_t, double>> arrivals;
};

// Seconds on the monotonic clock.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

enum class Stderr { Terminal, File };

// Runs termite_count in dir with standard error as given, env set
// (name=value, or name alone to unset) and SIGINT as sigintAtStart when
// the run starts. interruptOn, when not empty, sends a keyboard interrupt
// once the terminal has shown that text; interruptAfter, when above 0,
// sends one that many seconds after the start. ownFirstDelay keeps the
// program's own first delay of the line.
CounterRun StartCounter(const test::ScratchDir& dir, Stderr where,
                        std::initializer_list<const char*> env,
                        const std::string& interruptOn = "",
                        void (*sigintAtStart)(int) = SIG_DFL, double interruptAfter = 0,
                        bool ownFirstDelay = false) {
  int master = -1;
  int target = -1;
  if (where == Stderr::Terminal) {
    int slave = -1;
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    target = slave;
  } else {
    target = open((dir.path() + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  const double start = Now();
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
    signal(SIGINT, sigintAtStart);
    common::SetProgramName("termite_count");
    if (!ownFirstDelay) termite::SetFirstDelayForTesting(0);
    common::SetStopHandler(nullptr);
    common::StartProgram(common::FailureMode::Strict);
    termite::RunCounter();
    _exit(127);
  }
  close(target);
  CounterRun run;
  if (master >= 0) {
    char buffer[4096];
    bool interrupted = false;
    for (;;) {
      if (interruptAfter > 0 && !interrupted && Now() - start >= interruptAfter) {
        kill(pid, SIGINT);
        interrupted = true;
      }
      pollfd ready = {master, POLLIN, 0};
      if (poll(&ready, 1, 20) == 0) continue;
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // EIO once the program has ended
      run.stderrText.append(buffer, static_cast<size_t>(got));
      run.arrivals.emplace_back(run.stderrText.size(), Now() - start);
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

// A progress line as the user reads it.
struct ShownProgress {
  int percent = 0;
  int64_t done = 0, count = 0;
  double movesPerSecond = 0;
  int64_t secondsLeft = 0;
};

// Reads text of the form "termite_count: 41% 880000000/2147483647 steps,
// 610 M moves/s, 1:52 left" (the rate also without M, the time also as
// 1:02:03) into *shown; false when it has another form.
bool ParseProgress(const std::string& text, ShownProgress* shown) {
  long long done = 0, count = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "termite_count: %d%% %lld/%lld steps, %lf%n", &shown->percent, &done,
                  &count, &shown->movesPerSecond, &used) != 4) {
    return false;
  }
  shown->done = done;
  shown->count = count;
  std::string rest = text.substr(static_cast<size_t>(used));
  if (rest.rfind(" M", 0) == 0) {
    shown->movesPerSecond *= 1e6;
    rest.erase(0, 2);
  }
  int a = 0, b = 0, c = 0, end = 0;
  if (std::sscanf(rest.c_str(), " moves/s, %d:%d:%d left%n", &a, &b, &c, &end) == 3) {
    shown->secondsLeft = 3600 * a + 60 * b + c;
  } else if (std::sscanf(rest.c_str(), " moves/s, %d:%d left%n", &a, &b, &end) == 2) {
    shown->secondsLeft = 60 * a + b;
  } else {
    return false;
  }
  return static_cast<size_t>(end) == rest.size();
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ProgressRun, LineAppearsOnATerminalAndIsErased) {
  test::ScratchDir dir;
  dir.Write("input.txt", SpreadWorld(300000));
  const CounterRun onTerminal = StartCounter(
      dir, Stderr::Terminal, {"NO_PROGRESS"});
  EXPECT_EQ(onTerminal.status, 0);
  EXPECT_EQ(onTerminal.stderrText.rfind("\rtermite_count: ", 0), 0u) << onTerminal.stderrText;
  EXPECT_NE(onTerminal.stderrText.find("/300000 steps, "), std::string::npos);
  EXPECT_TRUE(EndsWith(onTerminal.stderrText, std::string("\033[K") + Erase))
      << onTerminal.stderrText;
  const std::string output = dir.Read("output.txt");

  // The same run with standard error in a file: nothing there, same result.
  dir.Remove("output.txt");
  const CounterRun toFile =
      StartCounter(dir, Stderr::File, {"NO_PROGRESS"});
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(toFile.stderrText, "");
  EXPECT_EQ(dir.Read("output.txt"), output);
}

TEST(ProgressRun, NoProgressTurnsTheLineOff) {
  test::ScratchDir dir;
  dir.Write("input.txt", SpreadWorld(300000));
  const CounterRun run = StartCounter(dir, Stderr::Terminal,
                             {"NO_PROGRESS=1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stderrText, "");
}

TEST(ProgressRun, PeriodSkipSaysSoOnce) {
  test::ScratchDir dir;
  dir.Write("input.txt", "1 3 2147483647\r\n2 2 N\r\n");
  const CounterRun run = StartCounter(dir, Stderr::Terminal,
                             {"NO_PROGRESS"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stderrText, "\rtermite_count: the world repeats every 66 steps from step 1, "
                            "finishing early\033[K" + std::string(Erase));
  EXPECT_EQ(dir.Read("output.txt"), "1\r\n");
}

TEST(ProgressRun, InterruptErasesTheLineAndEndsWith255) {
  test::ScratchDir dir;
  dir.Write("input.txt", SpreadWorld(INT32_MAX));
  const CounterRun run = StartCounter(dir, Stderr::Terminal,
                             {"NO_PROGRESS"}, " left");
  EXPECT_EQ(run.status, 255);
  EXPECT_TRUE(EndsWith(run.stderrText, Erase)) << run.stderrText;
  bool exists = true;
  dir.Read("output.txt", &exists);
  EXPECT_FALSE(exists);
}

// An interrupt ignored at the start stays ignored with the line on a
// terminal: the run goes on to its result.
TEST(ProgressRun, InterruptIgnoredAtTheStartStaysIgnored) {
  test::ScratchDir dir;
  dir.Write("input.txt", SpreadWorld(3000000));
  const CounterRun toFile = StartCounter(dir, Stderr::File, {"NO_PROGRESS"});
  ASSERT_EQ(toFile.status, 0);
  const std::string output = dir.Read("output.txt");
  dir.Remove("output.txt");
  const CounterRun run = StartCounter(dir, Stderr::Terminal, {"NO_PROGRESS"}, " left", SIG_IGN);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.stderrText.find(" left"), std::string::npos) << run.stderrText;
  EXPECT_TRUE(EndsWith(run.stderrText, Erase)) << run.stderrText;
  EXPECT_EQ(dir.Read("output.txt"), output);
}

// On the real clock, with the program's own first delay of one second: the
// line first shows after that second, never at once, and its rate and time
// left agree with the time the run has really taken. The child starts after
// `start` and each line is written before it reaches the terminal, so the
// run has taken at most the arrival time when a line is written; a reader
// late by up to two thirds of that only makes the bounds looser.
TEST(ProgressRun, OnTheRealClockLineComesAfterASecondWithATrueRate) {
  test::ScratchDir dir;
  dir.Write("input.txt", SpreadWorld(INT32_MAX));
  const CounterRun run = StartCounter(dir, Stderr::Terminal, {"NO_PROGRESS"}, "", SIG_DFL, 3.5, true);
  EXPECT_EQ(run.status, 255);
  int lines = 0;
  int64_t lastDone = 0;
  size_t arrival = 0;
  // Each write is "\r", a text and "\033[K"; the last erases the line.
  for (size_t at = run.stderrText.find('\r'); at != std::string::npos;) {
    const size_t next = run.stderrText.find('\r', at + 1);
    std::string text = run.stderrText.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    const size_t end = next == std::string::npos ? run.stderrText.size() : next;
    at = next;
    ASSERT_TRUE(text.size() >= 3 && text.compare(text.size() - 3, 3, "\033[K") == 0) << text;
    text.resize(text.size() - 3);
    if (text.empty()) continue;
    while (run.arrivals[arrival].first < end) ++arrival;
    const double arrived = run.arrivals[arrival].second;
    SCOPED_TRACE(text + " at " + std::to_string(arrived) + " s");
    ShownProgress shown;
    ASSERT_TRUE(ParseProgress(text, &shown));
    ++lines;
    EXPECT_GE(arrived, 1.0) << "the line shows only after its first delay";
    EXPECT_EQ(shown.count, INT32_MAX);
    EXPECT_GT(shown.done, lastDone);
    lastDone = shown.done;
    EXPECT_EQ(shown.percent, shown.done * 100 / INT32_MAX);
    // Moves per second over the most and the least time the run can have
    // taken.
    const double done = static_cast<double>(shown.done);
    const double moves = 100.0 * done;
    EXPECT_GE(shown.movesPerSecond, 0.9 * moves / arrived - 5e4);
    EXPECT_LE(shown.movesPerSecond, 1.1 * 3 * moves / arrived + 5e4);
    const double restPerDone = (INT32_MAX - done) / done;
    EXPECT_LE(shown.secondsLeft, restPerDone * arrived + 1);
    EXPECT_GE(shown.secondsLeft, restPerDone * arrived / 3 - 1);
  }
  EXPECT_GE(lines, 2) << run.stderrText;
}

}  // namespace
