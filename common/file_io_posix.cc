#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace common {

int OpenForReading(const char* name, int* err) {
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *err = errno;
    return -1;
  }
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    *err = EISDIR;
    return -1;
  }
  return fd;
}

int CreateForWriting(const char* name, int* err) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) *err = errno;
  return fd;
}

ptrdiff_t ReadSome(int fd, uint8_t* buffer, size_t size, int* err) {
  for (;;) {
    const ssize_t got = read(fd, buffer, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    *err = errno;
    return -1;
  }
}

bool WriteFully(int fd, const char* text, size_t length, int* err) {
  while (length > 0) {
    const ssize_t done = write(fd, text, length);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      *err = done == 0 ? ENOSPC : errno;
      return false;
    }
    text += done;
    length -= static_cast<size_t>(done);
  }
  return true;
}

bool CloseFile(int fd, int* err) {
  if (close(fd) == 0) return true;
  *err = errno;
  return false;
}

bool IsOpenDescriptor(int fd) { return fcntl(fd, F_GETFD) >= 0; }

int LastSystemError() { return errno; }

void EndProcess(int status) { _exit(status); }

}  // namespace common
