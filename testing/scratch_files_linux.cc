#include "testing/scratch_files.h"

#include <stdlib.h>
#include <sys/mman.h>

#include <filesystem>

namespace test {

int NewMemoryFile(const char* name) { return memfd_create(name, 0); }

std::string NewScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "scratchXXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return std::string();
  return pattern;
}

}  // namespace test
