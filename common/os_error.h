// Turns an operating-system error number into the failure number that the
// programs report for a failed file operation.

#ifndef COMMON_OS_ERROR_H_
#define COMMON_OS_ERROR_H_

namespace common {

// Which kind of file operation failed; a device fault is numbered by it.
enum class FileOperation { Open, Create, Read, Write, Close };

// The failure number for errno err during op, always in 1..255. A missing
// file (ENOENT) is 2 at Open and 3 at Create: creating a file fails that
// way only when the directory that should hold it does not exist.
// REQUIRES: err != 0.
int FailureFromErrno(int err, FileOperation op);

// The failure number for errno err from opening the existing file name for
// reading: as FailureFromErrno at Open, except that ENOENT is 3 when the
// directory that should hold the file does not exist (a missing directory
// on the path, a symbolic link into one, a deleted working directory) and
// stays 2 for a missing file in an existing directory.
// REQUIRES: err != 0, name is not null.
int OpenFailure(int err, const char* name);

}  // namespace common

#endif  // COMMON_OS_ERROR_H_
