#include "testing/child_process.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace test {
namespace {

// The caller's environment with setup's changes: the strings of the
// child's envp.
std::vector<std::string> EnvironmentOf(const ChildSetup& setup) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    const bool dropped =
        std::find(setup.unset.begin(), setup.unset.end(), name) != setup.unset.end() ||
        std::any_of(setup.environment.begin(), setup.environment.end(),
                    [&](const auto& set) { return set.first == name; });
    if (!dropped) result.push_back(text);
  }
  for (const auto& [name, value] : setup.environment) {
    const std::string text = name + "=" + value;
    // A name given twice keeps its last value.
    result.erase(std::remove_if(result.begin(), result.end(),
                                [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; }),
                 result.end());
    result.push_back(text);
  }
  return result;
}

// The null-ended vector of pointers into words, for execve.
std::vector<char*> PointersOf(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child: sets the limit resource to value; -1 leaves it.
void Limit(int resource, long long value) {
  if (value < 0) return;
  struct rlimit limit = {static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  if (setrlimit(resource, &limit) != 0) _exit(127);
}

// In the child: puts from on descriptor to, or closes to when from is -1.
// REQUIRES: from is above every descriptor still to be placed.
void Place(int from, int to) {
  if (from < 0) {
    close(to);
  } else if (dup2(from, to) != to) {
    _exit(127);
  }
}

// In the child between fork and exec: sets up the run and starts the
// program. Only system calls: nothing here allocates.
[[noreturn]] void BecomeChild(const ChildSetup& setup, pid_t starter, char* const* argv,
                              char* const* envp, const int* sources, int count) {
  if (prctl(PR_SET_PDEATHSIG, setup.deathSignal) != 0 || getppid() != starter) _exit(127);
  if (setup.ownGroup) setpgid(0, 0);
  // The sources first out of the way, above every target descriptor, so
  // that no dup2 overwrites one that is still to be placed.
  int moved[16];
  for (int i = 0; i < count; ++i) {
    moved[i] = sources[i] < 0 ? -1 : fcntl(sources[i], F_DUPFD_CLOEXEC, 3 + count);
    if (sources[i] >= 0 && moved[i] < 0) _exit(127);
  }
  for (int i = 0; i < count; ++i) Place(moved[i], i);
  // The program gets its descriptors and nothing the starter held.
  syscall(SYS_close_range, static_cast<unsigned>(count), ~0u, 0u);
  if (!setup.dir.empty()) {
    if (chdir(setup.dir.c_str()) != 0) _exit(127);
    // The program's working directory is gone before it starts.
    if (setup.dirDeleted && rmdir(setup.dir.c_str()) != 0) _exit(127);
  }
  Limit(RLIMIT_AS, setup.memory);
  Limit(RLIMIT_FSIZE, setup.fileSize);
  Limit(RLIMIT_STACK, setup.stack);
  // The program starts with the signals as a shell would leave them.
  signal(SIGINT, setup.sigintIgnored ? SIG_IGN : SIG_DFL);
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  execve(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

pid_t StartProcess(const ChildSetup& setup) {
  std::vector<std::string> words = setup.command;
  std::vector<std::string> environment = EnvironmentOf(setup);
  const std::vector<char*> argv = PointersOf(words);
  const std::vector<char*> envp = PointersOf(environment);
  int sources[16] = {setup.input, setup.console, setup.errors};
  int count = 3;
  for (int fd : setup.extra) {
    if (count == 16) return -1;
    sources[count++] = fd;
  }
  const pid_t starter = getpid();
  const pid_t pid = fork();
  if (pid == 0) BecomeChild(setup, starter, argv.data(), envp.data(), sources, count);
  return pid;
}

std::vector<std::string> CommandOf(const std::string& runner, const std::string& program) {
  std::vector<std::string> words;
  size_t from = 0;
  while (from < runner.size()) {
    size_t to = runner.find(' ', from);
    if (to == std::string::npos) to = runner.size();
    if (to > from) words.push_back(runner.substr(from, to - from));
    from = to + 1;
  }
  words.push_back(program);
  return words;
}

std::string FindOnPath(const std::string& name) {
  const char* path = getenv("PATH");
  std::string folders = path == nullptr ? "/usr/bin:/bin" : path;
  size_t from = 0;
  while (from <= folders.size()) {
    size_t to = folders.find(':', from);
    if (to == std::string::npos) to = folders.size();
    const std::string folder = to > from ? folders.substr(from, to - from) : ".";
    const std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    from = to + 1;
  }
  return "";
}

int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 1000 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace test
