// The Windows form of the error mapping. The Windows error codes are DOS's,
// and so are the failure numbers: the codes of os_error_windows.def have
// the failure numbers given there (2 file not found, 3 path not found, 4
// too many open files, 5 access denied and 32 a sharing violation are the
// codes themselves; a full medium is 101; the device errors 19 to 31 are
// 150 plus their distance from 19); any other code in 1..255 stays itself
// (a broken pipe is 109) and a larger one is 255.
//
// The system's reason is its own text in the user's language, asked for
// in UTF-16 (FormatMessageW) and written in the code page of whoever reads
// it: a console shows its output code page (the OEM one unless chcp
// changed it), so standard error that is a console gets that; standard
// error into a file or pipe gets the ANSI code page, the one Notepad and
// the ANSI functions read a file without byte-order mark in (and the one
// the text had before, from FormatMessageA).

#include <windows.h>

#include "common/failure_numbers.h"
#include "common/os_error.h"

namespace common {
namespace {

// One row of os_error_windows.def.
struct NamedCodes {
  int first;
  int last;
  int failure;
};

constexpr NamedCodes Named[] = {
#define WINDOWS_FAILURE(first, last, failure, meaning) {first, last, failure},
#include "common/os_error_windows.def"
#undef WINDOWS_FAILURE
};

// The code page the text for standard error is written in (above).
UINT ReasonCodePage() {
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) {
    const UINT console = GetConsoleOutputCP();
    if (console != 0) return console;
  }
  return CP_ACP;
}

}  // namespace

int FailureFromSystemError(int err, FileOperation) {
  for (const NamedCodes& row : Named) {
    if (err >= row.first && err <= row.last) return row.failure + (err - row.first);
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
  wchar_t wide[256];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(err), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                wide, sizeof wide / sizeof wide[0], nullptr);
  // The system's text ends with a full stop and CR LF; the explanation
  // line goes on after it.
  while (length > 0 && (wide[length - 1] == L'\r' || wide[length - 1] == L'\n' ||
                        wide[length - 1] == L' ' || wide[length - 1] == L'.')) {
    --length;
  }
  if (length == 0 || size < 2) return nullptr;
  const int bytes = WideCharToMultiByte(ReasonCodePage(), 0, wide, static_cast<int>(length), buffer,
                                        static_cast<int>(size - 1), nullptr, nullptr);
  if (bytes <= 0) return nullptr;
  buffer[bytes] = '\0';
  return buffer;
}

}  // namespace common
