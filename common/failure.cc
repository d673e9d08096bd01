#include "common/failure.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "common/explanation.h"
#include "common/file_io.h"
#include "common/line_end_note.h"
#include "common/signals.h"
#include "common/writer.h"

namespace common {

namespace run_state {
FailureMode mode = FailureMode::Strict;
int pending = 0;
}  // namespace run_state

namespace {

using run_state::mode;
using run_state::pending;
int consoleFd = 1;
int errorFd = 2;
StopHandler stopHandler = nullptr;

// Called by operator new when an allocation fails: the failure stop with
// 203. RunError allocates nothing, so it works with no memory left.
void OnOutOfMemory() { RunError(FailureOutOfMemory); }

[[noreturn]] void Stop(int status) {
  if (stopHandler != nullptr) stopHandler(status);
  _exit(status);
}

// A small stable number for a source file: FNV-1a of its last path
// component, folded to 16 bits, so the report does not depend on where the
// tree was built.
uint16_t FileNumber(const char* path) {
  const char* base = std::strrchr(path, '/');
  base = base ? base + 1 : path;
  uint32_t h = 2166136261u;
  for (const char* p = base; *p; ++p) {
    h ^= static_cast<uint8_t>(*p);
    h *= 16777619u;
  }
  return static_cast<uint16_t>(h ^ (h >> 16));
}

}  // namespace

void StartProgram(FailureMode newMode, int fd, int errFd) {
  mode = newMode;
  pending = 0;
  consoleFd = fd;
  // A standard error that is closed at the start gets no messages: a file
  // the program opens later may take its number.
  errorFd = IsOpenDescriptor(errFd) ? errFd : -1;
  ClearLineEndRecord();
  ClearFailureRecord();
  // First, so that the console writer's buffer, taken next, has it too.
  std::set_new_handler(OnOutOfMemory);
  Console().AttachConsole(fd);
  StartSignalHandling();
}

void SetPendingFailure(int number) {
  pending = number;
  ForgetFailureDetails();
}

int ErrorFd() { return errorFd; }

void FormatLocation(const SourcePlace& where, char out[10]) {
  std::snprintf(out, 10, "%04X:%04X", FileNumber(where.file),
                static_cast<unsigned>(where.line & 0xFFFF));
}

void RunError(int number, SourcePlace where) {
  // The console writer is closed first, so that what was written to it
  // comes before the report; the report itself is never silenced.
  Console().Flush();
  Console().Discard();
  char location[10];
  FormatLocation(where, location);
  char report[48];
  int length = std::snprintf(report, sizeof report,
                             "Runtime error %03d at %s.\r\n", number & 0xFF,
                             location);
  if (length > 0) WriteAll(consoleFd, report, static_cast<size_t>(length));
  // Then what the report stands for, in words, on standard error.
  WriteExplanation(errorFd, number, where);
  if (IsStrict()) WriteLineEndNote(errorFd);
  Stop(number);
}

bool WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    int err;
    const ptrdiff_t done = WriteSome(fd, text, length, &err);
    if (done < 0) return false;
    text += done;
    length -= static_cast<size_t>(done);
  }
  return true;
}

void ExitProgram(int status) {
  Console().Flush();
  Console().Discard();
  if (IsStrict()) WriteLineEndNote(errorFd);
  Stop(status);
}

void SetStopHandler(StopHandler handler) { stopHandler = handler; }

}  // namespace common
