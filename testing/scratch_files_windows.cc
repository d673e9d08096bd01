// The Windows form of the scratch files: a temporary file that the system
// deletes when it is closed, and a directory of a fresh random name.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <filesystem>
#include <random>

#include "testing/scratch_files.h"

namespace test {
namespace {

std::filesystem::path FreshName(const char* prefix) {
  static std::atomic<unsigned> counter{0};
  static std::random_device random;
  return std::filesystem::temp_directory_path() /
         (std::string(prefix) + std::to_string(GetCurrentProcessId()) + "_" +
          std::to_string(random()) + "_" + std::to_string(counter++));
}

}  // namespace

int NewMemoryFile(const char* name) {
  for (int tries = 0; tries < 100; ++tries) {
    const std::string path = FreshName(name).string();
    const HANDLE handle = CreateFileA(
        path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) continue;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) CloseHandle(handle);
    return fd;
  }
  return -1;
}

std::string NewScratchDir() {
  for (int tries = 0; tries < 100; ++tries) {
    const std::filesystem::path path = FreshName("scratch");
    std::error_code error;
    if (std::filesystem::create_directory(path, error)) return path.string();
  }
  return std::string();
}

}  // namespace test
