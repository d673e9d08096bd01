// The error numbers of the C library that the programs are built on, in
// Linux's terms: the number that Linux gives each error and its text, so
// that a program's failure numbers and reasons read the same on every
// system that runs the Linux form of the file layer. On Linux they are
// errno itself and the C library's own text (system_errno_linux.cc). WebAssembly's
// C library numbers its errors its own way and words some of them
// otherwise (system_errno_web.cc, whose table gives Linux's number and
// glibc's text for each).

#ifndef COMMON_SYSTEM_ERRNO_H_
#define COMMON_SYSTEM_ERRNO_H_

namespace common {

// The number Linux gives the error that is errno err here; err itself for
// a number this system does not know.
int LinuxErrno(int err);

// Linux's text for the error that is errno err here ("No such file or
// directory"), or nullptr for a number it has no text for. Makes no
// allocation.
const char* LinuxErrnoText(int err);

}  // namespace common

#endif  // COMMON_SYSTEM_ERRNO_H_
