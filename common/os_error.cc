#include "common/os_error.h"

#include <cerrno>

namespace common {

int FailureFromErrno(int err, FileOperation op) {
  // The one table of operating-system errors. Device faults are numbered
  // 150 plus a device failure code: 0 write-protected medium, 2 device not
  // ready, 10 write fault, 11 read fault, 12 general failure.
  switch (err) {
    case ENOENT: return 2;          // file not found
    case ENOTDIR:                   // a path component is not a directory
    case ENAMETOOLONG: return 3;    // path not found
    case EMFILE:
    case ENFILE: return 4;          // too many open files
    case EACCES:
    case EPERM:
    case EISDIR:                    // a directory where a file is expected
    case ETXTBSY: return 5;         // access denied
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return 101;         // medium full
    case EROFS: return 150;         // write-protected medium
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return 152;                   // device not ready
    case EIO:
      if (op == FileOperation::kRead) return 161;   // read fault
      if (op == FileOperation::kWrite) return 160;  // write fault
      return 162;                                   // general failure
    default:
      break;
  }
  // Anything else keeps its own number, brought into 1..255.
  if (err >= 1 && err <= 255) return err;
  return 255;
}

}  // namespace common
