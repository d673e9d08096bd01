#include "common/signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace common {
namespace {

// Read by the handler, so it must be a lock-free atomic.
std::atomic<InterruptCleanup> interruptCleanup{nullptr};
static_assert(std::atomic<InterruptCleanup>::is_always_lock_free);

// Ends the program at once with InterruptStatus and no report; only
// async-signal-safe calls are made here and in the cleanup.
void OnInterrupt(int) {
  const InterruptCleanup cleanup = interruptCleanup.load();
  if (cleanup != nullptr) cleanup();
  _exit(InterruptStatus);
}

}  // namespace

void IgnoreWriteSignals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void StartSignalHandling() {
  IgnoreWriteSignals();
  // A program started with the interrupt ignored keeps it ignored, as
  // shells and other well-behaved tools do.
  struct sigaction current;
  if (sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void SetInterruptCleanup(InterruptCleanup cleanup) { interruptCleanup.store(cleanup); }

void TakePendingInterrupt() {}

}  // namespace common
