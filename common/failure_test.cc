#include "common/failure.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "common/arith.h"
#include "common/writer.h"
#include "testing/in_process.h"
#include "testing/target_needs.h"

namespace common {
namespace {

// True when text is one failure report line, "Runtime error NNN at
// XXXX:XXXX." and CR LF, with failure number; sets *number to its digits.
bool IsReport(const std::string& text, std::string* number = nullptr) {
  const std::string head = "Runtime error ";
  if (text.size() != head.size() + 3 + 4 + 9 + 3 || text.compare(0, head.size(), head) != 0) {
    return false;
  }
  std::string digits = text.substr(head.size(), 3);
  std::string location = text.substr(head.size() + 7, 9);
  for (char c : digits) if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  for (size_t i = 0; i < location.size(); ++i) {
    char c = location[i];
    bool ok = i == 4 ? c == ':' : (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'));
    if (!ok) return false;
  }
  if (text.compare(head.size() + 3, 4, " at ") != 0 || text.substr(text.size() - 3) != ".\r\n") {
    return false;
  }
  if (number != nullptr) *number = digits;
  return true;
}

TEST(RunError, ReportAndStatus) {
  test::ProgramResult r = test::RunInProcess([] { RunError(2); }, FailureMode::Strict);
  EXPECT_EQ(r.status, 2);
  std::string number;
  ASSERT_TRUE(IsReport(r.console, &number)) << r.console;
  EXPECT_EQ(number, "002");
}

TEST(RunError, LocationNamesTheCallingPlace) {
  auto fail = [] { CheckRange(40000, -32768, 32767); };
  test::ProgramResult a = test::RunInProcess(fail, FailureMode::Strict);
  test::ProgramResult b = test::RunInProcess(fail, FailureMode::Strict);
  test::ProgramResult c = test::RunInProcess([] { CheckRange(-1, 0, 3); }, FailureMode::Strict);
  EXPECT_EQ(a.status, 201);
  EXPECT_EQ(a.console, b.console);  // same place, same location
  EXPECT_NE(a.console, c.console);  // different places differ
}

// A location is the same on every machine: the file number is FNV-1a over
// the bytes of the last path component, each taken as 0..255 whether char
// is signed (x86-64) or not (arm64, s390x), folded to 16 bits; the line is
// its low 16 bits.
TEST(FormatLocation, SameOnEveryMachine) {
  const struct {
    const char* file;
    unsigned line;
    const char* location;
  } cases[] = {
      {"termite/world.cc", 1, "0668:0001"},
      {"world.cc", 0x12345, "0668:2345"},
      {"common/caf\xc3\xa9.cc", 7, "4A47:0007"},  // bytes above 127
  };
  for (const auto& c : cases) {
    char location[10];
    FormatLocation(SourcePlace(c.file, c.line), location);
    EXPECT_STREQ(location, c.location) << c.file;
  }
}

TEST(RunError, ConsoleTextComesBeforeTheReport) {
  test::ProgramResult r = test::RunInProcess(
      [] {
        Console().WriteString("hello");
        Console().EndLine();
        Div16(1, 0);
      },
      FailureMode::Strict);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.console.substr(0, 7), "hello\r\n");
  EXPECT_TRUE(IsReport(r.console.substr(7)));
}

TEST(CheckFailure, StrictStopsWithPendingNumberLenientGoesOn) {
  test::ProgramResult strict = test::RunInProcess(
      [] {
        SetPendingFailure(106);
        CheckFailure();
        ExitProgram(0);
      },
      FailureMode::Strict);
  EXPECT_EQ(strict.status, 106);
  test::ProgramResult lenient = test::RunInProcess(
      [] {
        SetPendingFailure(106);
        CheckFailure();
        CheckRange(40000, -32768, 32767);
        Console().WriteString("silenced");
        ExitProgram(0);
      },
      FailureMode::Lenient);
  EXPECT_EQ(lenient.status, 0);
  EXPECT_EQ(lenient.console, "");
}

TEST(ExitProgram, FlushesConsoleWithoutReport) {
  test::ProgramResult r = test::RunInProcess(
      [] {
        Console().WriteString("Viga");
        Console().EndLine();
        ExitProgram(0);
      },
      FailureMode::Lenient);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, "Viga\r\n");
}

TEST(OutOfMemory, HandlerEndsWith203AndItsReport) {
  // The installed handler is what operator new calls when it gets no
  // memory; it stops in both modes, with the report.
  for (FailureMode mode : {FailureMode::Strict, FailureMode::Lenient}) {
    test::ProgramResult r = test::RunInProcess([] { std::get_new_handler()(); }, mode);
    EXPECT_EQ(r.status, 203);
    std::string number;
    ASSERT_TRUE(IsReport(r.console, &number)) << r.console;
    EXPECT_EQ(number, "203");
  }
}

TEST(OutOfMemory, AllocationThatCannotBeMet) {
  if (const char* why = test::WhyNot("failed-allocation")) GTEST_SKIP() << why;
  // A real allocation that cannot be met, from a program's own code: more
  // than half the address space, which the C library refuses on every
  // machine (a fixed 2^60 is 0 where size_t has 32 bits).
  test::ProgramResult real = test::RunInProcess(
      [] {
        volatile size_t size = size_t{PTRDIFF_MAX} + 1;
        static char* volatile kept;  // so that the allocation is not left out
        kept = new char[size];
        delete[] kept;
        ExitProgram(0);
      },
      FailureMode::Strict);
  EXPECT_EQ(real.status, 203);
  EXPECT_TRUE(IsReport(real.console)) << real.console;
}

// The SIGINT disposition after StartProgram, when it was before at start.
void (*InterruptAfterStart(void (*atStart)(int)))(int) {
  struct sigaction saved, start, now;
  std::memset(&start, 0, sizeof start);
  start.sa_handler = atStart;
  sigemptyset(&start.sa_mask);
  sigaction(SIGINT, &start, &saved);
  StartProgram(FailureMode::Strict);
  sigaction(SIGINT, &saved, &now);
  return now.sa_handler;
}

TEST(StartProgram, KeepsAnInheritedIgnoreOfTheInterrupt) {
  EXPECT_EQ(InterruptAfterStart(SIG_IGN), SIG_IGN);
  void (*handler)(int) = InterruptAfterStart(SIG_DFL);
  EXPECT_NE(handler, SIG_DFL);
  EXPECT_NE(handler, SIG_IGN);
}

TEST(StartProgram, InterruptEndsWith255WithoutReport) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGINT, SIG_DFL);
    StartProgram(FailureMode::Strict);
    raise(SIGINT);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
}

TEST(Arith, WrapsAndDivides) {
  EXPECT_EQ(Wrap16(40000), -25536);
  EXPECT_EQ(Add16(32767, 1), -32768);
  EXPECT_EQ(Sub16(-32768, 1), 32767);
  EXPECT_EQ(Mul16(200, 200), -25536);
  EXPECT_EQ(Add32(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(Mul32(65536, 65536), 0);
  EXPECT_EQ(Div16(-7, 2), -3);
  EXPECT_EQ(test::RunInProcess([] { Div16(-32768, -1); }, FailureMode::Strict).status, 200);
  EXPECT_EQ(test::RunInProcess([] { Narrow16(32768); }, FailureMode::Strict).status, 201);
  int16_t lenient = 0;
  test::RunInProcess([&] { lenient = Narrow16(40000); ExitProgram(0); }, FailureMode::Lenient);
  EXPECT_EQ(lenient, -25536);
}

}  // namespace
}  // namespace common
