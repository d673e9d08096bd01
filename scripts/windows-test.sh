# Sourced by scripts/cross for "scripts/cross windows", after setup.sh and
# windows.sh: the Windows build and its whole test suite under wine.
#
# Two builds take part. build-windows/ is the cross build with the
# toolchain file: the seven .exe files in build-windows/bin/, the unit tests
# as .exe files, and the tests that are Linux shell scripts starting the
# .exe through the emulator (cmake/wine_exe). build-windows/runners/ is a
# native build of the black-box runner (the case tables and the fault rows),
# which stays a Linux program and starts the .exe files of the first build
# under wine (TEST_BIN_DIR, TEST_RUNNER, TEST_WINDOWS; TEST_TARGET wine, as
# in the cross build). A test that cannot run under wine says so where the
# build declares it, and is skipped. A private wine
# prefix in build-windows/wineprefix has one wineserver kept alive for the
# whole run (wineserver -p) and ended at the end.

# How many tests run at once under wine (WINDOWS_JOBS, default half the
# processors): with more, one wineserver starting programs for all of them
# now and then lets a start fail.
WINDOWS_JOBS=${WINDOWS_JOBS:-$(( ($(nproc) + 1) / 2 ))}

# Until the case runner skips a row whose set-up the target lacks, with its
# reason: why a row of the case tables cannot run against a Windows
# program, by the set-up word that it needs: the word (a trailing "="
# standing for any value) and the reason, one pair a line.
WINDOWS_ROW_SKIPS=$(cat <<'LIST'
input-fifo	Windows has no named pipes in the file system (FIFOs)
output-fifo-reader-gone	Windows has no named pipes in the file system (FIFOs)
feed=	Windows has no named pipes in the file system (FIFOs)
stderr-pty	Windows has no pseudo-terminals
nofile=	Windows has no resource limits (setrlimit); under wine a limit caps wine itself
file-size-limit=	Windows has no resource limits (setrlimit); under wine a limit caps wine itself
memory=	Windows has no resource limits (setrlimit); under wine a limit caps wine itself
stack=	Windows has no resource limits (setrlimit); under wine a limit caps wine itself
read-eio=	the fault shim is a Linux library preloaded into the process (LD_PRELOAD), which a Windows program never loads
create-errno=	the fault shim is a Linux library preloaded into the process (LD_PRELOAD), which a Windows program never loads
write-cut=	the fault shim is a Linux library preloaded into the process (LD_PRELOAD), which a Windows program never loads
close-eio=	the fault shim is a Linux library preloaded into the process (LD_PRELOAD), which a Windows program never loads
no-memory	the fault shim is a Linux library preloaded into the process (LD_PRELOAD), which a Windows program never loads
cwd-deleted	Windows cannot delete a working directory; wine starts the program in its Windows folder instead
input-dangling-dir	a Linux symbolic link into a missing directory, which wine reports as a missing file (2); Windows' own missing folder on the way is WindowsFiles.FailureNumbersOfRealFiles
output-dangling-dir	a Linux symbolic link into a missing directory, which wine reports as a missing file (2); Windows' own missing folder on the way is WindowsFiles.FailureNumbersOfRealFiles
sigint-ignored	wine takes SIGINT itself whatever the shell left ignored; a Ctrl-C ignored the Windows way (by the parent, or a new process group) is never delivered to the program
LIST
)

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

# windows_row_skips: for every row of the case tables that needs a set-up
# word of WINDOWS_ROW_SKIPS, a pattern of its test names and the reason,
# one pair a line.
windows_row_skips() {
  local table
  for table in "$ROOT"/blackbox/cases/*.cases; do
    awk -F'|' -v table="$(basename "$table" .cases)" -v skips="$WINDOWS_ROW_SKIPS" '
      BEGIN {
        n = split(skips, line, "\n")
        for (i = 1; i <= n; i++) {
          tab = index(line[i], "\t")
          word[i] = substr(line[i], 1, tab - 1); why[i] = substr(line[i], tab + 1)
        }
      }
      /^[[:space:]]*(#|$)/ || NF < 4 { next }
      {
        name = $1; gsub(/^[[:space:]]+|[[:space:]]+$/, "", name)
        setup = " " $2 " "; gsub(/[[:space:]]+/, " ", setup)
        for (i = 1; i <= n; i++) {
          w = word[i]
          found = w ~ /=$/ ? index(setup, " " w) : index(setup, " " w " ")
          if (found) { printf "^%s\\.([a-z_]+\\.)?%s$\t%s\n", table, name, why[i]; break }
        }
      }' "$table"
  done
}

# windows_row_filter DIR: prints "skipped: NAME: REASON" for every row of
# the runners' build in DIR that windows_row_skips names, and sets
# windows_rows to their count and windows_row_names to their names, one a
# line.
windows_row_filter() {
  local dir=$1 pattern reason names name
  windows_rows=0 windows_row_names=""
  while IFS=$'\t' read -r pattern reason; do
    [ -n "$pattern" ] || continue
    names=$(ctest --test-dir "$dir" -N -R "$pattern" | sed -n 's/^ *Test *#[0-9]*: //p')
    for name in $names; do
      echo "skipped: $name: $reason"
      windows_rows=$((windows_rows + 1))
      windows_row_names+="$name"$'\n'
    done
  done <<<"$(windows_row_skips)"
}

# windows_row_numbers DIR SKIPPED: the numbers, comma-separated, of the
# runner tests (label runner) of the build in DIR but for those named in
# SKIPPED (one a line), for ctest -I (alone: with a label ctest would count
# the numbers among the labelled tests only), as a pattern of so many names
# is more than ctest's regular expressions hold.
windows_row_numbers() {
  ctest --test-dir "$1" -N -L runner |
    sed -n 's/^ *Test *#\([0-9]*\): \(.*\)$/\1 \2/p' |
    awk 'NR == FNR { if ($0 != "") skip[$0] = 1; next } !($2 in skip) { print $1 }' \
      <(printf '%s' "$2") - | paste -sd,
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
  local gtest=$WINDOWS_DIR/googletest-install runners=$WINDOWS_DIR/runners runner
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
  runner=$(cat "$WINDOWS_DIR/program_runner.txt")
  echo "== The black-box runner, a Linux program (build-windows/runners/)"
  configure build-windows/runners -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DBUILD_VIEWER=OFF \
    -DTEST_BIN_DIR="$WINDOWS_DIR/bin" -DTEST_RUNNER="$runner" -DTEST_WINDOWS=ON -DTEST_TARGET=wine >/dev/null &&
    cmake --build "$runners" -j "$(nproc)" --target blackbox_test 2>&1 | only_problems
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "building the runner failed"; return 1; }

  local results=$WINDOWS_DIR/ctest-results.xml rowResults=$runners/ctest-results.xml
  local status=0 summary numbers passed failed skipped
  rm -f "$results" "$rowResults"
  echo "== Tests under wine"
  windows_row_filter "$runners"
  numbers=$(windows_row_numbers "$runners" "$windows_row_names")
  ctest --test-dir "$WINDOWS_DIR" -j "$WINDOWS_JOBS" --timeout 600 --output-on-failure \
    --output-junit "$results" || status=1
  ctest --test-dir "$runners" -j "$WINDOWS_JOBS" --timeout 600 --output-on-failure \
    --output-junit "$rowResults" -I "0,0,0,$numbers" || status=1
  summary=$("$ROOT/scripts/ctest_results" "$results" "$rowResults") ||
    { echo "windows: no results from ctest"; return 1; }
  read -r passed _ failed _ skipped _ <<<"$(tail -n 1 <<<"$summary")"
  sed '$d' <<<"$summary"
  echo "windows: $passed passed, $failed failed, $((skipped + windows_rows)) skipped"
  [ "$failed" -eq 0 ] && [ "$status" -eq 0 ]
}
