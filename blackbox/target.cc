#include "blackbox/target.h"

namespace blackbox {
namespace {

// The programs run on this machine itself: it gives everything.
const Lack NativeLacks[] = {{0, nullptr}};

// qemu-user runs another architecture's programs as Linux processes.
const Lack QemuLacks[] = {
    {NeedOpenSparedByIgnoredSigint,
     "qemu-user lets a signal that the program ignores interrupt a blocking open of the input "
     "pipe (EINTR, failure 4); natively an ignored signal interrupts nothing"},
    {0, nullptr}};

// Windows programs under wine, started by a runner that is a Linux program.
const Lack WineLacks[] = {
    {NeedFifo, "Windows has no named pipes in the file system (FIFOs)"},
    {NeedPty, "Windows has no pseudo-terminals"},
    {NeedErrorPty, "Windows has no pseudo-terminals"},
    {NeedResourceLimits,
     "Windows has no resource limits (setrlimit); under wine a limit caps wine itself"},
    {NeedFaultShim,
     "the fault shim is a Linux library preloaded into the process (LD_PRELOAD), which a "
     "Windows program never loads"},
    {NeedDeletableCwd,
     "Windows cannot delete a working directory; wine starts the program in its Windows folder "
     "instead"},
    {NeedLinkIntoMissingDir,
     "a Linux symbolic link into a missing directory, which wine reports as a missing file (2); "
     "Windows' own missing folder on the way is WindowsFiles.FailureNumbersOfRealFiles"},
    {NeedIgnoredSigint,
     "wine takes SIGINT itself whatever the shell left ignored; a Ctrl-C ignored the Windows way "
     "(by the parent, or a new process group) is never delivered to the program"},
    {0, nullptr}};

// WebAssembly programs under node, on the real file system. What is
// assumed: node is the process, so a limit or a preloaded library is
// node's and not the program's; node reopens descriptors 0 to 2 on
// /dev/null when they are closed at its start; SIGINT reaches node's own
// handler, which ends the run as Linux's would (web/node/run.js) but
// cannot leave it ignored; and the program sees the
// file system through node's calls, whose errors are not the kernel's
// for a pipe, a terminal, a deleted working directory or a link into a
// missing folder. Standard error is the process's own descriptor 2, so a
// terminal there is one to the program too (its progress line).
const Lack NodeLacks[] = {
    {NeedFifo, "node opens a named pipe through its own thread pool, not as the program's open"},
    {NeedPty,
     "a WebAssembly program under node reaches a terminal only through node's own streams, "
     "not as a file of its own to read"},
    {NeedResourceLimits, "a resource limit caps node itself, not the WebAssembly program"},
    {NeedFaultShim,
     "the fault shim is a Linux library preloaded into the process (LD_PRELOAD), which a "
     "WebAssembly program never calls"},
    {NeedDeletableCwd, "node gives no working directory that was deleted to the program"},
    {NeedLinkIntoMissingDir,
     "node's file calls report a link into a missing directory as a missing file"},
    {NeedIgnoredSigint, "node takes SIGINT itself whatever the shell left ignored"},
    {NeedClosedStandardStreams,
     "node reopens a closed standard stream on /dev/null before the program starts"},
    {0, nullptr}};

const Target Targets[] = {
    {"native", NativeLacks, "", false, 0, 0, nullptr, false, false, false},
    {"qemu", QemuLacks, "", false, 0, 0, nullptr, false, false, false},
    // wine starts a Windows program from a process of its own, which under
    // load takes up to a second or two, and now and then fails to start it
    // at all: saying so on standard output ("Application could not be
    // started"), or ending with status 1 and nothing said. The program and
    // the process started here form one group, which takes the signals as a
    // terminal's Ctrl-C reaches its foreground group.
    {"wine", WineLacks, ".exe", true, 2000, 2, "Application could not be started", true, true, true},
    // node runs a program from its loader, NAME.js (web/node/run.js).
    {"node", NodeLacks, ".js", false, 0, 0, nullptr, false, false, false},
};

// Whether the runner is built with AddressSanitizer, as the programs it
// runs are then.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// What the sanitizer build takes from the programs.
const Lack SanitizerLacks[] = {
    {NeedAddressSpaceRoom,
     "an address-space limit leaves no room for the sanitizer's shadow memory"},
    {NeedPlainAllocator, "the sanitizer's allocator does not go through the no-memory shim"},
    {NeedStackRoom, "a small stack leaves no room for the sanitizer's own frames"},
    {0, nullptr}};

}  // namespace

const Target* TargetNamed(const std::string& name) {
  for (const Target& target : Targets) {
    if (name == target.name) return &target;
  }
  return nullptr;
}

std::string WhyNot(const Target& target, unsigned needs) {
  for (const Lack* lack = target.lacks; lack->need != 0; ++lack) {
    if ((needs & lack->need) != 0) return lack->reason;
  }
  if (Sanitized) {
    for (const Lack* lack = SanitizerLacks; lack->need != 0; ++lack) {
      if ((needs & lack->need) != 0) return lack->reason;
    }
  }
  return "";
}

}  // namespace blackbox
