// Runs a whole program inside the test process: the failure stop and the
// normal end become an exception caught here, and the console writer goes
// to a capture instead of standard output. Used by unit tests and fuzz
// targets; the programs themselves always end the process.

#ifndef TESTING_IN_PROCESS_H_
#define TESTING_IN_PROCESS_H_

#include <cstddef>
#include <functional>
#include <string>

#include "common/failure.h"

namespace test {

struct ProgramResult {
  int status = -1;      // the exit status the program ended with
  std::string console;  // everything written to standard output
  std::string errors;   // everything written to standard error (explanation, note)
};

// The line end of a line on standard error (common/message_line.h) on the
// system the test runs on: "\r\n" on Windows, "\n" elsewhere.
const char* MessageLineEnd();

// Runs program in mode in the current directory and returns how it ended.
ProgramResult RunInProcess(const std::function<void()>& program,
                           common::FailureMode mode);

// Runs program as RunInProcess does, with every reader it opens reading
// through read(2) calls of at most readSize bytes (common::SetReadSizeForTesting).
// REQUIRES: 1 <= readSize <= ReadBufferSize.
ProgramResult RunInProcessReadingBy(size_t readSize, const std::function<void()>& program,
                                    common::FailureMode mode);

// A fresh temporary directory made the current directory for the lifetime
// of the object; the previous directory is restored and the directory
// removed afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Writes bytes into the file name, replacing it.
  void Write(const std::string& name, const std::string& bytes) const;
  // The bytes of the file name; sets *exists to false when it is missing.
  std::string Read(const std::string& name, bool* exists = nullptr) const;
  // Removes the file name if it exists.
  void Remove(const std::string& name) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// How a strict program's run over one input ended, and what it left in
// "output.txt".
struct RunOutcome {
  ProgramResult result;
  bool outputExists = false;
  std::string output;
};

// Writes input to "input.txt" and "old" to "output.txt" in dir, runs
// program in strict mode, and returns how it ended and what "output.txt"
// holds afterwards. readSize 0 reads with the normal buffer; otherwise as
// RunInProcessReadingBy. REQUIRES: dir is the current directory.
RunOutcome RunOnInput(const ScratchDir& dir, const std::function<void()>& program,
                      const std::string& input, size_t readSize = 0);

}  // namespace test

#endif  // TESTING_IN_PROCESS_H_
