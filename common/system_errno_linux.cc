#include "common/system_errno.h"

#include <string.h>

namespace common {

int LinuxErrno(int err) { return err; }

// strerrordesc_np, not strerror, which may allocate for a number it does
// not know.
const char* LinuxErrnoText(int err) { return strerrordesc_np(err); }

}  // namespace common
