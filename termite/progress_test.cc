#include "termite/progress.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "common/message_line.h"
#include "common/program_name.h"
#include "common/signals.h"
#include "testing/target_needs.h"

namespace termite {
namespace {

// The program these lines stand for, as its main names it.
[[maybe_unused]] const bool named = (common::SetProgramName("termite_count"), true);

TEST(ProgressClock, SecondsHave64Bits) {
  // The clock's seconds (time_t) have 64 bits on every machine, 32-bit
  // ones included, so that no reading of the clock ends in 2038.
  if (const char* why = test::WhyNot("time-64")) GTEST_SKIP() << why;
  EXPECT_EQ(sizeof(time_t), 8u);
}

TEST(ProgressText, TableOfRuns) {
  const struct {
    const char* name;
    int32_t done, count;
    int termites;
    double seconds;
    const char* text;
  } cases[] = {
      {"start", 0, 100, 1, 0.0, "0% 0/100 steps"},
      {"a quarter, slow", 1000, 4000, 100, 2.0,
       "25% 1000/4000 steps, 50000 moves/s, 0:06 left"},
      {"middle", 880000000, INT32_MAX, 1, 1.0,
       "40% 880000000/2147483647 steps, 880 M moves/s, 0:01 left"},
      {"near the end", 2147483000, INT32_MAX, 100, 350.0,
       "99% 2147483000/2147483647 steps, 614 M moves/s, 0:00 left"},
      {"hours left", 1000000, 5000000, 10, 1000.0,
       "20% 1000000/5000000 steps, 10000 moves/s, 1:06:40 left"},
      {"millions with a decimal", 300000, 1000000, 10, 1.0,
       "30% 300000/1000000 steps, 3.0 M moves/s, 0:02 left"},
      {"very slow", 10, INT32_MAX, 1, 100.0,
       "0% 10/2147483647 steps, 0 moves/s, more than 99 h left"},
      {"very fast", 2000000000, INT32_MAX, 100, 100.0,
       "93% 2000000000/2147483647 steps, 2000 M moves/s, 0:07 left"},
      {"done", 4000, 4000, 1, 3.0, "100% 4000/4000 steps, 1333 moves/s, 0:00 left"},
      // Where the forms change: at one hour left, at 100 hours, at 10^5
      // and 10^7 moves a second.
      {"just under an hour", 1000, 3600000, 1, 1.0,
       "0% 1000/3600000 steps, 1000 moves/s, 59:59 left"},
      {"an hour", 1000, 3601000, 1, 1.0, "0% 1000/3601000 steps, 1000 moves/s, 1:00:00 left"},
      {"just under 100 hours", 1000, 360000000, 1, 1.0,
       "0% 1000/360000000 steps, 1000 moves/s, 99:59:59 left"},
      {"100 hours", 1000, 360001000, 1, 1.0,
       "0% 1000/360001000 steps, 1000 moves/s, more than 99 h left"},
      {"just under 10^5", 99999, 199998, 1, 1.0,
       "50% 99999/199998 steps, 99999 moves/s, 0:01 left"},
      {"10^5", 100000, 200000, 1, 1.0, "50% 100000/200000 steps, 0.1 M moves/s, 0:01 left"},
      {"just under 10^7", 9999999, 19999998, 1, 1.0,
       "50% 9999999/19999998 steps, 10.0 M moves/s, 0:01 left"},
      {"10^7", 10000000, 20000000, 1, 1.0, "50% 10000000/20000000 steps, 10 M moves/s, 0:01 left"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgressText(c.done, c.count, c.termites, c.seconds), c.text) << c.name;
  }
  EXPECT_EQ(PeriodText(1, 67), "the world repeats every 66 steps from step 1, finishing early");
}

// A pipe whose reading end never blocks.
struct Pipe {
  Pipe() {
    EXPECT_EQ(pipe(ends), 0);
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    close(ends[0]);
    close(ends[1]);
  }
  int ends[2] = {-1, -1};
};

// A ProgressLine on a fake clock, writing to a pipe. The clock, like the
// real one, does not start at 0: now counts the seconds since the line was
// made, and the line reads them from a start far from 0.
struct FakeTerminal {
  // What reached the terminal since the last call.
  std::string Take() {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(wire.ends[0], buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
  }
  Pipe wire;
  double now = 0;
  ProgressLine line{100, 1.0, [this] { return 86400.0 + now; }, wire.ends[1]};
};

// The bytes that show text in place of the line.
std::string Shown(const std::string& text) { return "\rtermite_count: " + text + "\033[K"; }

constexpr char Erase[] = "\r\033[K";

TEST(ProgressLine, ShowsAfterTheFirstDelayAtMostEveryInterval) {
  FakeTerminal terminal;
  const struct {
    double at;
    int32_t done;
    bool written;
  } calls[] = {{0.5, 100, false}, {0.99, 200, false}, {1.0, 210, true},
               {1.1, 220, false}, {1.25, 250, true},  {1.26, 260, false}, {3.0, 600, true}};
  for (const auto& call : calls) {
    terminal.now = call.at;
    terminal.line.StepsDone(call.done, 1000);
    EXPECT_EQ(terminal.Take(),
              call.written ? Shown(ProgressText(call.done, 1000, 100, call.at)) : "")
        << "at " << call.at;
  }
  terminal.line.Finish();
  EXPECT_EQ(terminal.Take(), Erase);
}

TEST(ProgressLine, PeriodFoundShowsOnceAndStays) {
  FakeTerminal terminal;
  terminal.now = 2.0;
  terminal.line.StepsDone(100, 1000);
  terminal.now = 3.0;
  terminal.line.PeriodFound(1, 67);
  terminal.now = 9.0;
  terminal.line.StepsDone(101, 1000);
  terminal.line.Finish();
  EXPECT_EQ(terminal.Take(),
            Shown(ProgressText(100, 1000, 100, 2.0)) + Shown(PeriodText(1, 67)) + Erase);
}

TEST(ProgressLine, ShortRunWritesNothing) {
  FakeTerminal terminal;
  terminal.now = 0.5;
  terminal.line.StepsDone(100, 1000);
  terminal.line.PeriodFound(1, 67);
  terminal.line.Finish();
  EXPECT_EQ(terminal.Take(), "");
}

// Once the line is done, a keyboard interrupt has nothing of it to erase:
// the cleanup registered for it no longer runs.
TEST(ProgressLine, FinishClearsTheInterruptCleanup) {
  if (const char* why = test::WhyNot("fork-and-signals")) GTEST_SKIP() << why;
  FakeTerminal terminal;
  const pid_t pid = fork();
  if (pid == 0) {
    static int wireFd = terminal.wire.ends[1];
    common::StartSignalHandling();
    common::SetInterruptCleanup([] { common::MessageLine::EraseInPlace(wireFd); });
    terminal.line.Finish();
    raise(SIGINT);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), common::InterruptStatus);
  EXPECT_EQ(terminal.Take(), "");
}

}  // namespace
}  // namespace termite
