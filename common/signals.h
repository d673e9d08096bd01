// The signals of a run. A keyboard interrupt (SIGINT) ends every program
// the same way: at once, with exit status InterruptStatus and no report,
// after the one cleanup that the program registered (termite_count's
// progress line erases itself). SIGPIPE and SIGXFSZ are ignored, so that a
// write to a pipe whose reader has gone or past the file-size limit fails
// with EPIPE or EFBIG like any other failed write and takes its failure
// number, instead of ending the program by a signal.

#ifndef COMMON_SIGNALS_H_
#define COMMON_SIGNALS_H_

namespace common {

// The exit status of a run ended by the user: a keyboard interrupt, or in
// termite_view also closing its window or Ctrl-C in it.
constexpr int InterruptStatus = 255;

// Ignores SIGPIPE and SIGXFSZ for the rest of the process.
void IgnoreWriteSignals();

// Called once at the start of a run (StartProgram): IgnoreWriteSignals,
// then installs the keyboard-interrupt handler, unless SIGINT is ignored
// when the run starts (nohup, trap '' INT, a background job of a
// non-interactive shell): an inherited ignore stays, whatever the run
// does later.
void StartSignalHandling();

// A routine that the interrupt handler runs before the program ends. It
// runs inside the signal handler, so it may make only async-signal-safe
// calls (write(2), for instance).
using InterruptCleanup = void (*)();

// Makes cleanup the routine the interrupt handler runs; nullptr for none.
// There is one at a time: a later call replaces an earlier one.
void SetInterruptCleanup(InterruptCleanup cleanup);

// Takes a keyboard interrupt that came since the last call, where the
// system hands one to the program only when it asks (WebAssembly,
// signals_web.cc): runs the cleanup and ends the program with
// InterruptStatus, as the handler would. Nothing on Linux and Windows,
// whose handler breaks in by itself. A long computation calls it a few
// times a second.
void TakePendingInterrupt();

}  // namespace common

#endif  // COMMON_SIGNALS_H_
