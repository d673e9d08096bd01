// ReadFile: the one helper of the tests, benchmarks and black-box runner for
// taking in a whole file. Header only, so that test programs outside the
// common_testing library use it without linking anything.

#ifndef COMMON_READ_FILE_H_
#define COMMON_READ_FILE_H_

#include <fstream>
#include <sstream>
#include <string>

namespace common {

// The bytes of the file at path; "" when it cannot be read. Sets *exists,
// when given, to whether the file could be opened.
inline std::string ReadFile(const std::string& path, bool* exists = nullptr) {
  std::ifstream in(path, std::ios::binary);
  if (exists != nullptr) *exists = static_cast<bool>(in);
  if (!in) return std::string();
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace common

#endif  // COMMON_READ_FILE_H_
