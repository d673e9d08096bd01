// The Windows form of the file layer: files opened and used through the
// Windows calls themselves (CreateFileA, ReadFile, WriteFile,
// CloseHandle), so that a failure keeps the Windows error code, and no
// byte passes the C library's text mode; the same WriteFile carries the
// failure report and every message line. Each handle gets a C library
// descriptor (_open_osfhandle) so that the rest of the programs see the
// same small integers as on Linux; standard input, output and error are in
// binary mode from the start, for what goes through the C library's
// streams.

#include "common/file_io.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

namespace common {
namespace {

// Standard input, output and error in binary mode from the start, before
// main and before any byte is written: nothing that goes through the C
// library's streams either gets an LF turned into CR LF or a CR LF read
// as LF.
struct BinaryStandardFiles {
  BinaryStandardFiles() {
    _fmode = _O_BINARY;
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
  }
};
const BinaryStandardFiles binaryStandardFiles;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// A descriptor for handle, or -1 with *err set (and the handle closed)
// when the C library has no descriptor left.
int DescriptorFor(HANDLE handle, int flags, int* err) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    *err = ERROR_TOO_MANY_OPEN_FILES;
  }
  return fd;
}

}  // namespace

int OpenForReading(const char* name, int* err) {
  // Others may read and write the file meanwhile, as with any reader on
  // Windows; a file that another program holds without sharing fails with
  // the system's sharing violation. A directory is refused by CreateFileA
  // itself (access denied).
  const HANDLE handle = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *err = static_cast<int>(GetLastError());
    return -1;
  }
  return DescriptorFor(handle, _O_RDONLY, err);
}

int CreateForWriting(const char* name, int* err) {
  // A read-only file is not replaced: access denied.
  const HANDLE handle = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *err = static_cast<int>(GetLastError());
    return -1;
  }
  return DescriptorFor(handle, _O_WRONLY, err);
}

ptrdiff_t ReadSome(int fd, uint8_t* buffer, size_t size, int* err) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    *err = ERROR_INVALID_HANDLE;
    return -1;
  }
  const DWORD ask = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  DWORD got = 0;
  if (ReadFile(handle, buffer, ask, &got, nullptr)) return static_cast<ptrdiff_t>(got);
  const DWORD code = GetLastError();
  // A pipe whose writer has gone has simply ended.
  if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;
  *err = static_cast<int>(code);
  return -1;
}

bool WriteFully(int fd, const char* text, size_t length, int* err) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    *err = ERROR_INVALID_HANDLE;
    return false;
  }
  while (length > 0) {
    const DWORD ask = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
    DWORD done = 0;
    if (!WriteFile(handle, text, ask, &done, nullptr)) {
      *err = static_cast<int>(GetLastError());
      return false;
    }
    if (done == 0) {
      *err = ERROR_DISK_FULL;
      return false;
    }
    text += done;
    length -= done;
  }
  return true;
}

bool CloseFile(int fd, int* err) {
  // _close closes the handle with CloseHandle and keeps its error code.
  SetLastError(0);
  if (_close(fd) == 0) return true;
  const DWORD code = GetLastError();
  *err = code != 0 ? static_cast<int>(code) : ERROR_INVALID_HANDLE;
  return false;
}

bool IsOpenDescriptor(int fd) {
  const intptr_t handle = _get_osfhandle(fd);
  // -2: a standard descriptor with no console or file behind it.
  return handle != -1 && handle != -2 && handle != 0;
}

int LastSystemError() { return static_cast<int>(GetLastError()); }

void EndProcess(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace common
