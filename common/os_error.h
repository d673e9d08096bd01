// Turns an operating-system error number into the failure number that the
// programs report for a failed file operation, and into the system's own
// words for it. The error number is errno on Linux and under WebAssembly
// (os_error_posix.cc) and the Windows error code on Windows
// (os_error_windows.cc), as the file layer (common/file_io.h) gives it.

#ifndef COMMON_OS_ERROR_H_
#define COMMON_OS_ERROR_H_

#include <cstddef>

namespace common {

// Which kind of file operation failed; a device fault is numbered by it.
enum class FileOperation { Open, Create, Read, Write, Close };

// The failure number for the system's error code err during op, always in
// 1..255: errno on Linux, the Windows error code on Windows
// (os_error_windows.cc), as the file layer gives it. A missing file
// (ENOENT) is 2 at Open and 3 at Create: creating a file fails that way
// only when the directory that should hold it does not exist.
// REQUIRES: err != 0.
int FailureFromSystemError(int err, FileOperation op);

// The failure number for errno err from opening the existing file name for
// reading: as FailureFromSystemError at Open, except that ENOENT is 3 when
// the directory that should hold the file does not exist (a missing directory
// on the path, a symbolic link into one, a deleted working directory) and
// stays 2 for a missing file in an existing directory. On Windows the
// system tells the two apart itself.
// REQUIRES: err != 0, name is not null.
int OpenFailure(int err, const char* name);

// The system's own text for the error number err ("No such file or
// directory"; on Windows without its full stop and line end), or nullptr
// for a number it has no text for. The text may be put into buffer, which
// holds size bytes. Makes no allocation.
// REQUIRES: buffer is not null, size >= 1.
const char* SystemReason(int err, char* buffer, size_t size);

}  // namespace common

#endif  // COMMON_OS_ERROR_H_
