# Sourced by the scripts: makes sure the Debian packages that a script needs
# are there and builds the tree. As root ensure_packages installs what is
# missing with apt-get; as another user it prints one line that installs
# what is missing (with sudo when sudo is there, else with su and root's
# password), and stops.

# The Debian packages, one list a script; each script passes its own list
# to ensure_packages. A list may repeat a package of another.
# BUILD_PACKAGES: the seven programs alone (BUILD_TESTING=OFF); termite_view
# looks at a Wayland compositor with the Wayland client library.
BUILD_PACKAGES="cmake g++ make libsdl2-dev libwayland-dev"
# scripts/demo: the programs, and termite_view shown without a display on a
# private Xvfb server, sent its key and photographed.
DEMO_PACKAGES="$BUILD_PACKAGES xvfb xdotool imagemagick"
# scripts/bench: the benchmarks; viewer_bench opens its window on Xvfb.
BENCH_PACKAGES="$BUILD_PACKAGES libbenchmark-dev xvfb"
# scripts/fuzz: the libFuzzer targets, built with clang.
FUZZ_PACKAGES="$BUILD_PACKAGES clang libclang-rt-dev"
# scripts/package: the Debian package tools; scripts/package adds the
# Build-Depends of debian/control that are missing.
PACKAGE_PACKAGES="$BUILD_PACKAGES debhelper dpkg-dev"
# scripts/cross windows and scripts/package windows: Debian's mingw-w64
# compiler (POSIX threads), wine to run the .exe files, Xvfb and xdotool for
# the window tests, GoogleTest's sources, dpkg-dev to fetch and unpack
# libsdl2's sources (apt-get source) and to read the changelog, groff for
# the manuals, zip for the bundle and python3 for reading ctest's results;
# locales for a French locale of the reason's code-page test, openbox for
# the window manager of the double-click test.
WINDOWS_PACKAGES="cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine
  xvfb xdotool googletest dpkg-dev xz-utils groff-base zip python3 locales openbox"
# scripts/test: everything above, the test libraries, and what the tests run
# under or check with (lintian and hardening-check, from devscripts, check
# the built packages; mmdebstrap makes the minimal system that autopkgtest
# and piuparts install them into), python3, which reads ctest's results
# (scripts/ctest_results), and weston, the Wayland compositor of the
# window tests on Wayland.
TEST_PACKAGES="$DEMO_PACKAGES $BENCH_PACKAGES $FUZZ_PACKAGES $PACKAGE_PACKAGES
  libgtest-dev libgmock-dev devscripts lintian valgrind groff-base
  mmdebstrap autopkgtest piuparts python3 weston"

# cross_packages TRIPLE: the list of scripts/cross for the target TRIPLE
# (aarch64-linux-gnu, ...): beyond the native build's cmake and make, the
# cross compiler (with the target's C library), the emulator, GoogleTest's
# sources, groff for the man-page tests and python3 for reading ctest's
# results (scripts/ctest_results).
cross_packages() {
  echo "cmake make g++-$1 qemu-user-static googletest groff-base python3"
}

# missing_packages PKG...: those of PKG that are not installed, each once.
missing_packages() {
  local pkg missing=" "
  for pkg in "$@"; do
    case $missing in *" $pkg "*) continue ;; esac
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
      || missing="$missing$pkg "
  done
  missing=${missing# }
  echo "${missing% }"
}

# ensure_packages PKG...: installs the missing ones, or stops with the line
# that installs them.
ensure_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq -o DPkg::Lock::Timeout=300 || return 1
    # shellcheck disable=SC2086
    apt-get install -y -qq -o DPkg::Lock::Timeout=300 $missing >/dev/null || return 1
  elif command -v sudo >/dev/null; then
    echo "Missing Debian packages; run: sudo apt-get update && sudo apt-get install -y $missing"
    exit 1
  else
    echo "Missing Debian packages; run (root's password): su -c 'apt-get update && apt-get install -y $missing'"
    exit 1
  fi
}

# configure DIR [CMAKE OPTIONS...] and compile DIR: the two steps of building
# the tree into DIR (under the tree's root), with CMake's whole output.
configure() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$ROOT/$dir" "$@"
}
compile() {
  cmake --build "$ROOT/$1" -j "$(nproc)"
}

# only_problems: passes on only the compiler's, the linker's and CMake's
# warnings and errors.
only_problems() {
  grep -E ': (fatal )?(warning|error): |^CMake (Error|Warning)|undefined reference|: \*\*\* '
}

# build DIR [CMAKE OPTIONS...]: configures and builds the tree into DIR,
# showing CMake's output only when it fails and of the build only the
# problems.
build() {
  local out
  out=$(configure "$@" 2>&1) || { printf '%s\n' "$out"; return 1; }
  compile "$1" 2>&1 | only_problems
  return "${PIPESTATUS[0]}"
}

# runners_build BUILD: the black-box runner, a Linux program, in
# BUILD/runners/, built to start the programs of the target's build in
# BUILD (its bin/, behind the command in its program_runner.txt) on the
# machine its test_target.txt names (wine, node), for the targets whose own
# build cannot hold it.
runners_build() {
  local build=$1 runner target
  runner=$(cat "$build/program_runner.txt") && target=$(cat "$build/test_target.txt") || return 1
  echo "== The black-box runner, a Linux program (${build#"$ROOT/"}/runners/)"
  configure "${build#"$ROOT/"}/runners" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DBUILD_VIEWER=OFF -DTEST_BIN_DIR="$build/bin" -DTEST_RUNNER="$runner" \
    -DTEST_TARGET="$target" >/dev/null &&
    cmake --build "$build/runners" -j "$(nproc)" --target blackbox_test 2>&1 | only_problems
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "building the runner failed"; return 1; }
}

# runners_suites JOBS: the tests of a machine whose programs a native
# build's runners start (TARGET_DIR and its runners/, runners_build): the
# tests of the machine's own build and the case rows (label runner) of the
# runners' build, JOBS at a time, each run writing its JUnit file; then
# sum_results over both. Returns 0 when nothing failed.
runners_suites() {
  local jobs=$1 status=0
  run_ctest "$TARGET_DIR" "$jobs" --timeout 600 || status=1
  run_ctest "$TARGET_DIR/runners" "$jobs" --timeout 600 -L runner || status=1
  sum_results "$TARGET_NAME" "$TARGET_DIR" "$TARGET_DIR/runners" || status=1
  return "$status"
}

# googletest_build BUILD TOOLCHAIN: GoogleTest built with the toolchain
# file TOOLCHAIN from Debian's sources (/usr/src/googletest) into
# BUILD/googletest-install, once, with the tree's 64-bit file offsets and
# times (CMakeLists.txt), so that its headers mean the same to both on a
# 32-bit target. Prints the install folder's path.
googletest_build() {
  local build=$1 toolchain=$2 gtest=$1/googletest-install
  if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "== GoogleTest for ${build#"$ROOT/build-"} (${build#"$ROOT/"}/googletest-install)" >&2
    cmake -S /usr/src/googletest -B "$build/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" \
      -DCMAKE_CXX_FLAGS="-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64" >/dev/null &&
      cmake --build "$build/googletest" -j "$(nproc)" >/dev/null &&
      cmake --install "$build/googletest" >/dev/null ||
      { echo "GoogleTest build failed" >&2; return 1; }
  fi
  echo "$gtest"
}

# run_ctest BUILD JOBS [CTEST OPTIONS...]: the tests of the build in BUILD,
# JOBS at a time, each failed test with its output, the results in
# BUILD/ctest-results.xml (ctest's JUnit file). Returns ctest's status.
run_ctest() {
  local build=$1 jobs=$2
  shift 2
  rm -f "$build/ctest-results.xml"
  ctest --test-dir "$build" -j "$jobs" --output-on-failure \
    --output-junit "$build/ctest-results.xml" "$@"
}

# sum_results NAME BUILD...: what the ctest runs of the builds ended with,
# from their JUnit files (BUILD/ctest-results.xml, read by
# scripts/ctest_results): every skipped test with its reason, then the line
# "NAME: N passed, N failed, N skipped" over all of them. Returns 0 when
# nothing failed.
sum_results() {
  local name=$1 summary counts build files=()
  shift
  for build in "$@"; do files+=("$build/ctest-results.xml"); done
  summary=$("$ROOT/scripts/ctest_results" "${files[@]}") ||
    { echo "$name: no results from ctest"; return 1; }
  sed '$d' <<<"$summary"
  counts=$(tail -n 1 <<<"$summary")
  echo "$name: $counts"
  [[ $counts == *", 0 failed, "* ]]
}

# The machines the scripts build for beyond this one (scripts/cross,
# scripts/compare-arch, scripts/package), one a line: its name (the build
# folder is build-NAME/), the file of scripts/targets/ that builds, tests
# and packages it, and the word that file is given (TARGET_ARG). Adding a
# machine is a line here and, for a new kind, a file there.
TARGETS="arm64 linux aarch64-linux-gnu
s390x linux s390x-linux-gnu
i386 linux i686-linux-gnu
armhf linux arm-linux-gnueabihf
windows windows -
web web -"

# target_names [STEP]: the machines of TARGETS, as one line "a|b|c"; with
# STEP (target_package) only those whose file defines that step.
target_names() {
  local name file arg names=""
  while read -r name file arg; do
    [ -z "${1:-}" ] || grep -q "^$1() {" "$ROOT/scripts/targets/$file.sh" || continue
    names="$names${names:+|}$name"
  done <<<"$TARGETS"
  echo "$names"
}

# load_target NAME: sources the file of the machine NAME, which defines the
# same steps for every machine, each returning 0 when it went well:
#   target_build    the build in build-NAME/ with its tests (TARGET_DIR)
#   target_test     target_build, then the whole suite, ending with the
#                   line "NAME: N passed, N failed, N skipped"
#   target_package  the machine's package, printing its path(s) (where
#                   there is none: a line saying so, and 1)
#   target_up, target_down  what must run while its programs run (none but
#                   for Windows, whose wineserver they start and end)
# (a file leaves out the steps that its machine does as the default does)
# and sets TARGET_NAME, TARGET_ARG and TARGET_DIR. Returns 1 for an unknown NAME.
load_target() {
  local name file arg
  while read -r name file arg; do
    if [ "$name" = "$1" ]; then
      TARGET_NAME=$name TARGET_ARG=$arg TARGET_DIR=$ROOT/build-$name
      target_up() { :; }
      target_down() { :; }
      target_package() {
        echo "no package is made for $TARGET_NAME here: scripts/package on that machine makes its Debian packages" >&2
        return 1
      }
      # shellcheck source=/dev/null
      source "$ROOT/scripts/targets/$file.sh"
      return 0
    fi
  done <<<"$TARGETS"
  return 1
}

# ensure_i386_libraries: the 32-bit x86 C and C++ libraries on an x86-64
# machine, so that it runs i386 programs itself: Debian's biarch packages
# (libc6-i386, lib32stdc++6, of the machine's own architecture, with the
# libraries in /lib32 and /usr/lib32), each at the version of the
# machine's own libc6 and libstdc++6 that it must match, so that nothing of
# the machine is upgraded or replaced. No i386 architecture is added.
ensure_i386_libraries() {
  local missing pkg host want=() version
  missing=$(missing_packages libc6-i386 lib32stdc++6 lib32gcc-s1)
  [ -z "$missing" ] && return 0
  for pkg in $missing; do
    case $pkg in
      libc6-i386) host=libc6 ;;
      lib32stdc++6) host=libstdc++6 ;;
      lib32gcc-s1) host=libgcc-s1 ;;
    esac
    version=$(dpkg-query -W -f='${Version}' "$host") || return 1
    want+=("$pkg=$version")
  done
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages; run as root: apt-get install -y --no-upgrade ${want[*]}"
    return 1
  fi
  echo "Installing: ${want[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-upgrade \
    -o DPkg::Lock::Timeout=300 "${want[@]}" >/dev/null
}

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
