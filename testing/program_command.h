// The command line with which a test starts a built program. In a native
// build that is the program alone; in a cross build the program is a binary
// of another machine, started behind the emulator and its arguments, which
// CMake passes in PROGRAM_RUNNER (words separated by single spaces; empty
// in a native build).

#ifndef TESTING_PROGRAM_COMMAND_H_
#define TESTING_PROGRAM_COMMAND_H_

#include <string>
#include <vector>

#ifndef PROGRAM_RUNNER
#define PROGRAM_RUNNER ""
#endif

namespace common {

// The words that start binary: PROGRAM_RUNNER's words, then binary.
inline std::vector<std::string> ProgramCommand(const std::string& binary) {
  std::vector<std::string> words;
  const std::string runner = PROGRAM_RUNNER;
  size_t from = 0;
  while (from < runner.size()) {
    size_t to = runner.find(' ', from);
    if (to == std::string::npos) to = runner.size();
    if (to > from) words.push_back(runner.substr(from, to - from));
    from = to + 1;
  }
  words.push_back(binary);
  return words;
}

// The argument vector of words for execv, ending with a null pointer; it
// points into words. REQUIRES: words is not empty and outlives the result.
inline std::vector<char*> ArgumentVector(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace common

#endif  // TESTING_PROGRAM_COMMAND_H_
