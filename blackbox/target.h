// The machine that the programs under test run on, as the black-box
// runners see it: what of the system it offers the set-up of a case (a
// named pipe, a pseudo-terminal, a resource limit, ...), and how a program
// is started on it. The build names the machine once (TEST_TARGET: native,
// qemu, wine or node); each has one description here, and nothing else in
// the runners asks which machine it is.

#ifndef BLACKBOX_TARGET_H_
#define BLACKBOX_TARGET_H_

#include <string>

namespace blackbox {

// What a set-up word of the case tables needs of the system, one bit
// each. The set-up words declare theirs (case_table.cc); a target says
// which it lacks and why.
enum Need : unsigned {
  NeedFifo = 1u << 0,               // named pipes in the file system
  NeedPty = 1u << 1,                // a pseudo-terminal as a file the program opens
  NeedResourceLimits = 1u << 2,     // setrlimit limits that bind the program alone
  NeedFaultShim = 1u << 3,          // a Linux library preloaded into the program
  NeedDeletableCwd = 1u << 4,       // a working directory that was deleted
  NeedLinkIntoMissingDir = 1u << 5, // a Linux link to or into a missing folder seen as such
  NeedIgnoredSigint = 1u << 6,      // SIGINT that the shell left ignored stays ignored
  NeedSigint = 1u << 7,             // a SIGINT sent reaches the program
  NeedOpenSparedByIgnoredSigint = 1u << 8,  // an ignored SIGINT leaves a blocking open alone
  NeedClosedStandardStreams = 1u << 9,      // descriptors 0 to 2 left closed stay closed
  NeedAddressSpaceRoom = 1u << 10,  // room for the program's own use of address space
  NeedStackRoom = 1u << 11,         // room for the program's own use of the stack
  NeedPlainAllocator = 1u << 12,    // an allocator that goes through malloc
  NeedErrorPty = 1u << 13,          // a pseudo-terminal as standard error
};

// One thing that a target lacks, and why.
struct Lack {
  unsigned need;       // one Need bit
  const char* reason;  // printed with every row skipped for it
};

// A target: the machine that the programs under test run on.
struct Target {
  const char* name;             // as TEST_TARGET spells it
  const Lack* lacks;            // what it cannot give, ending with {0, nullptr}
  const char* programSuffix;    // the programs' file names end with it
  bool ownProcessGroup;         // the program's process group is its own, and
                                // signals go to the whole group
  long long startMs;            // what starting a program may take before it runs
  int startRetries;             // how often a failed start is made again
  const char* failedStartLine;  // the console line of a start that failed, or nullptr
  bool silentStatus1IsFailedStart;  // status 1 with nothing on a readable console
                                    // and standard error is a failed start
  bool ownReasonText;           // the system's reasons are in words of its own
  bool windowsWords;            // the programs' notes are in Windows' words
};

// The target named name, or nullptr when there is none of that name.
const Target* TargetNamed(const std::string& name);

// The reason why a case with needs cannot run on target in this build,
// or "" when it can. The build itself lacks what a sanitizer takes.
std::string WhyNot(const Target& target, unsigned needs);

}  // namespace blackbox

#endif  // BLACKBOX_TARGET_H_
