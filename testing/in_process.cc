#include "testing/in_process.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/console.h"
#include "common/reader.h"
#include "testing/read_file.h"
#include "testing/scratch_files.h"

namespace test {

const char* MessageLineEnd() {
  return common::ThisSystem() == common::System::Windows ? "\r\n" : "\n";
}

namespace {

struct ProgramStop {
  int status;
};

[[noreturn]] void ThrowStop(int status) { throw ProgramStop{status}; }

}  // namespace

ProgramResult RunInProcess(const std::function<void()>& program,
                           common::FailureMode mode) {
  int fd = NewMemoryFile("console");
  int errorFd = NewMemoryFile("errors");
  if (fd < 0 || errorFd < 0) throw std::runtime_error("no memory file for the run's output");
  common::SetStopHandler(ThrowStop);
  common::StartProgram(mode, fd, errorFd);
  ProgramResult result;
  try {
    program();
    result.status = -1;  // a program must end through ExitProgram or RunError
  } catch (const ProgramStop& stop) {
    result.status = stop.status;
  }
  result.console = TakeMemoryFile(fd);
  result.errors = TakeMemoryFile(errorFd);
  common::StartProgram(common::FailureMode::Strict, 1);
  common::SetStopHandler(nullptr);
  return result;
}

ProgramResult RunInProcessReadingBy(size_t readSize, const std::function<void()>& program,
                                    common::FailureMode mode) {
  common::SetReadSizeForTesting(readSize);
  ProgramResult result;
  try {
    result = RunInProcess(program, mode);
  } catch (...) {
    common::SetReadSizeForTesting(0);
    throw;
  }
  common::SetReadSizeForTesting(0);
  return result;
}

ScratchDir::ScratchDir() {
  path_ = NewScratchDir();
  if (path_.empty()) throw std::runtime_error("no scratch directory");
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ScratchDir::Read(const std::string& name, bool* exists) const {
  return ReadFile(path_ + "/" + name, exists);
}

void ScratchDir::Remove(const std::string& name) const {
  std::error_code ignored;
  std::filesystem::remove(path_ + "/" + name, ignored);
}

RunOutcome RunOnInput(const ScratchDir& dir, const std::function<void()>& program,
                      const std::string& input, size_t readSize) {
  dir.Write("input.txt", input);
  dir.Write("output.txt", "old");
  RunOutcome run;
  run.result = readSize == 0 ? RunInProcess(program, common::FailureMode::Strict)
                             : RunInProcessReadingBy(readSize, program, common::FailureMode::Strict);
  run.output = dir.Read("output.txt", &run.outputExists);
  return run;
}

}  // namespace test
