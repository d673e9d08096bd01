// The machines that the programs under test run on, as testing/targets.def
// describes them: the rows of that file as tables, and what a machine (or
// a fact of the build) lacks by the need words that tests declare. The one
// source of every skip reason that depends on the machine.

#ifndef TESTING_TARGETS_H_
#define TESTING_TARGETS_H_

#include <string_view>

namespace test {

// A TARGET row: a machine and how the black-box runners start a program
// there (blackbox/target.h).
struct TargetRow {
  const char* name;             // as TEST_TARGET spells it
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

// A NEED row: a need word, its bit for the case tables' set-up words (0
// for one that only whole and unit tests declare), and what it is.
struct NeedRow {
  const char* word;
  unsigned bit;
  const char* meaning;
};

// A LACK row: who lacks what the need word names, and why.
struct LackRow {
  const char* who;
  const char* word;
  const char* reason;
};

#define TARGET(name, ...) TargetRow{name, __VA_ARGS__},
#define NEED(word, bit, meaning)
#define LACK(who, word, reason)
inline constexpr TargetRow Targets[] = {
#include "testing/targets.def"
};
#undef TARGET
#undef NEED
#define TARGET(...)
#define NEED(word, bit, meaning) NeedRow{word, bit, meaning},
inline constexpr NeedRow Needs[] = {
#include "testing/targets.def"
};
#undef NEED
#undef LACK
#define NEED(word, bit, meaning)
#define LACK(who, word, reason) LackRow{who, word, reason},
inline constexpr LackRow Lacks[] = {
#include "testing/targets.def"
};
#undef TARGET
#undef NEED
#undef LACK

// The case-table bit of the need word. REQUIRES: word is the word of a
// NEED row with a bit (a compile-time error otherwise).
consteval unsigned NeedBit(std::string_view word) {
  for (const NeedRow& need : Needs) {
    if (word == need.word) {
      if (need.bit == 0) throw "a need without a bit for the case tables";
      return need.bit;
    }
  }
  throw "no such need in testing/targets.def";
}

// Whether word is the word of a NEED row.
constexpr bool IsNeed(std::string_view word) {
  for (const NeedRow& need : Needs) {
    if (word == need.word) return true;
  }
  return false;
}

// The reason why who (a machine or a fact of the build) lacks what word
// names, or nullptr when it does not lack it.
constexpr const char* LackOf(std::string_view who, std::string_view word) {
  for (const LackRow& lack : Lacks) {
    if (who == lack.who && word == lack.word) return lack.reason;
  }
  return nullptr;
}

// The reason why who lacks one of the needs in the bits needs (case-table
// bits), the first in the order of the LACK rows, or nullptr.
constexpr const char* LackOfBits(std::string_view who, unsigned needs) {
  for (const LackRow& lack : Lacks) {
    if (who != lack.who) continue;
    for (const NeedRow& need : Needs) {
      if ((need.bit & needs) != 0 && std::string_view(need.word) == lack.word) return lack.reason;
    }
  }
  return nullptr;
}

// Whether this code is built with AddressSanitizer (the fact "sanitizer").
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Sanitized = true;
#else
inline constexpr bool Sanitized = false;
#endif
#else
inline constexpr bool Sanitized = false;
#endif

}  // namespace test

#endif  // TESTING_TARGETS_H_
