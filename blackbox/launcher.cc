#include "blackbox/launcher.h"

#include "blackbox/text_match.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "testing/read_file.h"

namespace blackbox {

const char PreviousContents[] = "previous contents\r\n";

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The longest that a program under test may run.
constexpr int TimeoutSeconds = 60;

// pidfd_open(2) and pidfd_send_signal(2), called directly: not every C
// library declares them for C++.
int PidfdOpen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }
void PidfdSignal(int pidfd, int sig) { syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0); }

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

// The two ends of the pseudo-terminal of input-terminal: the link input
// leads to the slave, and bytes are typed into the master, in lines
// without echo (no other key has a meaning of its own), so that \x04
// ends a read. Both stay open until the object goes, so that nothing
// typed is lost before the program reads it.
struct InputTerminal {
  int master = -1;
  int slave = -1;
  InputTerminal() = default;
  InputTerminal(const InputTerminal&) = delete;
  InputTerminal& operator=(const InputTerminal&) = delete;
  ~InputTerminal() {
    for (int fd : {master, slave}) {
      if (fd >= 0) close(fd);
    }
  }
  // Opens the terminal, links input to it and types bytes; false when
  // the terminal cannot be had or does not take them.
  bool Open(const fs::path& input, const std::string& bytes) {
    char name[128];
    struct termios mode = {};
    mode.c_lflag = ICANON;
    mode.c_cflag = CS8 | CREAD;
    for (cc_t& key : mode.c_cc) key = _POSIX_VDISABLE;
    mode.c_cc[VEOF] = 4;
    mode.c_cc[VMIN] = 1;
    if (openpty(&master, &slave, name, &mode, nullptr) != 0) return false;
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    std::error_code failed;
    fs::remove(input, failed);  // a start made again links it again
    fs::create_symlink(name, input, failed);
    return !failed && write(master, bytes.data(), bytes.size()) ==
                          static_cast<ssize_t>(bytes.size());
  }
};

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

// The longest wait for a program to settle what SIGINT does to it.
constexpr int SigintReadySeconds = 30;

// True when process pid catches or ignores SIGINT (its SigCgt or SigIgn
// mask in /proc holds it), or when that cannot be read (it has gone).
bool TakesSigint(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  if (!status) return true;
  const unsigned long long bit = 1ULL << (SIGINT - 1);
  std::string line;
  bool known = false;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0 && line.rfind("SigIgn:", 0) != 0) continue;
    known = true;
    if (std::stoull(line.substr(7), nullptr, 16) & bit) return true;
  }
  return !known;
}

// The threads that act on a running program, each ending as soon as the
// program has ended: the case's SIGINT and the kill of a program that hangs
// past the time-out; the feeder of the input pipe; the reader of the
// pseudo-terminal, so that the program never waits on a full terminal; and
// the reader of the output pipe that leaves once the program has it open.
class RunHelpers {
 public:
  // REQUIRES: pidfd is the program's, or -1 when it could not be had;
  // group when the program leads a process group of its own, whose every
  // process takes the signals.
  RunHelpers(pid_t pid, int pidfd, bool group)
      : pid_(pid), pidfd_(pidfd), group_(group), start_(Clock::now()) {}
  RunHelpers(const RunHelpers&) = delete;
  RunHelpers& operator=(const RunHelpers&) = delete;
  ~RunHelpers() { Finish(); }

  // Sends SIGINT after sigintAfter milliseconds (none when -1), SIGKILL at
  // the time-out.
  void StartTimer(long long sigintAfter) {
    timer_ = std::thread([this, sigintAfter] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (sigintAfter >= 0 && !WaitUntil(lock, start_ + std::chrono::milliseconds(sigintAfter)) &&
          !WaitUntilItTakesSigint(lock)) {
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
  // Waits until the program has settled what SIGINT does to it (caught or
  // ignored), for at most SigintReadySeconds: a program whose runtime is
  // slow to start on a busy machine (node's, wine's) would otherwise die by
  // the signal before its handler is there. Returns true when the program
  // ended first.
  bool WaitUntilItTakesSigint(std::unique_lock<std::mutex>& lock) {
    const Clock::time_point last = Clock::now() + std::chrono::seconds(SigintReadySeconds);
    while (!TakesSigint(pid_)) {
      if (Clock::now() >= last) return false;
      if (WaitUntil(lock, Clock::now() + std::chrono::milliseconds(5))) return true;
    }
    return false;
  }

  bool WaitUntil(std::unique_lock<std::mutex>& lock, Clock::time_point when) {
    return wake_.wait_until(lock, when, [this] { return done_; });
  }
  // The signal goes through the pidfd, which stays bound to the program:
  // once it has been reaped a signal fails with ESRCH instead of reaching
  // another process that was given the same id.
  // A group is signalled by its number, while the program has not ended.
  void Signal(int sig) {
    if (group_) {
      if (pid_ > 0 && !ended_) kill(-pid_, sig);
    } else if (pidfd_ >= 0) {
      PidfdSignal(pidfd_, sig);
    }
  }

  const pid_t pid_;
  const int pidfd_;
  const bool group_;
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

// The streams of a case's run opened, and the program started in its
// folder as the set-up says, with the target's ways; -1 when it could not
// be. REQUIRES: the streams are open (OpenStreams).
pid_t StartCase(const Target& target, const std::vector<std::string>& command,
                const RunSetup& setup, const CaseFiles& files, const RunStreams& streams,
                int devnull) {
  test::ChildSetup child;
  child.command = command;
  child.dir = setup.cwdDeleted ? (files.dir / "gone").string() : files.dir.string();
  child.dirDeleted = setup.cwdDeleted;
  // The faults are set up by a preloaded library once the loader is done.
  const std::pair<const char*, long long> faults[] = {{"BLACKBOX_NOFILE", setup.nofile},
                                                      {"BLACKBOX_READ_EIO", setup.readEio},
                                                      {"BLACKBOX_WRITE_CUT", setup.writeCut},
                                                      {"BLACKBOX_CLOSE_EIO", setup.closeEio},
                                                      {"BLACKBOX_CREATE_ERRNO", setup.createErrno},
                                                      {"BLACKBOX_NO_MEMORY", setup.noMemory ? 1 : -1}};
  bool shim = false;
  for (const auto& [name, value] : faults) {
    if (value < 0) continue;
    child.environment.emplace_back(name, std::to_string(value));
    shim = true;
  }
  // The shim's form with its own malloc only where a fault needs it: it
  // would bypass a sanitizer's allocator (fault_shim.c).
  if (shim) {
    child.environment.emplace_back("LD_PRELOAD",
                                   setup.noMemory ? BLACKBOX_NO_MEMORY_SHIM : BLACKBOX_FAULT_SHIM);
    child.environment.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0");
  }
  if (setup.noProgress) {
    child.environment.emplace_back("NO_PROGRESS", "1");
  } else if (setup.errors == ErrorStream::Pty) {
    child.unset.push_back("NO_PROGRESS");
  }
  if (setup.noDisplay) child.unset.insert(child.unset.end(), {"DISPLAY", "WAYLAND_DISPLAY"});
  child.memory = setup.memory;
  child.fileSize = setup.fileSizeLimit;
  child.stack = setup.stack;
  child.sigintIgnored = setup.sigintIgnored;
  child.input = setup.inputClosed ? -1 : devnull;
  child.console = streams.childConsole;
  child.errors = streams.childErrors;
  child.ownGroup = target.ownProcessGroup;
  return test::StartProcess(child);
}

// One start of the case's program, read to its end.
Outcome RunOnce(const Target& target, const std::vector<std::string>& command,
                const RunSetup& setup, const CaseFiles& files) {
  RunStreams streams;
  if (!OpenStreams(setup, &streams)) return {};
  const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devnull < 0) return {};
  int fifoReader = -1;
  struct stat fifoInfo = {};
  if (setup.output == OutputFile::FifoReaderGone) {
    fifoReader = OpenFullFifo(files.output);
    if (fifoReader < 0 || fstat(fifoReader, &fifoInfo) != 0) {
      if (fifoReader >= 0) close(fifoReader);
      close(devnull);
      return {};
    }
  }
  InputTerminal terminal;
  if (setup.input == InputFile::Terminal && !terminal.Open(files.input, files.bytes)) {
    if (fifoReader >= 0) close(fifoReader);
    close(devnull);
    return {};
  }
  const pid_t pid = StartCase(target, command, setup, files, streams, devnull);
  close(devnull);
  streams.CloseChildEnds();
  if (pid < 0) {
    if (fifoReader >= 0) close(fifoReader);
    return {};
  }
  const int pidfd = PidfdOpen(pid);
  Outcome outcome;
  int waitStatus = 0;
  {
    RunHelpers helpers(pid, pidfd, target.ownProcessGroup);
    // The interrupt of a case is meant for the program, not for the
    // target's own start of it.
    helpers.StartTimer(setup.sigintAfter < 0 ? -1 : setup.sigintAfter + target.startMs);
    if (setup.feedAfter >= 0) helpers.StartFeeder(setup.feedAfter, files.input, files.bytes);
    if (streams.ptyMaster >= 0) helpers.StartTerminalReader(streams.ptyMaster);
    if (fifoReader >= 0) helpers.StartFifoLeaver(fifoReader, fifoInfo);
    outcome.console = ReadToEnd(streams.consoleRead);
    waitpid(pid, &waitStatus, 0);
    helpers.Finish();
    outcome.errors = streams.ptyMaster >= 0 ? helpers.Terminal() : std::string();
  }
  if (pidfd >= 0) close(pidfd);
  const std::string errorFile = test::TakeMemoryFile(streams.errorFile);
  streams.errorFile = -1;
  if (setup.errors == ErrorStream::IntoConsole) {
    outcome.console = errorFile;
  } else if (streams.ptyMaster < 0) {
    outcome.errors = errorFile;
  }
  outcome.status = test::StatusOf(waitStatus);
  return outcome;
}

// Whether outcome is a start that failed on the target's side.
bool FailedStart(const Target& target, const RunSetup& setup, const Outcome& outcome) {
  if (target.failedStartLine != nullptr &&
      outcome.console.rfind(target.failedStartLine, 0) == 0) {
    return true;
  }
  // The program's own stop with status 1 writes its report to standard
  // output, which is seen here when it is the console pipe.
  const bool consoleSeen =
      setup.console == ConsoleStream::Pipe && setup.errors != ErrorStream::IntoConsole;
  return target.silentStatus1IsFailedStart && consoleSeen && outcome.status == 1 &&
         outcome.console.empty() && outcome.errors.empty();
}

}  // namespace

Outcome RunProgram(const Target& target, const std::vector<std::string>& command,
                   const RunSetup& setup, const CaseFiles& files) {
  Outcome outcome = RunOnce(target, command, setup, files);
  for (int tries = 0; tries < target.startRetries && FailedStart(target, setup, outcome);
       ++tries) {
    outcome = RunOnce(target, command, setup, files);
  }
  return outcome;
}

}  // namespace blackbox
