# Sourced by load_target (scripts/setup.sh) for another Linux machine:
# arm64; s390x, which is big-endian; i386 and armhf, whose long, size_t
# and pointers have 32 bits. TARGET_ARG is the target's triple
# (aarch64-linux-gnu, ...). Each is built with Debian's cross compiler and
# cmake/toolchain-NAME.cmake, GoogleTest built for it first from Debian's
# source package googletest.
#
# The programs under test run where the toolchain file says (TEST_TARGET,
# read back from build-NAME/test_target.txt): under qemu-user, or on this
# machine itself where it runs them (i386 on x86-64, with the 32-bit C and
# C++ libraries that target_build installs). termite_view is not built
# (BUILD_VIEWER=OFF): SDL2 for the target would come only through
# multiarch, which upgrades the host's own libraries to keep both in step.

# target_build: the cross build in build-NAME/ with its tests.
target_build() {
  local toolchain=$ROOT/cmake/toolchain-$TARGET_NAME.cmake gtest out target
  # shellcheck disable=SC2046
  ensure_packages $(cross_packages "$TARGET_ARG") || return 1
  gtest=$(googletest_build "$TARGET_DIR" "$toolchain") || return 1
  echo "== Cross build for $TARGET_NAME (build-$TARGET_NAME/)"
  out=$(configure "build-$TARGET_NAME" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCROSS_PREFIX="$gtest" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=OFF -DBUILD_VIEWER=OFF 2>&1) ||
    { printf '%s\n' "$out"; return 1; }
  target=$(cat "$TARGET_DIR/test_target.txt")
  # Run here, the programs need the target's C and C++ libraries of this
  # machine (the build runs the test binaries to list their tests).
  if [ "$target" = native ] && [ "$TARGET_NAME" = i386 ]; then
    ensure_i386_libraries || return 1
  fi
  compile "build-$TARGET_NAME" 2>&1 | only_problems
  [ "${PIPESTATUS[0]}" -eq 0 ] || return 1
  echo "not built: termite_view and its window tests (BUILD_VIEWER=OFF: no SDL2 for $TARGET_NAME)"
}

# target_test: the whole ctest suite of build-NAME/.
target_test() {
  target_build || return 1
  echo "== Tests ($TARGET_NAME, the programs run on: $(cat "$TARGET_DIR/test_target.txt"))"
  local status=0
  run_ctest "$TARGET_DIR" "$(nproc)" --timeout 600 || status=1
  sum_results "$TARGET_NAME" "$TARGET_DIR" || status=1
  return "$status"
}
