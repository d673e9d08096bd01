#include "common/in_process.h"

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace common {
namespace {

struct ProgramStop {
  int status;
};

[[noreturn]] void ThrowStop(int status) { throw ProgramStop{status}; }

}  // namespace

ProgramResult RunInProcess(const std::function<void()>& program,
                           FailureMode mode) {
  int fd = memfd_create("console", 0);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  SetStopHandler(ThrowStop);
  StartProgram(mode, fd);
  ProgramResult result;
  try {
    program();
    result.status = -1;  // a program must end through ExitProgram or RunError
  } catch (const ProgramStop& stop) {
    result.status = stop.status;
  }
  off_t size = lseek(fd, 0, SEEK_END);
  result.console.resize(static_cast<size_t>(size > 0 ? size : 0));
  if (size > 0 && pread(fd, result.console.data(), result.console.size(), 0) < 0) {
    result.console.clear();
  }
  close(fd);
  StartProgram(FailureMode::kStrict, 1);
  SetStopHandler(nullptr);
  return result;
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "scratchXXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The directory is left before it is deleted. The error_code forms are used because an exception
  // leaving a destructor would end the process.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ScratchDir::Read(const std::string& name, bool* exists) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  if (exists != nullptr) *exists = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void ScratchDir::Remove(const std::string& name) const {
  std::error_code ignored;
  std::filesystem::remove(path_ + "/" + name, ignored);
}

RunOutcome RunOnInput(const ScratchDir& dir, const std::function<void()>& program,
                      const std::string& input) {
  dir.Write("input.txt", input);
  dir.Write("output.txt", "old");
  RunOutcome run;
  run.result = RunInProcess(program, FailureMode::kStrict);
  run.output = dir.Read("output.txt", &run.outputExists);
  return run;
}

}  // namespace common
