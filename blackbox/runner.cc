// Runs every case of every table in the case folder against the built
// program: each in a fresh temporary directory holding the input file and
// an output file with known content, checking the output file's bytes, the
// standard output, the exit status and, where the case gives it, the
// standard error.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "blackbox/case_table.h"
#include "common/program_command.h"
#include "common/read_file.h"

namespace blackbox {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What an output file holds before the program runs.
const char Previous[] = "previous contents\r\n";
constexpr int TimeoutSeconds = 60;

// Whether the programs are built with AddressSanitizer, whose shadow memory
// needs far more address space than any limit a case sets.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

bool Has(const Case& c, const std::string& word) {
  return std::find(c.setup.begin(), c.setup.end(), word) != c.setup.end();
}

// The value of the set-up word prefix (such as "sigint="), "" when absent.
std::string ValueOf(const Case& c, const std::string& prefix) {
  for (const auto& w : c.setup) {
    if (w.rfind(prefix, 0) == 0) return w.substr(prefix.size());
  }
  return "";
}

long long NumberAfter(const Case& c, const std::string& prefix) {
  const std::string value = ValueOf(c, prefix);
  return value.empty() ? -1 : std::stoll(value);
}

long long SizeAfter(const Case& c, const std::string& prefix) {
  unsigned long long size = 0;
  const std::string value = ValueOf(c, prefix);
  return !value.empty() && ParseSize(value, &size) ? static_cast<long long>(size) : -1;
}

std::string Visible(const std::string& s) {
  std::string out;
  for (unsigned char ch : s) {
    if (ch == '\r') out += "\\r";
    else if (ch == '\n') out += "\\n";
    else if (ch < 32 || ch >= 127) {
      char b[8];
      snprintf(b, sizeof b, "\\x%02x", ch);
      out += b;
    } else out += static_cast<char>(ch);
  }
  return out;
}

// text with every "<program>" replaced by program.
std::string WithProgram(std::string text, const std::string& program) {
  static const std::string Mark = "<program>";
  for (size_t at = text.find(Mark); at != std::string::npos; at = text.find(Mark, at)) {
    text.replace(at, Mark.size(), program);
    at += program.size();
  }
  return text;
}

// Writes count spaces to out.
void WriteBlanks(std::ofstream& out, long long count) {
  const std::string block(1 << 20, ' ');
  for (; count > 0; count -= static_cast<long long>(block.size())) {
    out.write(block.data(), static_cast<std::streamsize>(
                                std::min<long long>(count, static_cast<long long>(block.size()))));
  }
}

// The folder of a program's bundled example: its input file, and its
// output as expected-<output file name>.
fs::path ExampleDir(const std::string& program) {
  return fs::path(BLACKBOX_CASE_DIR) / ".." / ".." / "examples" / program;
}

// The bytes of the case's input: the input field, or with "example" the
// program's bundled example input; "" when there is no such example.
std::string InputBytes(const Case& c, const std::string& program, const fs::path& input) {
  if (!Has(c, "example")) return c.input;
  return common::ReadFile((ExampleDir(program) / input.filename()).string());
}

// Makes the input file as the case's set-up words say; bytes are the
// case's input.
void MakeInput(const fs::path& dir, const fs::path& input, const Case& c,
               const std::string& bytes) {
  if (Has(c, "input-dir")) {
    fs::create_directory(input);
  } else if (Has(c, "input-fifo")) {
    ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
  } else if (Has(c, "input-zero")) {
    fs::create_symlink("/dev/zero", input);
  } else if (Has(c, "input-dangling")) {
    fs::create_symlink(dir / "gone.txt", input);
  } else if (Has(c, "input-dangling-dir")) {
    fs::create_symlink(dir / "missing" / input.filename(), input);
  } else if (!Has(c, "no-input")) {
    std::ofstream out(input, std::ios::binary);
    WriteBlanks(out, SizeAfter(c, "blanks-before="));
    out << bytes;
    WriteBlanks(out, SizeAfter(c, "blanks-after="));
    ASSERT_TRUE(out.good()) << "cannot write " << input;
  }
}

// Makes the output file as the case's set-up words say.
void MakeOutput(const fs::path& dir, const fs::path& output, const Case& c) {
  if (Has(c, "output-dir")) {
    fs::create_directory(output);
  } else if (Has(c, "output-full")) {
    fs::create_symlink("/dev/full", output);
  } else if (Has(c, "output-dangling")) {
    fs::create_symlink(dir / "made.txt", output);
  } else if (Has(c, "output-dangling-dir")) {
    fs::create_symlink(dir / "missing" / output.filename(), output);
  } else if (!Has(c, "no-output")) {
    std::ofstream(output, std::ios::binary) << Previous;
  }
}

// pidfd_open(2) and pidfd_send_signal(2), called directly: not every C
// library declares them for C++.
int PidfdOpen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }
void PidfdSignal(int pidfd, int sig) { syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0); }

struct Outcome {
  int status = -1;
  std::string console;
  std::string errors;
};

// How the child sets up its run, worked out from the case before the fork.
struct ChildSetup {
  std::string gone;         // the working directory to remove, or ""
  std::string nofile;       // BLACKBOX_NOFILE for the fault shim, or ""
  std::string readEio;      // BLACKBOX_READ_EIO for the fault shim, or ""
  long long memory = -1;    // the address-space limit, or -1
  bool sigintIgnored = false;
};

ChildSetup SetupOf(const fs::path& dir, const Case& c) {
  ChildSetup setup;
  if (Has(c, "cwd-deleted")) setup.gone = (dir / "gone").string();
  const long long nofile = NumberAfter(c, "nofile=");
  const long long readEio = NumberAfter(c, "read-eio=");
  if (nofile >= 0) setup.nofile = std::to_string(nofile);
  if (readEio >= 0) setup.readEio = std::to_string(readEio);
  setup.memory = SizeAfter(c, "memory=");
  setup.sigintIgnored = Has(c, "sigint-ignored");
  return setup;
}

// In the child between fork and exec: sets up the run and starts the
// program with argv (common::ProgramCommand). The runner has no other
// thread while it forks; still, everything that needs the case's text was
// worked out before (SetupOf).
[[noreturn]] void StartChild(char* const* argv, const fs::path& dir,
                             const ChildSetup& setup, int consoleFd, int errorFd) {
  dup2(consoleFd, 1);
  dup2(errorFd, 2);
  int devnull = open("/dev/null", O_RDWR);
  dup2(devnull, 0);
  close(devnull);
  if (chdir(dir.c_str()) != 0) _exit(127);
  if (!setup.gone.empty()) {
    // The program's working directory is gone before it starts.
    if (chdir("gone") != 0 || rmdir(setup.gone.c_str()) != 0) _exit(127);
  }
  if (!setup.nofile.empty() || !setup.readEio.empty()) {
    // The faults are set up by a preloaded library once the loader is done.
    if (!setup.nofile.empty()) setenv("BLACKBOX_NOFILE", setup.nofile.c_str(), 1);
    if (!setup.readEio.empty()) setenv("BLACKBOX_READ_EIO", setup.readEio.c_str(), 1);
    setenv("LD_PRELOAD", BLACKBOX_FAULT_SHIM, 1);
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
  }
  if (setup.memory >= 0) {
    struct rlimit limit = {static_cast<rlim_t>(setup.memory), static_cast<rlim_t>(setup.memory)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
  }
  signal(SIGINT, setup.sigintIgnored ? SIG_IGN : SIG_DFL);
  signal(SIGPIPE, SIG_DFL);
  execv(argv[0], argv);
  _exit(127);
}

// Writes bytes into the named pipe fifo once a reader has it open, without
// ever blocking for long, then closes it; gives up when stop is set.
void Feed(const fs::path& fifo, const std::string& bytes, const std::atomic<bool>& stop) {
  int fd = -1;
  while (!stop && (fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
    if (errno != ENXIO && errno != EINTR) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (fd < 0) return;
  size_t done = 0;
  while (!stop && done < bytes.size()) {
    ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote > 0) {
      done += static_cast<size_t>(wrote);
    } else if (wrote < 0 && (errno == EAGAIN || errno == EINTR)) {
      struct pollfd wait = {fd, POLLOUT, 0};
      poll(&wait, 1, 50);
    } else {
      break;  // the reader has gone
    }
  }
  close(fd);
}

// Runs binary in dir as the case says; bytes are the case's input, which
// feed= writes into the input pipe.
Outcome Launch(const std::string& binary, const fs::path& dir, const fs::path& input,
               const std::string& bytes, const Case& c) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  int errorFd = memfd_create("stderr", MFD_CLOEXEC);
  if (errorFd < 0) return {};
  const ChildSetup setup = SetupOf(dir, c);
  std::vector<std::string> command = common::ProgramCommand(binary);
  const std::vector<char*> argv = common::ArgumentVector(command);
  pid_t pid = fork();
  if (pid == 0) StartChild(argv.data(), dir, setup, pipeFds[1], errorFd);
  close(pipeFds[1]);
  // The child is signalled through a pidfd, which stays bound to it: once
  // it has been reaped a signal fails with ESRCH instead of reaching
  // another process that was given the same id.
  const int pidfd = pid > 0 ? PidfdOpen(pid) : -1;
  auto signalChild = [pidfd](int sig) {
    if (pidfd >= 0) PidfdSignal(pidfd, sig);
  };

  // One thread sends the SIGINT of the case and kills a program that hangs
  // past the time-out; it ends as soon as the program has ended.
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  const Clock::time_point start = Clock::now();
  const long long sigintAfter = NumberAfter(c, "sigint=");
  std::thread timer([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (sigintAfter >= 0 &&
        !ended.wait_until(lock, start + std::chrono::milliseconds(sigintAfter),
                          [&] { return done; })) {
      signalChild(SIGINT);
    }
    if (!ended.wait_until(lock, start + std::chrono::seconds(TimeoutSeconds),
                          [&] { return done; })) {
      signalChild(SIGKILL);
    }
  });
  std::atomic<bool> stopFeeding{false};
  std::thread feeder;
  const long long feedAfter = NumberAfter(c, "feed=");
  if (feedAfter >= 0) {
    feeder = std::thread([&] {
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (ended.wait_until(lock, start + std::chrono::milliseconds(feedAfter),
                             [&] { return done; })) {
          return;
        }
      }
      Feed(input, bytes, stopFeeding);
    });
  }

  Outcome outcome;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    outcome.console.append(buffer, static_cast<size_t>(got));
  }
  close(pipeFds[0]);
  int st = 0;
  if (pid > 0) waitpid(pid, &st, 0);
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  stopFeeding = true;
  ended.notify_all();
  timer.join();
  if (feeder.joinable()) feeder.join();
  if (pidfd >= 0) close(pidfd);
  outcome.errors = common::TakeMemoryFile(errorFd);
  if (pid > 0 && WIFEXITED(st)) outcome.status = WEXITSTATUS(st);
  else if (pid > 0 && WIFSIGNALED(st)) outcome.status = 1000 + WTERMSIG(st);
  return outcome;
}

void RunCase(const CaseTable& table, const std::string& program, const Case& c) {
  if (Sanitized && !ValueOf(c, "memory=").empty()) {
    GTEST_SKIP() << "an address-space limit leaves no room for the sanitizer's shadow memory";
  }
  const std::string binary = std::string(BLACKBOX_BIN_DIR) + "/" + program;
  ASSERT_TRUE(fs::exists(binary)) << binary << " is not built";
  std::string pattern = (fs::temp_directory_path() / "blackboxXXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path input = dir / table.inputName;
  const fs::path output = dir / table.outputName;
  const std::string bytes = InputBytes(c, program, input);
  if (Has(c, "example")) {
    ASSERT_FALSE(bytes.empty()) << "no example input for " << program;
  }
  MakeInput(dir, input, c, bytes);
  MakeOutput(dir, output, c);
  if (Has(c, "cwd-deleted")) fs::create_directory(dir / "gone");

  Outcome got = Launch(binary, dir, input, bytes, c);
  EXPECT_EQ(got.status, c.status) << "exit status";
  EXPECT_TRUE(ConsoleMatches(c.console, got.console))
      << "console: expected \"" << Visible(c.console) << "\", got \""
      << Visible(got.console) << "\"";
  if (c.checkErrors) {
    EXPECT_EQ(Visible(got.errors), Visible(WithProgram(c.errors, program))) << "standard error";
  }
  if (c.output != "<any>" && !Has(c, "output-dir") && !Has(c, "output-full")) {
    bool exists = false;
    std::string written = common::ReadFile(output.string(), &exists);
    if (c.output == "<absent>") {
      EXPECT_FALSE(exists) << "output file exists: \"" << Visible(written) << "\"";
    } else if (c.output == "<unchanged>") {
      EXPECT_TRUE(exists) << "output file was removed";
      EXPECT_EQ(Visible(written), Visible(Previous)) << "output file was changed";
    } else {
      std::string expected = c.output;
      if (c.output == "<example>") {
        const fs::path name = "expected-" + output.filename().string();
        expected = common::ReadFile((ExampleDir(program) / name).string());
      }
      EXPECT_TRUE(exists) << "no output file";
      EXPECT_EQ(Visible(written), Visible(expected)) << "output file";
    }
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

class CaseTest : public testing::Test {
 public:
  CaseTest(const CaseTable* table, std::string program, Case c)
      : table_(table), program_(std::move(program)), case_(std::move(c)) {}
  void TestBody() override { RunCase(*table_, program_, case_); }

 private:
  const CaseTable* table_;
  std::string program_;
  Case case_;
};

}  // namespace
}  // namespace blackbox

int main(int argc, char** argv) {
  using namespace blackbox;
  testing::InitGoogleTest(&argc, argv);
  // A program that leaves its input pipe early must not end the runner.
  signal(SIGPIPE, SIG_IGN);
  static std::vector<CaseTable> tables;
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(BLACKBOX_CASE_DIR)) {
    if (entry.path().extension() == ".cases") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  tables.reserve(paths.size());
  for (const auto& path : paths) {
    CaseTable table;
    std::string error;
    if (!ParseCaseTable(path.string(), &table, &error)) {
      fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    tables.push_back(std::move(table));
  }
  for (const CaseTable& table : tables) {
    const bool several = table.programs.size() > 1;
    for (const std::string& program : table.programs) {
      for (const Case& c : table.cases) {
        const std::string only = ValueOf(c, "only=");
        if (!only.empty() && only != program) continue;
        std::string file = std::string(BLACKBOX_CASE_DIR) + "/" + c.table + ".cases";
        std::string name = several ? program + "." + c.name : c.name;
        testing::RegisterTest(c.table.c_str(), name.c_str(), nullptr, nullptr, file.c_str(),
                              c.line, [&table, program, c]() -> testing::Test* {
                                return new CaseTest(&table, program, c);
                              });
      }
    }
  }
  return RUN_ALL_TESTS();
}
