#include "common/failure.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "common/explanation.h"
#include "common/file_io.h"
#include "common/line_end_note.h"
#include "common/signals.h"
#include "common/writer.h"

namespace common {

namespace {

// The descriptors of the run's standard output and standard error, as
// StartProgram took them, and the way the run ends (SetStopHandler).
int consoleFd = 1;
int errorFd = 2;
StopHandler stopHandler = nullptr;

[[noreturn]] void Stop(int status) {
  if (stopHandler != nullptr) stopHandler(status);
  EndProcess(status);
}

// Called by operator new when an allocation fails: the failure stop with
// 203. RunError allocates nothing, so it works with no memory left.
void OnOutOfMemory() { RunError(FailureOutOfMemory); }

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

void StartProgram(FailureMode mode, int fd, int errFd) {
  StartFailureState(mode);
  consoleFd = fd;
  // A standard error that is closed at the start gets no messages: a file
  // the program opens later may take its number.
  errorFd = IsOpenDescriptor(errFd) ? errFd : -1;
  ClearLineEndRecord();
  // First, so that the console writer's buffer, taken next, has it too.
  std::set_new_handler(OnOutOfMemory);
  Console().AttachConsole(fd);
  StartSignalHandling();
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
  int err = 0;
  if (length > 0) WriteFully(consoleFd, report, static_cast<size_t>(length), &err);
  // Then what the report stands for, in words, on standard error.
  WriteExplanation(errorFd, number, where);
  if (IsStrict()) WriteLineEndNote(errorFd);
  Stop(number);
}

void ExitProgram(int status) {
  Console().Flush();
  Console().Discard();
  if (IsStrict()) WriteLineEndNote(errorFd);
  Stop(status);
}

void SetStopHandler(StopHandler handler) { stopHandler = handler; }

}  // namespace common
