// The file layer: the few calls to the operating system through which the
// reader, the writers and the message lines reach their files. Every
// failure comes back as the system's own error code (errno on Linux, the
// Windows error code on Windows), which common/os_error.h turns into a
// failure number and a reason text. Files are the C library's small
// descriptors on both systems; on Windows every file is opened in binary
// mode, so bytes pass unchanged (a CR LF stays a CR LF, a lone LF stays one
// byte), and standard input, output and error are switched to binary mode
// before main runs. One form for each system: file_io_posix.cc (POSIX) and
// file_io_windows.cc, chosen by CMake.

#ifndef COMMON_FILE_IO_H_
#define COMMON_FILE_IO_H_

#include <cstddef>
#include <cstdint>

namespace common {

// Opens the existing file name in the current directory for reading and
// returns its descriptor; -1 with *err set when it cannot be opened. A
// directory is refused (EISDIR; on Windows the system's own access denied).
// REQUIRES: name and err are not null.
int OpenForReading(const char* name, int* err);

// Creates the file name, or truncates an existing one, for writing from
// its beginning, and returns its descriptor; -1 with *err set on failure.
// REQUIRES: name and err are not null.
int CreateForWriting(const char* name, int* err);

// Reads at most size bytes into buffer, again after an interrupted read;
// returns the count, 0 at the end of the file, or -1 with *err set.
// REQUIRES: size >= 1, err is not null.
ptrdiff_t ReadSome(int fd, uint8_t* buffer, size_t size, int* err);

// Writes all length bytes of text to fd, again after an interrupted write
// and after a part taken; false with *err set when fd takes no more. A
// file that takes nothing without an error is full: *err is then the
// system's code for a full medium. The one full write of every output:
// the writers, the failure report and every message line. Allocates
// nothing, so a program with no memory left can still report and explain
// its stop, and is async-signal-safe. REQUIRES: err is not null.
bool WriteFully(int fd, const char* text, size_t length, int* err);

// Closes fd; false with *err set when the close failed. REQUIRES: err is
// not null.
bool CloseFile(int fd, int* err);

// True when fd is an open descriptor (standard error may be closed when a
// run starts).
bool IsOpenDescriptor(int fd);

// The error code of the last failed call to the system in this thread.
int LastSystemError();

// Ends the process at once with status: no buffer is written out, no exit
// handler runs, no file is completed (_exit on Linux, ExitProcess on
// Windows).
[[noreturn]] void EndProcess(int status);

}  // namespace common

#endif  // COMMON_FILE_IO_H_
