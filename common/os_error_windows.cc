// The Windows form of the error mapping. The Windows error codes are DOS's,
// and so are the failure numbers: 2 file not found, 3 path not found, 4 too
// many open files and 5 access denied are the codes themselves; a full
// medium (ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL) is 101; the device
// errors 19 to 31 (write-protected medium, device not ready, write fault,
// read fault, general failure, ...) are 150 plus their distance from 19;
// any other code in 1..255 stays itself (a sharing violation is 32, a
// broken pipe 109) and a larger one is 255.

#include <windows.h>

#include <cstring>

#include "common/failure_numbers.h"
#include "common/os_error.h"

namespace common {

int FailureFromSystemError(int err, FileOperation) {
  if (err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL) return FailureDiskFull;
  if (err >= ERROR_WRITE_PROTECT && err <= ERROR_GEN_FAILURE) {
    return FailureWriteProtected + (err - ERROR_WRITE_PROTECT);
  }
  if (err >= 1 && err <= HighestFailure) return err;
  return HighestFailure;
}

int OpenFailure(int err, const char*) {
  // Windows tells a missing file (2) from a missing folder on the way (3)
  // by itself.
  return FailureFromSystemError(err, FileOperation::Open);
}

const char* SystemReason(int err, char* buffer, size_t size) {
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(err), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                buffer, static_cast<DWORD>(size), nullptr);
  // The system's text ends with a full stop and CR LF; the explanation
  // line goes on after it.
  while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n' ||
                        buffer[length - 1] == ' ' || buffer[length - 1] == '.')) {
    --length;
  }
  if (length == 0) return nullptr;
  buffer[length] = '\0';
  return buffer;
}

}  // namespace common
