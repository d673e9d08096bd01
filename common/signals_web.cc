// The WebAssembly form of the signal layer. A WebAssembly program holds its
// thread while it runs, so no handler can break in: the thread that started
// it (web/node/run.js under node, the page's own thread in a browser) takes
// the keyboard interrupt or the Stop button and raises a flag that both
// share, and the program takes it at its next check
// (TakePendingInterrupt), running the registered cleanup and ending with
// InterruptStatus. While no cleanup is registered the starting thread ends
// the run itself at once; the second flag tells it which. There are no
// SIGPIPE or SIGXFSZ: a failed write fails with its error number.

#include <emscripten.h>
#include <unistd.h>

#include <atomic>

#include "common/signals.h"

namespace common {
namespace {

std::atomic<InterruptCleanup> interruptCleanup{nullptr};

// The flags shared with the starting thread (flags of web/contract.js): [0]
// an interrupt came, [1] a cleanup is registered. Without them (a test
// binary) nothing comes.
EM_JS(int, InterruptCame, (), {
  var flags = globalThis.sevenPrograms.flags;
  return flags ? Atomics.load(flags, 0) : 0;
});

EM_JS(void, SayCleanupRegistered, (int registered), {
  var flags = globalThis.sevenPrograms.flags;
  if (flags) Atomics.store(flags, 1, registered);
});

}  // namespace

void IgnoreWriteSignals() {}

void StartSignalHandling() {}

void SetInterruptCleanup(InterruptCleanup cleanup) {
  interruptCleanup.store(cleanup);
  SayCleanupRegistered(cleanup != nullptr ? 1 : 0);
}

void TakePendingInterrupt() {
  if (InterruptCame() == 0) return;
  const InterruptCleanup cleanup = interruptCleanup.load();
  if (cleanup != nullptr) cleanup();
  _exit(InterruptStatus);
}

}  // namespace common
