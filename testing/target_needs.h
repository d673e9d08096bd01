// What the machine that a unit test runs on lacks, by the need words of
// testing/targets.def, for a test that cannot run on every machine and
// skips there with the machine's reason:
//   if (const char* why = test::WhyNot("time-64")) GTEST_SKIP() << why;
// add_unit_test passes the machine's name in TEST_TARGET.

#ifndef TESTING_TARGET_NEEDS_H_
#define TESTING_TARGET_NEEDS_H_

#include "testing/targets.h"

#ifndef TEST_TARGET
#define TEST_TARGET "native"
#endif

namespace test {

// The reason why a test that needs word cannot run here (on TEST_TARGET,
// in this build), or nullptr when it can. REQUIRES: IsNeed(word).
constexpr const char* WhyNot(std::string_view word) {
  if (const char* why = LackOf(TEST_TARGET, word)) return why;
  if (Sanitized) return LackOf("sanitizer", word);
  return nullptr;
}

}  // namespace test

#endif  // TESTING_TARGET_NEEDS_H_
