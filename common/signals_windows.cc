// The Windows form of the signal layer. Windows has no SIGPIPE or SIGXFSZ:
// a write to a pipe whose reader has gone or to a full medium simply fails
// with its error code. Ctrl-C and Ctrl-Break reach a console program as
// console control events, which the system hands to a handler in a thread
// of its own; the handler runs the registered cleanup and ends the process
// at once with InterruptStatus, nothing written out. A program started
// with Ctrl-C ignored (SetConsoleCtrlHandler(NULL, TRUE) in its parent, or
// a new process group) is never handed the Ctrl-C event, so the ignore
// stays without anything done here; Ctrl-Break still ends it, as it ends
// every Windows console program.

#include <windows.h>

#include <atomic>

#include "common/signals.h"

namespace common {
namespace {

std::atomic<InterruptCleanup> interruptCleanup{nullptr};
static_assert(std::atomic<InterruptCleanup>::is_always_lock_free);

BOOL WINAPI OnControlEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  const InterruptCleanup cleanup = interruptCleanup.load();
  if (cleanup != nullptr) cleanup();
  // At once, as _exit on Linux: no buffer is written out, no file completed.
  TerminateProcess(GetCurrentProcess(), InterruptStatus);
  return TRUE;
}

}  // namespace

void IgnoreWriteSignals() {}

void StartSignalHandling() { SetConsoleCtrlHandler(OnControlEvent, TRUE); }

void SetInterruptCleanup(InterruptCleanup cleanup) { interruptCleanup.store(cleanup); }

void TakePendingInterrupt() {}

}  // namespace common
