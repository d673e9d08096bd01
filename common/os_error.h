// Turns an operating-system error number into the failure number that the
// programs report for a failed file operation.

#ifndef COMMON_OS_ERROR_H_
#define COMMON_OS_ERROR_H_

namespace common {

// Which kind of file operation failed; a device fault is numbered by it.
enum class FileOperation { kOpen, kCreate, kRead, kWrite, kClose };

// The failure number for errno err during op, always in 1..255.
// REQUIRES: err != 0.
int FailureFromErrno(int err, FileOperation op);

}  // namespace common

#endif  // COMMON_OS_ERROR_H_
