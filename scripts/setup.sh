# Sourced by the scripts: makes sure the Debian packages that they need are
# there. As root it installs what is missing with apt-get; as another user
# it prints one line, the same from every script, that installs everything
# the scripts need at once, and stops.

# Packages the build needs, those the demo needs to show termite_view on a
# machine without a display, those the tests need on top, and those that
# making the Debian package needs.
BUILD_PACKAGES="cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev"
DEMO_PACKAGES="xvfb xdotool imagemagick"
PACKAGE_PACKAGES="debhelper dpkg-dev devscripts lintian"
TEST_PACKAGES="$DEMO_PACKAGES clang libclang-rt-dev valgrind groff-base $PACKAGE_PACKAGES"

missing_packages() {
  local pkg missing=""
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
      || missing="$missing $pkg"
  done
  echo "$missing"
}

# ensure_packages PKG...: installs the missing ones or stops with the line.
ensure_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || return 1
    # shellcheck disable=SC2086
    apt-get install -y -qq $missing >/dev/null || return 1
  else
    # shellcheck disable=SC2086
    missing=$(missing_packages $BUILD_PACKAGES $DEMO_PACKAGES $TEST_PACKAGES $PACKAGE_PACKAGES | tr ' ' '\n' |
      awk 'NF && !seen[$0]++' | tr '\n' ' ')
    echo "Missing Debian packages; run (root's password): su -c 'apt-get update && apt-get install -y ${missing% }'"
    exit 1
  fi
}

# build DIR [CMAKE OPTIONS...]: configures and builds the tree into DIR,
# showing only the compiler's, the linker's and CMake's warnings and errors.
build() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$ROOT/$dir" "$@" >/dev/null || return 1
  cmake --build "$ROOT/$dir" -j "$(nproc)" 2>&1 |
    grep -E ': (fatal )?(warning|error): |^CMake (Error|Warning)|undefined reference|: \*\*\* '
  return "${PIPESTATUS[0]}"
}

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
