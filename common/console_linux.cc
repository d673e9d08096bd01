#include "common/console.h"

#include <unistd.h>

namespace common {

System ThisSystem() { return System::Linux; }

bool IsTerminal(int fd) { return isatty(fd) != 0; }

bool TerminalErasesLine(int) { return true; }

std::string ManualReference(const char* program) { return std::string("man ") + program; }

bool WindowsVersion(unsigned*, unsigned*, unsigned*) { return false; }

}  // namespace common
