# Sourced by scripts/cross for "scripts/cross windows", after setup.sh and
# windows.sh: the Windows build and its whole test suite under wine.
#
# Two builds take part. build-windows/ is the cross build with the
# toolchain file: the seven .exe files in build-windows/bin/, the unit tests
# as .exe files, and the tests that are Linux shell scripts starting the
# .exe through the emulator (cmake/wine_exe). build-windows/runners/ is a
# native build of the black-box runner (the case tables and the fault rows),
# which stays a Linux program and starts the .exe files of the first build
# under wine (TEST_BIN_DIR, TEST_RUNNER; TEST_TARGET wine, as in the cross
# build). A test that cannot run under wine says so where the
# build declares it, and is skipped. A private wine
# prefix in build-windows/wineprefix has one wineserver kept alive for the
# whole run (wineserver -p) and ended at the end.

# How many tests run at once under wine (WINDOWS_JOBS, default half the
# processors): with more, one wineserver starting programs for all of them
# now and then lets a start fail.
WINDOWS_JOBS=${WINDOWS_JOBS:-$(( ($(nproc) + 1) / 2 ))}

# windows_wine_up: the wineserver of the private prefix kept alive
# (windows.sh), a server left by an earlier run ended first, and wine's
# own services started with no standard file of a test: a service that a
# test's program started would hold that test's output pipe open, and
# ctest would wait for it until the server ends.
windows_wine_up() {
  windows_wine_stop
  windows_wine_start || return 1
  windows_wine wineboot </dev/null >/dev/null 2>&1
}

# cross_windows: the whole of scripts/cross windows. Prints every skipped
# test with its reason and ends with the line "windows: N passed, N failed,
# N skipped", counted from the JUnit files of the two ctest runs
# (ctest-results.xml in build-windows/ and in its runners/); returns 0 when
# nothing failed.
cross_windows() {
  # shellcheck disable=SC2086
  ensure_packages $WINDOWS_PACKAGES || return 1
  ensure_windows_sdl2 || return 1
  local gtest=$WINDOWS_DIR/googletest-install
  if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "== GoogleTest for Windows (build-windows/googletest-install)"
    cmake -S /usr/src/googletest -B "$WINDOWS_DIR/googletest" \
      -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
      -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null &&
      cmake --build "$WINDOWS_DIR/googletest" -j "$(nproc)" >/dev/null &&
      cmake --install "$WINDOWS_DIR/googletest" >/dev/null ||
      { echo "GoogleTest build failed"; return 1; }
  fi

  windows_wine_up || return 1
  trap windows_wine_stop EXIT
  echo "== Cross build for Windows (build-windows/)"
  build build-windows -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" \
    -DCROSS_PREFIX="$gtest;$WINDOWS_SDL2" -DWINE_PREFIX="$WINEPREFIX_DIR" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=OFF || return 1
  runners_build "$WINDOWS_DIR" wine || return 1

  echo "== Tests under wine"
  two_suites windows "$WINDOWS_JOBS" "$WINDOWS_DIR" "$WINDOWS_DIR/runners"
}
