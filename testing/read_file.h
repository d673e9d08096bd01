// ReadFile and TakeMemoryFile: the helpers of the tests, benchmarks and
// black-box runner for taking in a whole file. Header only, so that test programs outside the
// common_testing library use it without linking anything.

#ifndef TESTING_READ_FILE_H_
#define TESTING_READ_FILE_H_

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace test {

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

// The bytes written to the memory file (or any seekable file) fd, which is
// then closed; "" when it cannot be read.
inline std::string TakeMemoryFile(int fd) {
  std::string bytes;
  const auto size = lseek(fd, 0, SEEK_END);
  bytes.resize(static_cast<size_t>(size > 0 ? size : 0));
  size_t done = 0;
  if (size > 0 && lseek(fd, 0, SEEK_SET) == 0) {
    while (done < bytes.size()) {
      const auto got = read(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
  }
  bytes.resize(done);
  close(fd);
  return bytes;
}

}  // namespace test

#endif  // TESTING_READ_FILE_H_
