// The machine the programs under test run on, as the build names it
// (TEST_TARGET in the top CMakeLists.txt: native, qemu, wine or node), for
// a unit test that cannot run on every one and skips there with its reason.
// add_unit_test passes the name in TEST_TARGET.

#ifndef TESTING_TEST_TARGET_H_
#define TESTING_TEST_TARGET_H_

#include <string_view>

#ifndef TEST_TARGET
#define TEST_TARGET "native"
#endif

namespace common {

// True when the tests run on target. REQUIRES: target is not null.
inline bool TestTargetIs(const char* target) {
  return std::string_view(TEST_TARGET) == target;
}

}  // namespace common

#endif  // TESTING_TEST_TARGET_H_
