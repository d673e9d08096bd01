// The WebAssembly form of the scratch files: the program sees node's real
// file system (NODERAWFS), which has no files in memory; a file in the
// temporary folder, removed at once, stands for one.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "testing/scratch_files.h"

namespace test {

int NewMemoryFile(const char*) {
  std::string pattern = (std::filesystem::temp_directory_path() / "memoryXXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) unlink(pattern.c_str());
  return fd;
}

std::string NewScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "scratchXXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return std::string();
  return pattern;
}

}  // namespace test
