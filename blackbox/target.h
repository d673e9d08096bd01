// The machine that the programs under test run on, as the black-box
// runners see it: what of the system it offers the set-up of a case (a
// named pipe, a pseudo-terminal, a resource limit, ...), and how a program
// is started on it. The build names the machine once (TEST_TARGET); each
// has one description in testing/targets.def, and nothing else in the
// runners asks which machine it is.

#ifndef BLACKBOX_TARGET_H_
#define BLACKBOX_TARGET_H_

#include <string>

#include "testing/targets.h"

namespace blackbox {

// What a set-up word of the case tables needs of the system, one bit
// each, by its need word in testing/targets.def. The set-up words declare
// theirs (case_table.cc); a target's description there says which it
// lacks and why.
inline constexpr unsigned NeedFifo = test::NeedBit("fifo");
inline constexpr unsigned NeedPty = test::NeedBit("pty");
inline constexpr unsigned NeedResourceLimits = test::NeedBit("resource-limits");
inline constexpr unsigned NeedFaultShim = test::NeedBit("fault-shim");
inline constexpr unsigned NeedDeletableCwd = test::NeedBit("deletable-cwd");
inline constexpr unsigned NeedLinkIntoMissingDir = test::NeedBit("link-into-missing-dir");
inline constexpr unsigned NeedIgnoredSigint = test::NeedBit("ignored-sigint");
inline constexpr unsigned NeedSigint = test::NeedBit("sigint");
inline constexpr unsigned NeedOpenSparedByIgnoredSigint =
    test::NeedBit("open-spared-by-ignored-sigint");
inline constexpr unsigned NeedClosedStandardStreams = test::NeedBit("closed-standard-streams");
inline constexpr unsigned NeedAddressSpaceRoom = test::NeedBit("address-space-room");
inline constexpr unsigned NeedStackRoom = test::NeedBit("stack-room");
inline constexpr unsigned NeedPlainAllocator = test::NeedBit("plain-allocator");
inline constexpr unsigned NeedErrorPty = test::NeedBit("error-pty");

// A target: the machine that the programs under test run on (its fields
// in testing/targets.h).
using Target = test::TargetRow;

// The target named name, or nullptr when there is none of that name.
const Target* TargetNamed(const std::string& name);

// The reason why a case with needs (Need bits) cannot run on target in
// this build, or "" when it can. The build itself lacks what a sanitizer
// takes.
std::string WhyNot(const Target& target, unsigned needs);

}  // namespace blackbox

#endif  // BLACKBOX_TARGET_H_
