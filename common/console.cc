#include "common/console.h"

#include <unistd.h>

#include <cstdio>

namespace common {

bool IsTerminal(int fd) { return isatty(fd) != 0; }

bool TerminalErasesLine(int) { return true; }

std::string ManualReference(const char* program) { return std::string("man ") + program; }

const char* ByteOrderMarkRemedy(const char* file, char* buffer, size_t size) {
  std::snprintf(buffer, size, "sed -i '1s/^\\xEF\\xBB\\xBF//' %s", file);
  return buffer;
}

}  // namespace common
