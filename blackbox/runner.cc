// Runs every case of every table in the case folder against the built
// program: each in a fresh temporary directory holding the input file and
// an output file with known content, checking the output file's bytes, the
// standard output, the exit status and, where the case gives it, the
// standard error.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "blackbox/case_table.h"
#include "common/failure.h"
#include "common/program_command.h"
#include "common/read_file.h"

namespace blackbox {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What an output file holds before the program runs.
const char Previous[] = "previous contents\r\n";
constexpr int TimeoutSeconds = 60;

// The programs under test are Windows programs, run under wine
// (scripts/cross windows).
#ifdef BLACKBOX_WINDOWS
constexpr bool WindowsPrograms = true;
#else
constexpr bool WindowsPrograms = false;
#endif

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
  } else if (Has(c, "output-fifo-reader-gone")) {
    ASSERT_EQ(mkfifo(output.c_str(), 0600), 0);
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
  std::string createErrno;  // BLACKBOX_CREATE_ERRNO for the fault shim, or ""
  bool noMemory = false;    // the no-memory shim
  long long memory = -1;    // the address-space limit, or -1
  long long fileSize = -1;  // the file-size limit, or -1
  long long stack = -1;     // the stack size limit, or -1
  bool sigintIgnored = false;
  bool progressAllowed = false;  // NO_PROGRESS unset
  bool errorsClosed = false;
  bool errorsFull = false;
};

ChildSetup SetupOf(const fs::path& dir, const Case& c) {
  ChildSetup setup;
  if (Has(c, "cwd-deleted")) setup.gone = (dir / "gone").string();
  const long long nofile = NumberAfter(c, "nofile=");
  const long long readEio = NumberAfter(c, "read-eio=");
  if (nofile >= 0) setup.nofile = std::to_string(nofile);
  if (readEio >= 0) setup.readEio = std::to_string(readEio);
  const long long createErrno = NumberAfter(c, "create-errno=");
  if (createErrno >= 0) setup.createErrno = std::to_string(createErrno);
  setup.noMemory = Has(c, "no-memory");
  setup.memory = SizeAfter(c, "memory=");
  setup.fileSize = SizeAfter(c, "file-size-limit=");
  setup.stack = SizeAfter(c, "stack=");
  setup.sigintIgnored = Has(c, "sigint-ignored");
  setup.progressAllowed = Has(c, "stderr-pty");
  setup.errorsClosed = Has(c, "stderr-closed");
  setup.errorsFull = Has(c, "stderr-full");
  return setup;
}

// In the child between fork and exec: sets up the run and starts the
// program with argv (common::ProgramCommand). The runner has no other
// thread while it forks; still, everything that needs the case's text was
// worked out before (SetupOf).
[[noreturn]] void StartChild(char* const* argv, const fs::path& dir,
                             const ChildSetup& setup, int consoleFd, int errorFd) {
  // A Windows program runs in a process of its own that wine starts from
  // the one started here; both form one group, which takes the signals as
  // a terminal's Ctrl-C reaches its foreground group.
  if (WindowsPrograms) setpgid(0, 0);
  dup2(consoleFd, 1);
  if (setup.errorsClosed) {
    close(2);
  } else if (setup.errorsFull) {
    int full = open("/dev/full", O_WRONLY);
    dup2(full, 2);
    close(full);
  } else {
    dup2(errorFd, 2);
  }
  int devnull = open("/dev/null", O_RDWR);
  dup2(devnull, 0);
  close(devnull);
  if (chdir(dir.c_str()) != 0) _exit(127);
  if (!setup.gone.empty()) {
    // The program's working directory is gone before it starts.
    if (chdir("gone") != 0 || rmdir(setup.gone.c_str()) != 0) _exit(127);
  }
  if (!setup.nofile.empty() || !setup.readEio.empty() || !setup.createErrno.empty()) {
    // The faults are set up by a preloaded library once the loader is done.
    if (!setup.nofile.empty()) setenv("BLACKBOX_NOFILE", setup.nofile.c_str(), 1);
    if (!setup.readEio.empty()) setenv("BLACKBOX_READ_EIO", setup.readEio.c_str(), 1);
    if (!setup.createErrno.empty()) {
      setenv("BLACKBOX_CREATE_ERRNO", setup.createErrno.c_str(), 1);
    }
    setenv("LD_PRELOAD", BLACKBOX_FAULT_SHIM, 1);
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
  }
  if (setup.noMemory) setenv("LD_PRELOAD", BLACKBOX_NO_MEMORY_SHIM, 1);
  if (setup.memory >= 0) {
    struct rlimit limit = {static_cast<rlim_t>(setup.memory), static_cast<rlim_t>(setup.memory)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
  }
  if (setup.fileSize >= 0) {
    struct rlimit limit = {static_cast<rlim_t>(setup.fileSize),
                           static_cast<rlim_t>(setup.fileSize)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  }
  if (setup.stack >= 0) {
    struct rlimit limit = {static_cast<rlim_t>(setup.stack), static_cast<rlim_t>(setup.stack)};
    if (setrlimit(RLIMIT_STACK, &limit) != 0) _exit(127);
  }
  if (setup.progressAllowed) unsetenv("NO_PROGRESS");
  // The program starts with the signals as a shell would leave them.
  signal(SIGINT, setup.sigintIgnored ? SIG_IGN : SIG_DFL);
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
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

// Opens the named pipe fifo for reading and fills it to the brim; returns
// the read end, its only reader, or -1. A program that opens the pipe for
// writing gets in, and its first write waits until that reader has gone,
// then fails with EPIPE.
int OpenFullFifo(const fs::path& fifo) {
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader < 0) return -1;
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0) {
    char block[4096];
    std::memset(block, 'x', sizeof block);
    while (write(writer, block, sizeof block) > 0) {}
    while (write(writer, block, 1) > 0) {}
    close(writer);
  }
  return reader;
}

// True when process pid has the file of info open for writing. (Between
// fork and exec the child also holds the runner's read end.)
bool HasOpenForWriting(pid_t pid, const struct stat& info) {
  const std::string proc = "/proc/" + std::to_string(pid);
  DIR* listing = opendir((proc + "/fd").c_str());
  if (listing == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(listing)) {
    struct stat held;
    if (entry->d_name[0] == '.' ||
        stat((proc + "/fd/" + entry->d_name).c_str(), &held) != 0 ||
        held.st_dev != info.st_dev || held.st_ino != info.st_ino) {
      continue;
    }
    // The descriptor's flags, in octal, on the line "flags:" of fdinfo.
    std::ifstream fdinfo(proc + "/fdinfo/" + entry->d_name);
    std::string word;
    unsigned flags = 0;
    while (fdinfo >> word && word != "flags:") {}
    if (fdinfo >> std::oct >> flags && (flags & O_ACCMODE) == O_WRONLY) {
      found = true;
      break;
    }
  }
  closedir(listing);
  return found;
}

// Runs binary in dir as the case says; bytes are the case's input, which
// feed= writes into the input pipe; output is the output file's path.
Outcome Launch(const std::string& binary, const fs::path& dir, const fs::path& input,
               const fs::path& output, const std::string& bytes, const Case& c) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  int errorFd = memfd_create("stderr", MFD_CLOEXEC);
  if (errorFd < 0) return {};
  // Standard output and standard error are the console pipe and the memory
  // file, unless the case puts a pipe whose reader has gone or a
  // pseudo-terminal in their place.
  int consoleFd = pipeFds[1];
  int childErrorFd = errorFd;
  int brokenFd = -1;
  if (Has(c, "stdout-broken-pipe") || Has(c, "stderr-broken-pipe")) {
    int broken[2];
    if (pipe2(broken, O_CLOEXEC) != 0) return {};
    close(broken[0]);
    brokenFd = broken[1];
    if (Has(c, "stdout-broken-pipe")) consoleFd = brokenFd;
    if (Has(c, "stderr-broken-pipe")) childErrorFd = brokenFd;
  }
  int ptyMaster = -1;
  int ptySlave = -1;
  if (Has(c, "stderr-pty")) {
    if (openpty(&ptyMaster, &ptySlave, nullptr, nullptr, nullptr) != 0) return {};
    fcntl(ptyMaster, F_SETFD, FD_CLOEXEC);
    fcntl(ptySlave, F_SETFD, FD_CLOEXEC);
    childErrorFd = ptySlave;
  }
  int fifoReader = -1;
  struct stat fifoInfo = {};
  if (Has(c, "output-fifo-reader-gone")) {
    fifoReader = OpenFullFifo(output);
    if (fifoReader < 0 || fstat(fifoReader, &fifoInfo) != 0) return {};
  }
  const ChildSetup setup = SetupOf(dir, c);
  std::vector<std::string> command = common::ProgramCommand(binary);
  const std::vector<char*> argv = common::ArgumentVector(command);
  pid_t pid = fork();
  if (pid == 0) StartChild(argv.data(), dir, setup, consoleFd, childErrorFd);
  close(pipeFds[1]);
  if (brokenFd >= 0) close(brokenFd);
  if (ptySlave >= 0) close(ptySlave);
  // The child is signalled through a pidfd, which stays bound to it: once
  // it has been reaped a signal fails with ESRCH instead of reaching
  // another process that was given the same id.
  const int pidfd = pid > 0 ? PidfdOpen(pid) : -1;
  // A Windows program's group is signalled by its number, as a terminal
  // signals its foreground group.
  auto signalChild = [pidfd, pid](int sig) {
    if (WindowsPrograms && pid > 0) {
      kill(-pid, sig);
    } else if (pidfd >= 0) {
      PidfdSignal(pidfd, sig);
    }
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

  // What reaches the pseudo-terminal is read as it comes, so that the
  // program never waits on a full terminal.
  std::string ptyText;
  std::thread ptyReader;
  if (ptyMaster >= 0) {
    ptyReader = std::thread([&] {
      char part[4096];
      for (;;) {
        const ssize_t got = read(ptyMaster, part, sizeof part);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // EIO once the program has ended
        ptyText.append(part, static_cast<size_t>(got));
      }
    });
  }
  // The reader of the output pipe leaves once the program has it open.
  std::atomic<bool> childEnded{false};
  std::thread fifoLeaver;
  if (fifoReader >= 0) {
    fifoLeaver = std::thread([&] {
      while (!childEnded && !HasOpenForWriting(pid, fifoInfo)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      close(fifoReader);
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
  childEnded = true;
  ended.notify_all();
  timer.join();
  if (feeder.joinable()) feeder.join();
  if (fifoLeaver.joinable()) fifoLeaver.join();
  if (pidfd >= 0) close(pidfd);
  outcome.errors = common::TakeMemoryFile(errorFd);
  if (ptyReader.joinable()) {
    ptyReader.join();
    close(ptyMaster);
    outcome.errors = ptyText;
  }
  if (pid > 0 && WIFEXITED(st)) outcome.status = WEXITSTATUS(st);
  else if (pid > 0 && WIFSIGNALED(st)) outcome.status = 1000 + WTERMSIG(st);
  return outcome;
}

// Checks the source place that an explanation line on standard error names,
// "(failure N at FILE:LINE)": FILE:LINE must be a line of a file in the
// tree, and the place that the report's location on the console stands
// for.
void ExpectPlaceOfReport(const std::string& console, const std::string& errors) {
  const size_t report = console.find("Runtime error ");
  const size_t at = errors.find(" at ", errors.find("(failure "));
  if (report == std::string::npos || errors.find("(failure ") == std::string::npos ||
      at == std::string::npos) {
    return;
  }
  const size_t close = errors.find(')', at);
  const std::string place = errors.substr(at + 4, close - at - 4);
  const size_t colon = place.rfind(':');
  ASSERT_NE(colon, std::string::npos) << place;
  const std::string file = place.substr(0, colon);
  const unsigned line = static_cast<unsigned>(std::stoul(place.substr(colon + 1)));
  const fs::path source = fs::path(BLACKBOX_CASE_DIR) / ".." / ".." / file;
  std::ifstream in(source);
  ASSERT_TRUE(in.good()) << place << ": no such file in the tree";
  std::string text;
  unsigned lines = 0;
  while (lines < line && std::getline(in, text)) ++lines;
  EXPECT_EQ(lines, line) << place << ": past the end of the file";
  char location[10];
  common::FormatLocation(common::SourcePlace(file.c_str(), line), location);
  EXPECT_EQ(console.substr(report + 14 + 3 + 4, 9), location)
      << place << " is not the place of the report " << console;
}

void RunCase(const CaseTable& table, const std::string& program, const Case& c) {
  if (Sanitized && !ValueOf(c, "memory=").empty()) {
    GTEST_SKIP() << "an address-space limit leaves no room for the sanitizer's shadow memory";
  }
  if (Sanitized && Has(c, "no-memory")) {
    GTEST_SKIP() << "the sanitizer's allocator does not go through the no-memory shim";
  }
  if (Sanitized && !ValueOf(c, "stack=").empty()) {
    GTEST_SKIP() << "a small stack leaves no room for the sanitizer's own frames";
  }
  const std::string binary = std::string(BLACKBOX_BIN_DIR) + "/" + program;
  ASSERT_TRUE(fs::exists(WindowsPrograms ? binary + ".exe" : binary)) << binary << " is not built";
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

  Outcome got = Launch(binary, dir, input, output, bytes, c);
  EXPECT_EQ(got.status, c.status) << "exit status";
  EXPECT_TRUE(ConsoleMatches(c.console, got.console))
      << "console: expected \"" << Visible(c.console) << "\", got \""
      << Visible(got.console) << "\"";
  if (c.checkErrors) {
    std::string expected = WithProgram(c.errors, program);
    // Windows programs give the system's reasons in Windows' words.
    if (WindowsPrograms) {
      expected = WithoutReasons(expected);
      got.errors = WithoutReasons(got.errors);
    }
    EXPECT_TRUE(ErrorsMatch(expected, got.errors))
        << "standard error: expected \"" << Visible(expected) << "\", got \""
        << Visible(got.errors) << "\"";
    ExpectPlaceOfReport(got.console, got.errors);
  }
  if (c.output != "<any>" && !Has(c, "output-dir") && !Has(c, "output-full") &&
      !Has(c, "output-fifo-reader-gone")) {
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
