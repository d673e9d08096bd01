// Runs every case of every table in the case folder against the built
// program: each in a fresh temporary directory holding the input file and
// an output file with known content, checking the output file's bytes, the
// standard output and the exit status.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "blackbox/case_table.h"

namespace blackbox {
namespace {

namespace fs = std::filesystem;

// What an output file holds before the program runs.
const char kPrevious[] = "previous contents\r\n";
constexpr int kTimeoutSeconds = 60;

bool Has(const Case& c, const std::string& word) {
  return std::find(c.setup.begin(), c.setup.end(), word) != c.setup.end();
}

int NumberAfter(const Case& c, const std::string& prefix) {
  for (const auto& w : c.setup) {
    if (w.rfind(prefix, 0) == 0) return std::stoi(w.substr(prefix.size()));
  }
  return -1;
}

std::string ReadFile(const fs::path& path, bool* exists) {
  std::ifstream in(path, std::ios::binary);
  *exists = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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

struct Outcome {
  int status = -1;
  std::string console;
};

Outcome Launch(const std::string& binary, const fs::path& dir, const Case& c) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], 1);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    if (chdir(dir.c_str()) != 0) _exit(127);
    close(devnull);
    int nofile = NumberAfter(c, "nofile=");
    if (nofile >= 0) {
      // The limit is lowered by a preloaded library once the loader is done.
      setenv("BLACKBOX_NOFILE", std::to_string(nofile).c_str(), 1);
      setenv("LD_PRELOAD", BLACKBOX_NOFILE_SHIM, 1);
      setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    }
    signal(SIGINT, SIG_DFL);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  int sigintAfter = NumberAfter(c, "sigint=");
  std::thread interrupter;
  if (sigintAfter >= 0) {
    interrupter = std::thread([pid, sigintAfter] {
      std::this_thread::sleep_for(std::chrono::milliseconds(sigintAfter));
      kill(pid, SIGINT);
    });
  }
  // A program that hangs is killed after the time-out.
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (!ended.wait_for(lock, std::chrono::seconds(kTimeoutSeconds), [&] { return done; })) {
      kill(pid, SIGKILL);
    }
  });
  Outcome outcome;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    outcome.console.append(buffer, static_cast<size_t>(got));
  }
  close(pipeFds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  ended.notify_one();
  if (interrupter.joinable()) interrupter.join();
  watchdog.join();
  if (WIFEXITED(st)) outcome.status = WEXITSTATUS(st);
  else if (WIFSIGNALED(st)) outcome.status = 1000 + WTERMSIG(st);
  return outcome;
}

void RunCase(const CaseTable& table, const std::string& program, const Case& c) {
  const std::string binary = std::string(BLACKBOX_BIN_DIR) + "/" + program;
  ASSERT_TRUE(fs::exists(binary)) << binary << " is not built";
  std::string pattern = (fs::temp_directory_path() / "blackboxXXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path input = dir / table.inputName;
  const fs::path output = dir / table.outputName;
  if (Has(c, "input-dir")) {
    fs::create_directory(input);
  } else if (Has(c, "input-fifo")) {
    ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
  } else if (!Has(c, "no-input")) {
    std::ofstream(input, std::ios::binary) << c.input;
  }
  if (Has(c, "output-dir")) {
    fs::create_directory(output);
  } else if (Has(c, "output-full")) {
    fs::create_symlink("/dev/full", output);
  } else if (!Has(c, "no-output")) {
    std::ofstream(output, std::ios::binary) << kPrevious;
  }

  Outcome got = Launch(binary, dir, c);
  EXPECT_EQ(got.status, c.status) << "exit status";
  EXPECT_TRUE(ConsoleMatches(c.console, got.console))
      << "console: expected \"" << Visible(c.console) << "\", got \""
      << Visible(got.console) << "\"";
  if (c.output != "<any>" && !Has(c, "output-dir") && !Has(c, "output-full")) {
    bool exists = false;
    std::string bytes = ReadFile(output, &exists);
    if (c.output == "<absent>") {
      EXPECT_FALSE(exists) << "output file exists: \"" << Visible(bytes) << "\"";
    } else if (c.output == "<unchanged>") {
      EXPECT_TRUE(exists) << "output file was removed";
      EXPECT_EQ(Visible(bytes), Visible(kPrevious)) << "output file was changed";
    } else {
      EXPECT_TRUE(exists) << "no output file";
      EXPECT_EQ(Visible(bytes), Visible(c.output)) << "output file";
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
