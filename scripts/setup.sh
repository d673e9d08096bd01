# Sourced by scripts/demo and scripts/test: makes sure the Debian packages
# that the build and the tests need are there. As root it installs what is
# missing with apt-get; otherwise it prints the one apt-get line to run.

# Packages the build needs, and those that the tests need on top.
BUILD_PACKAGES="cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev"
TEST_PACKAGES="xvfb xdotool imagemagick clang libclang-rt-dev valgrind"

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
    echo "Missing Debian packages. Run:"
    echo "  sudo apt-get install -y$missing"
    exit 1
  fi
}

# build DIR [CMAKE OPTIONS...]: configures and builds the tree into DIR.
build() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$ROOT/$dir" "$@" >/dev/null || return 1
  cmake --build "$ROOT/$dir" -j "$(nproc)" 2>&1 | grep -E -i 'warning|error' ; return "${PIPESTATUS[0]}"
}

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
