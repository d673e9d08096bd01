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
#include <sys/prctl.h>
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
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "blackbox/case_table.h"
#include "common/failure.h"
#include "common/line_end_note.h"
#include "common/program_command.h"
#include "common/program_testing.h"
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
// The time that wine may take to start a Windows program, in milliseconds.
constexpr long long WineStartMs = 2000;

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
  if (!c.setup.example) return c.input;
  return common::ReadFile((ExampleDir(program) / input.filename()).string());
}

// Makes the input file as the set-up says; bytes are the case's input.
void MakeInput(const fs::path& dir, const fs::path& input, const RunSetup& setup,
               const std::string& bytes) {
  switch (setup.input) {
    case InputFile::Directory: fs::create_directory(input); break;
    case InputFile::Fifo: ASSERT_EQ(mkfifo(input.c_str(), 0600), 0); break;
    case InputFile::Zero: fs::create_symlink("/dev/zero", input); break;
    case InputFile::Dangling: fs::create_symlink(dir / "gone.txt", input); break;
    case InputFile::DanglingDir:
      fs::create_symlink(dir / "missing" / input.filename(), input);
      break;
    case InputFile::None: break;
    case InputFile::Bytes: {
      std::ofstream out(input, std::ios::binary);
      WriteBlanks(out, setup.blanksBefore);
      out << bytes;
      WriteBlanks(out, setup.blanksAfter);
      ASSERT_TRUE(out.good()) << "cannot write " << input;
      break;
    }
  }
}

// Makes the output file as the set-up says.
void MakeOutput(const fs::path& dir, const fs::path& output, const RunSetup& setup) {
  switch (setup.output) {
    case OutputFile::Directory: fs::create_directory(output); break;
    case OutputFile::Full: fs::create_symlink("/dev/full", output); break;
    case OutputFile::FifoReaderGone: ASSERT_EQ(mkfifo(output.c_str(), 0600), 0); break;
    case OutputFile::Dangling: fs::create_symlink(dir / "made.txt", output); break;
    case OutputFile::DanglingDir:
      fs::create_symlink(dir / "missing" / output.filename(), output);
      break;
    case OutputFile::None: break;
    case OutputFile::Previous: std::ofstream(output, std::ios::binary) << Previous; break;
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

// The descriptors of one run: the ends the runner reads, and what the
// child gets as standard output and error. All are close-on-exec; the
// child's own copies are made by dup2.
struct RunStreams {
  int consoleRead = -1;   // the console pipe, read by the runner
  int consoleWrite = -1;
  int errorFile = -1;     // the memory file that takes standard error
  int brokenPipe = -1;    // a pipe end whose reader has gone
  int full = -1;          // /dev/full
  int ptyMaster = -1;
  int ptySlave = -1;
  int childConsole = -1;  // the child's standard output
  int childErrors = -1;   // the child's standard error; -1 closes it

  RunStreams() = default;
  RunStreams(const RunStreams&) = delete;
  RunStreams& operator=(const RunStreams&) = delete;
  ~RunStreams() {
    for (int fd : {consoleRead, consoleWrite, errorFile, brokenPipe, full, ptyMaster, ptySlave}) {
      if (fd >= 0) close(fd);
    }
  }
  // Closes the ends that only the child needs. REQUIRES: the child is started.
  void CloseChildEnds() {
    for (int* fd : {&consoleWrite, &brokenPipe, &full, &ptySlave}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }
};

// Opens the streams of a run as the set-up says: standard output is the
// console pipe and standard error the memory file, unless the case puts a
// pipe whose reader has gone, a pseudo-terminal, /dev/full, nothing or the
// console's own file in their place. With stderr-to-stdout both are the
// memory file, so that it holds the two streams in the order written.
// Returns false when a descriptor cannot be had.
bool OpenStreams(const RunSetup& setup, RunStreams* s) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  s->consoleRead = ends[0];
  s->consoleWrite = ends[1];
  s->errorFile = memfd_create("stderr", MFD_CLOEXEC);
  if (s->errorFile < 0) return false;
  if (setup.console == ConsoleStream::BrokenPipe || setup.errors == ErrorStream::BrokenPipe) {
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    close(ends[0]);
    s->brokenPipe = ends[1];
  }
  s->childConsole = setup.console == ConsoleStream::BrokenPipe ? s->brokenPipe : s->consoleWrite;
  switch (setup.errors) {
    case ErrorStream::Memory: s->childErrors = s->errorFile; break;
    case ErrorStream::BrokenPipe: s->childErrors = s->brokenPipe; break;
    case ErrorStream::Closed: s->childErrors = -1; break;
    case ErrorStream::Full:
      s->full = open("/dev/full", O_WRONLY | O_CLOEXEC);
      if (s->full < 0) return false;
      s->childErrors = s->full;
      break;
    case ErrorStream::Pty:
      if (openpty(&s->ptyMaster, &s->ptySlave, nullptr, nullptr, nullptr) != 0) return false;
      fcntl(s->ptyMaster, F_SETFD, FD_CLOEXEC);
      fcntl(s->ptySlave, F_SETFD, FD_CLOEXEC);
      s->childErrors = s->ptySlave;
      break;
    case ErrorStream::IntoConsole:
      s->childConsole = s->errorFile;
      s->childErrors = s->errorFile;
      break;
  }
  return true;
}

// How the child sets up its run, worked out before the fork so that the
// child between fork and exec only makes system calls.
struct ChildPlan {
  std::string dir;                 // the run's directory
  std::string gone;                // the working directory to remove, or ""
  std::vector<std::pair<std::string, std::string>> environment;  // to set
  bool progressAllowed = false;    // NO_PROGRESS unset
  long long memory = -1;           // the limits of the set-up, -1 for none
  long long fileSize = -1;
  long long stack = -1;
  bool sigintIgnored = false;
  bool inputClosed = false;
  int console = -1;                // the descriptors for 1 and 2
  int errors = -1;
  pid_t runner = 0;                // the runner's process id
};

ChildPlan PlanOf(const fs::path& dir, const RunSetup& setup, const RunStreams& streams) {
  ChildPlan plan;
  plan.dir = dir.string();
  if (setup.cwdDeleted) plan.gone = (dir / "gone").string();
  // The faults are set up by a preloaded library once the loader is done.
  const std::pair<const char*, long long> faults[] = {{"BLACKBOX_NOFILE", setup.nofile},
                                                      {"BLACKBOX_READ_EIO", setup.readEio},
                                                      {"BLACKBOX_WRITE_CUT", setup.writeCut},
                                                      {"BLACKBOX_CLOSE_EIO", setup.closeEio},
                                                      {"BLACKBOX_CREATE_ERRNO", setup.createErrno}};
  bool shim = false;
  for (const auto& [name, value] : faults) {
    if (value < 0) continue;
    plan.environment.emplace_back(name, std::to_string(value));
    shim = true;
  }
  if (shim) {
    plan.environment.emplace_back("LD_PRELOAD", BLACKBOX_FAULT_SHIM);
    plan.environment.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0");
  }
  if (setup.noMemory) plan.environment.emplace_back("LD_PRELOAD", BLACKBOX_NO_MEMORY_SHIM);
  plan.progressAllowed = setup.errors == ErrorStream::Pty;
  plan.memory = setup.memory;
  plan.fileSize = setup.fileSizeLimit;
  plan.stack = setup.stack;
  plan.sigintIgnored = setup.sigintIgnored;
  plan.inputClosed = setup.inputClosed;
  plan.console = streams.childConsole;
  plan.errors = streams.childErrors;
  plan.runner = getpid();
  return plan;
}

// Sets the limit resource to value; -1 leaves it.
void Limit(int resource, long long value) {
  if (value < 0) return;
  struct rlimit limit = {static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  if (setrlimit(resource, &limit) != 0) _exit(127);
}

// In the child between fork and exec: sets up the run as planned and
// starts the program with argv (common::ProgramCommand). The program ends
// when the runner does, however the runner ends (a time-out of ctest kills
// it with no chance to clean up), so that no program outlives its test.
[[noreturn]] void StartChild(char* const* argv, const ChildPlan& plan) {
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != plan.runner) _exit(127);
  // A Windows program runs in a process of its own that wine starts from
  // the one started here; both form one group, which takes the signals as
  // a terminal's Ctrl-C reaches its foreground group.
  if (WindowsPrograms) setpgid(0, 0);
  dup2(plan.console, 1);
  if (plan.errors < 0) {
    close(2);
  } else {
    dup2(plan.errors, 2);
  }
  if (plan.inputClosed) {
    close(0);
  } else {
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    close(devnull);
  }
  // The program gets descriptors 0 to 2 and nothing the runner inherited.
  syscall(SYS_close_range, 3u, ~0u, 0u);
  if (chdir(plan.dir.c_str()) != 0) _exit(127);
  if (!plan.gone.empty()) {
    // The program's working directory is gone before it starts.
    if (chdir("gone") != 0 || rmdir(plan.gone.c_str()) != 0) _exit(127);
  }
  for (const auto& [name, value] : plan.environment) setenv(name.c_str(), value.c_str(), 1);
  Limit(RLIMIT_AS, plan.memory);
  Limit(RLIMIT_FSIZE, plan.fileSize);
  Limit(RLIMIT_STACK, plan.stack);
  if (plan.progressAllowed) unsetenv("NO_PROGRESS");
  // The program starts with the signals as a shell would leave them.
  signal(SIGINT, plan.sigintIgnored ? SIG_IGN : SIG_DFL);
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

// The threads that act on a running program, each ending as soon as the
// program has ended: the case's SIGINT and the kill of a program that hangs
// past the time-out; the feeder of the input pipe; the reader of the
// pseudo-terminal, so that the program never waits on a full terminal; and
// the reader of the output pipe that leaves once the program has it open.
class RunHelpers {
 public:
  // REQUIRES: pidfd is the program's, or -1 when it could not be had.
  RunHelpers(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd), start_(Clock::now()) {}
  RunHelpers(const RunHelpers&) = delete;
  RunHelpers& operator=(const RunHelpers&) = delete;
  ~RunHelpers() { Finish(); }

  // Sends SIGINT after sigintAfter milliseconds (none when -1), SIGKILL at
  // the time-out.
  void StartTimer(long long sigintAfter) {
    timer_ = std::thread([this, sigintAfter] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (sigintAfter >= 0 && !WaitUntil(lock, start_ + std::chrono::milliseconds(sigintAfter))) {
        Signal(SIGINT);
      }
      if (!WaitUntil(lock, start_ + std::chrono::seconds(TimeoutSeconds))) Signal(SIGKILL);
    });
  }

  // Writes bytes into the named pipe fifo after feedAfter milliseconds.
  void StartFeeder(long long feedAfter, const fs::path& fifo, const std::string& bytes) {
    feeder_ = std::thread([this, feedAfter, fifo, &bytes] {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (WaitUntil(lock, start_ + std::chrono::milliseconds(feedAfter))) return;
      }
      Feed(fifo, bytes, ended_);
    });
  }

  // Reads what reaches the pseudo-terminal master into Terminal().
  void StartTerminalReader(int master) {
    terminalReader_ = std::thread([this, master] {
      char part[4096];
      for (;;) {
        const ssize_t got = read(master, part, sizeof part);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // EIO once the program has ended
        terminal_.append(part, static_cast<size_t>(got));
      }
    });
  }

  // Closes reader, the one reader of a full named pipe with file info, once
  // the program has that pipe open for writing.
  void StartFifoLeaver(int reader, const struct stat& info) {
    fifoLeaver_ = std::thread([this, reader, info] {
      while (!ended_ && !HasOpenForWriting(pid_, info)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      close(reader);
    });
  }

  // Ends the threads. REQUIRES: the program has been reaped.
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_ = true;
    wake_.notify_all();
    for (std::thread* t : {&timer_, &feeder_, &terminalReader_, &fifoLeaver_}) {
      if (t->joinable()) t->join();
    }
  }

  // What reached the pseudo-terminal. REQUIRES: Finish was called.
  const std::string& Terminal() const { return terminal_; }

 private:
  // Waits until the time point or the program's end; true at the end.
  bool WaitUntil(std::unique_lock<std::mutex>& lock, Clock::time_point when) {
    return wake_.wait_until(lock, when, [this] { return done_; });
  }
  // The signal goes through the pidfd, which stays bound to the program:
  // once it has been reaped a signal fails with ESRCH instead of reaching
  // another process that was given the same id.
  // A Windows program's group is signalled by its number, while the
  // program has not ended.
  void Signal(int sig) {
    if (WindowsPrograms) {
      if (pid_ > 0 && !ended_) kill(-pid_, sig);
    } else if (pidfd_ >= 0) {
      PidfdSignal(pidfd_, sig);
    }
  }

  const pid_t pid_;
  const int pidfd_;
  const Clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;              // under mutex_
  std::atomic<bool> ended_{false};
  std::thread timer_, feeder_, terminalReader_, fifoLeaver_;
  std::string terminal_;
};

// Reads fd to its end.
std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

// The exit status of a wait status: the program's own, or 1000 plus the
// signal that ended it.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 1000 + WTERMSIG(waitStatus);
  return -1;
}

// Runs binary in dir as the set-up says; bytes are the case's input, which
// feed= writes into the input pipe; output is the output file's path.
Outcome Launch(const std::string& binary, const fs::path& dir, const fs::path& input,
               const fs::path& output, const std::string& bytes, const RunSetup& setup) {
  RunStreams streams;
  if (!OpenStreams(setup, &streams)) return {};
  int fifoReader = -1;
  struct stat fifoInfo = {};
  if (setup.output == OutputFile::FifoReaderGone) {
    fifoReader = OpenFullFifo(output);
    if (fifoReader < 0 || fstat(fifoReader, &fifoInfo) != 0) return {};
  }
  const ChildPlan plan = PlanOf(dir, setup, streams);
  std::vector<std::string> command = common::ProgramCommand(binary);
  const std::vector<char*> argv = common::ArgumentVector(command);
  const pid_t pid = fork();
  if (pid == 0) StartChild(argv.data(), plan);
  streams.CloseChildEnds();
  if (pid < 0) {
    if (fifoReader >= 0) close(fifoReader);
    return {};
  }
  const int pidfd = PidfdOpen(pid);
  Outcome outcome;
  int waitStatus = 0;
  {
    RunHelpers helpers(pid, pidfd);
    // wine starts a Windows program from a process of its own, which
    // under load takes up to a second or two: the interrupt of a case is
    // meant for the program, not for that start.
    helpers.StartTimer(setup.sigintAfter < 0 || !WindowsPrograms ? setup.sigintAfter
                                                                   : setup.sigintAfter + WineStartMs);
    if (setup.feedAfter >= 0) helpers.StartFeeder(setup.feedAfter, input, bytes);
    if (streams.ptyMaster >= 0) helpers.StartTerminalReader(streams.ptyMaster);
    if (fifoReader >= 0) helpers.StartFifoLeaver(fifoReader, fifoInfo);
    outcome.console = ReadToEnd(streams.consoleRead);
    waitpid(pid, &waitStatus, 0);
    helpers.Finish();
    outcome.errors = streams.ptyMaster >= 0 ? helpers.Terminal() : std::string();
  }
  if (pidfd >= 0) close(pidfd);
  const std::string errorFile = common::TakeMemoryFile(streams.errorFile);
  streams.errorFile = -1;
  if (setup.errors == ErrorStream::IntoConsole) {
    outcome.console = errorFile;
  } else if (streams.ptyMaster < 0) {
    outcome.errors = errorFile;
  }
  outcome.status = StatusOf(waitStatus);
  return outcome;
}

// The folder of the tree's sources.
fs::path SourceRoot() { return fs::path(BLACKBOX_CASE_DIR) / ".." / ".."; }

// Checks the source place that an explanation line on standard error names,
// "(failure N at FILE:LINE)": FILE:LINE must be a line of a file in the
// tree, and the place that the location of the report of failure N on the
// console stands for.
void ExpectPlaceOfReport(const std::string& console, const std::string& errors) {
  const size_t failure = errors.find("(failure ");
  if (failure == std::string::npos) return;
  const size_t close = errors.find(')', failure);
  const size_t at = errors.find(" at ", failure);
  if (close == std::string::npos || at == std::string::npos || at > close) return;
  const int number = std::atoi(errors.c_str() + failure + std::strlen("(failure "));
  const std::string start = common::ReportStart(number);
  const size_t report = console.find(start);
  ASSERT_NE(report, std::string::npos) << "no report of failure " << number << " in " << console;
  const std::string place = errors.substr(at + 4, close - at - 4);
  const size_t colon = place.rfind(':');
  ASSERT_NE(colon, std::string::npos) << place;
  const std::string file = place.substr(0, colon);
  const unsigned line = static_cast<unsigned>(std::stoul(place.substr(colon + 1)));
  std::ifstream in(SourceRoot() / file);
  ASSERT_TRUE(in.good()) << place << ": no such file in the tree";
  std::string text;
  unsigned lines = 0;
  while (lines < line && std::getline(in, text)) ++lines;
  EXPECT_EQ(lines, line) << place << ": past the end of the file";
  char location[10];
  common::FormatLocation(common::SourcePlace(file.c_str(), line), location);
  EXPECT_EQ(console.substr(report + start.size(), 9), location)
      << place << " is not the place of the report " << console;
}

// text with every "<location after FILE:TEXT>" replaced by the location of
// the line of FILE (a path in the tree) that follows its first line
// holding TEXT. A FILE or TEXT that is not there fails the case.
std::string WithLocations(std::string text) {
  static const std::string Mark = "<location after ";
  for (size_t at = text.find(Mark); at != std::string::npos; at = text.find(Mark, at)) {
    const size_t end = text.find('>', at);
    const std::string anchor = text.substr(at + Mark.size(), end - at - Mark.size());
    const size_t colon = anchor.find(':');
    if (end == std::string::npos || colon == std::string::npos) {
      ADD_FAILURE() << "malformed " << text.substr(at);
      return text;
    }
    const std::string file = anchor.substr(0, colon);
    std::ifstream in(SourceRoot() / file);
    std::string line;
    unsigned number = 0;
    bool found = false;
    while (!found && std::getline(in, line)) {
      ++number;
      found = line.find(anchor.substr(colon + 1)) != std::string::npos;
    }
    if (!found) {
      ADD_FAILURE() << anchor << ": no such line in the tree";
      return text;
    }
    char location[10];
    common::FormatLocation(common::SourcePlace(file.c_str(), number + 1), location);
    text.replace(at, end + 1 - at, location);
  }
  return text;
}

// Checks the output file against the case's output field.
void ExpectOutput(const Case& c, const std::string& program, const fs::path& output) {
  bool exists = false;
  const std::string written = common::ReadFile(output.string(), &exists);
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

// The expected text with the line-end note of program on input put from
// Linux's words into Windows', as a Windows program writes it.
std::string WithWindowsNote(const std::string& expected, const std::string& input,
                            const std::string& program) {
  char linuxNote[1024], windowsNote[1024];
  common::FormatLineEndNote(common::System::Linux, input.c_str(), program.c_str(), linuxNote,
                            sizeof linuxNote);
  common::FormatLineEndNote(common::System::Windows, input.c_str(), program.c_str(), windowsNote,
                            sizeof windowsNote);
  const std::string from = linuxNote, to = windowsNote;
  std::string out = expected;
  for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size())) {
    out.replace(at, from.size(), to);
  }
  return out;
}

void RunCase(const CaseTable& table, const std::string& program, const Case& c) {
  const RunSetup& setup = c.setup;
  if (Sanitized && setup.memory >= 0) {
    GTEST_SKIP() << "an address-space limit leaves no room for the sanitizer's shadow memory";
  }
  if (Sanitized && setup.noMemory) {
    GTEST_SKIP() << "the sanitizer's allocator does not go through the no-memory shim";
  }
  if (Sanitized && setup.stack >= 0) {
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
  if (setup.example) {
    ASSERT_FALSE(bytes.empty()) << "no example input for " << program;
  }
  MakeInput(dir, input, setup, bytes);
  MakeOutput(dir, output, setup);
  if (setup.cwdDeleted) fs::create_directory(dir / "gone");

  Outcome got = Launch(binary, dir, input, output, bytes, setup);
  // Under load wine's start.exe now and then fails to start the program at
  // all, saying so on standard output; nothing of the case has run then,
  // and the start is made again, up to twice.
  for (int tries = 0; WindowsPrograms && tries < 2 &&
                      got.console.rfind("Application could not be started", 0) == 0;
       ++tries) {
    got = Launch(binary, dir, input, output, bytes, setup);
  }
  EXPECT_EQ(got.status, c.status) << "exit status";
  std::string console = WithLocations(WithProgram(c.console, program));
  // Windows programs give the system's reasons in Windows' words (standard
  // error may go to standard output).
  if (WindowsPrograms) {
    console = WithoutReasons(WithWindowsNote(console, table.inputName, program));
    got.console = WithoutReasons(got.console);
  }
  EXPECT_TRUE(TextMatches(console, got.console))
      << "console: expected \"" << Visible(console) << "\", got \"" << Visible(got.console)
      << "\"";
  if (setup.errors == ErrorStream::IntoConsole) ExpectPlaceOfReport(got.console, got.console);
  if (c.checkErrors) {
    std::string expected = WithLocations(WithProgram(c.errors, program));
    // Windows programs give the system's reasons in Windows' words.
    if (WindowsPrograms) {
      expected = WithoutReasons(WithWindowsNote(expected, table.inputName, program));
      got.errors = WithoutReasons(got.errors);
    }
    EXPECT_TRUE(TextMatches(expected, got.errors))
        << "standard error: expected \"" << Visible(expected) << "\", got \""
        << Visible(got.errors) << "\"";
    ExpectPlaceOfReport(got.console, got.errors);
  }
  const bool outputChecked = setup.output != OutputFile::Directory &&
                             setup.output != OutputFile::Full &&
                             setup.output != OutputFile::FifoReaderGone;
  if (c.output != "<any>" && outputChecked) ExpectOutput(c, program, output);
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
  // A table of a program that this build leaves out (termite_view without
  // SDL2) lists no cases.
  std::vector<std::string> built;
  std::istringstream names(BLACKBOX_PROGRAMS);
  for (std::string name; names >> name;) built.push_back(name);
  for (const CaseTable& table : tables) {
    const bool several = table.programs.size() > 1;
    for (const std::string& program : table.programs) {
      if (std::find(built.begin(), built.end(), program) == built.end()) continue;
      for (const Case& c : table.cases) {
        if (!c.setup.only.empty() && c.setup.only != program) continue;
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
