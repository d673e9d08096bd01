#include "common/os_error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/failure_numbers.h"
#include "common/system_errno.h"

namespace common {

int FailureFromSystemError(int err, FileOperation op) {
  // The one table of operating-system errors. Device faults are numbered
  // 150 plus a device failure code: 0 write-protected medium, 2 device not
  // ready, 10 write fault, 11 read fault, 12 general failure.
  switch (err) {
    case ENOENT:  // see the header
      return op == FileOperation::Create ? FailurePathNotFound : FailureFileNotFound;
    case ENOTDIR:  // a path component is not a directory
    case ENAMETOOLONG: return FailurePathNotFound;
    case EMFILE:
    case ENFILE: return FailureTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:  // a directory where a file is expected
    case ETXTBSY: return FailureAccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return FailureDiskFull;
    case EROFS: return FailureWriteProtected;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return FailureDeviceNotReady;
    case EIO:
      if (op == FileOperation::Read) return FailureReadFault;
      if (op == FileOperation::Write) return FailureWriteFault;
      return FailureGeneralDeviceFailure;
    default:
      break;
  }
  // Anything else keeps its own number, Linux's, brought into 1..255.
  const int number = LinuxErrno(err);
  if (number >= 1 && number <= HighestFailure) return number;
  return HighestFailure;
}

namespace {

// The directory part of path: "." when it has none, "/" for the root.
std::string DirectoryOf(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;  // trailing slashes
  size_t slash = path.rfind('/', end - 1);
  if (slash == std::string::npos) return ".";
  while (slash > 0 && path[slash - 1] == '/') --slash;
  return slash == 0 ? "/" : path.substr(0, slash);
}

// True when path names an existing directory that is still linked into the
// file system (a deleted working directory is reachable as "." but has no
// links left).
bool DirectoryExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_nlink > 0;
}

}  // namespace

int OpenFailure(int err, const char* name) {
  if (err != ENOENT) return FailureFromSystemError(err, FileOperation::Open);
  // Follow symbolic links at the end of the path, as open did, to the name
  // that was missing; then look at the directory that should hold it.
  std::string path = name;
  for (int links = 0; links < 40; ++links) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    char target[4096];
    ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target) break;
    std::string next(target, static_cast<size_t>(length));
    path = next[0] == '/' ? next : DirectoryOf(path) + "/" + next;
  }
  return DirectoryExists(DirectoryOf(path)) ? FailureFileNotFound : FailurePathNotFound;
}

const char* SystemReason(int err, char*, size_t) { return LinuxErrnoText(err); }

}  // namespace common
