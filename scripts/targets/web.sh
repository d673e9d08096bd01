# Sourced by load_target (scripts/setup.sh) for "web": the seven programs
# as WebAssembly with Debian's emscripten, the whole suite with the
# programs under node and the page in the browsers, and the npm package
# and the page's archive.
#
# Two builds take part, as for Windows. build-web/ is the emscripten build
# with cmake/toolchain-web.cmake: the programs in build-web/bin/ (NAME.js
# with NAME.wasm), the unit tests as WebAssembly, and the tests that are
# shell scripts starting the programs under node (RUNNER: node with
# web/node/run.js). build-web/runners/ is a native build of the black-box
# runner (the case tables and the fault rows), which stays a Linux program
# and starts the programs of the first build under node (TEST_BIN_DIR,
# TEST_RUNNER; TEST_TARGET node, as in the emscripten build: runners_build
# in scripts/setup.sh). A row or test
# that needs what node lacks says so where it is declared, and is skipped.

# scripts/cross web and scripts/package web: Debian's emscripten (3.1.6)
# and node, GoogleTest's sources and libraries (for the WebAssembly unit
# tests and the native runner), the native compiler for the runner, zip
# for the page's archive, python3 for reading ctest's results, script(1)
# (bsdutils) for the interrupt test on a terminal.
# The page needs mandoc (its manuals) and is tested in chromium,
# firefox-esr and WebKit (webkit2gtk-driver, which brings WebKitGTK's
# MiniBrowser, on a display of xvfb's).
WEB_PACKAGES="cmake make g++ emscripten nodejs googletest libgtest-dev zip python3 bsdutils
  mandoc chromium firefox-esr webkit2gtk-driver xvfb"

WEB_DIR=$ROOT/build-web
WEB_TOOLCHAIN=$ROOT/cmake/toolchain-web.cmake

# target_build: GoogleTest for WebAssembly, the emscripten build in
# build-web/, the native runner in build-web/runners/ and the page tests'
# tools.
target_build() {
  local gtest
  # shellcheck disable=SC2086
  ensure_packages $WEB_PACKAGES || return 1
  # npm comes with node where node is not Debian's own (NodeSource's
  # nodejs), and would conflict with it as Debian's package.
  command -v npm >/dev/null || ensure_packages npm || return 1
  gtest=$(googletest_build "$WEB_DIR" "$WEB_TOOLCHAIN") || return 1
  echo "== WebAssembly build (build-web/)"
  build build-web -DCMAKE_TOOLCHAIN_FILE="$WEB_TOOLCHAIN" \
    -DCROSS_PREFIX="$gtest" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=OFF -DBUILD_VIEWER=OFF || return 1
  runners_build "$WEB_DIR" || return 1
  web_page_test_tools || return 1
  web_npm_install web/npm/node-versions node-versions "the node releases for the npm package's test"
}

# web_npm_install SOURCE DIR WHAT: npm ci of SOURCE/package-lock.json (a
# folder of the tree) into build-web/DIR, with no install scripts and no
# links in node_modules/.bin, once for each lock file.
web_npm_install() {
  local source=$ROOT/$1 dir=$WEB_DIR/$2
  if [ -d "$dir/node_modules" ] && cmp -s "$source/package-lock.json" "$dir/package-lock.json"; then
    return 0
  fi
  echo "== $3 (build-web/$2/)"
  rm -rf "$dir"
  mkdir -p "$dir" && cp "$source/package.json" "$source/package-lock.json" "$dir/" &&
    (cd "$dir" && npm ci --ignore-scripts --no-bin-links --no-audit --no-fund --silent) ||
    { echo "npm ci of $1/package-lock.json failed"; return 1; }
}

# web_page_test_tools: puppeteer-core, axe-core and selenium-webdriver
# for the page's tests at the versions that web/test/package-lock.json
# pins, in build-web/page-test/; no browser or driver is downloaded
# (puppeteer's download is also skipped): the tests drive Debian's.
web_page_test_tools() {
  PUPPETEER_SKIP_DOWNLOAD=1 web_npm_install web/test page-test \
    "puppeteer-core, axe-core and selenium-webdriver for the page's tests"
}

# target_test: the whole of scripts/cross web. Prints every skipped test
# with its reason and ends with the line "web: N passed, N failed, N
# skipped", counted from the JUnit files of the two ctest runs; returns 0
# when nothing failed.
target_test() {
  target_build || return 1
  echo "not built: termite_view's SDL2 window (the page draws the viewer on a canvas of its own)"
  echo "not built: the unit tests of Linux's signals, raw output, failure reports and console lines (they need fork, memory files and signals, which WebAssembly lacks)"
  echo "== Tests under node"
  runners_suites "$(nproc)"
}

# target_package: the whole of scripts/package web, into build-web/package/:
# the npm package of the console programs (web/npm/make_package.sh) and
# the page's archive seven-programs-VERSION-web.zip, whose one folder
# seven-programs-VERSION-web/ holds the page seven-programs.html (every
# licence inside it too) and LICENSE; every file with the time of the last
# commit, so that two runs give the same bytes. Both come from a build of
# their own, build-web/bundle/, of what they ship and no more: the console
# programs and the page, no tests (so no GoogleTest and no test tools).
# The folders they are put together in are scratch folders that go with
# the run. Prints both paths.
target_package() {
  local version programs name scratch stamp bundle=build-web/bundle out=$WEB_DIR/package
  # shellcheck disable=SC2086
  ensure_packages $WEB_PACKAGES >&2 || return 1
  command -v npm >/dev/null || ensure_packages npm >&2 || return 1
  echo "== The console programs and the page for WebAssembly ($bundle/)" >&2
  build "$bundle" -DCMAKE_TOOLCHAIN_FILE="$WEB_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DBUILD_VIEWER=OFF >&2 || return 1
  version=$(sed -n 's/^project(seven-programs VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
  programs=$(awk '$2 == "files" { print $1 }' "$ROOT/$bundle/programs.txt")
  mkdir -p "$out" || return 1
  # shellcheck disable=SC2086
  "$ROOT/web/npm/make_package.sh" "$ROOT/$bundle/bin" "$out" "$version" $programs || return 1
  name=seven-programs-$version-web
  scratch=$(mktemp -d) || return 1
  rm -f "$out/$name.zip"
  mkdir -p "$scratch/$name" &&
    cp "$ROOT/$bundle/page/seven-programs.html" "$ROOT/LICENSE" "$scratch/$name/" ||
    { rm -rf "$scratch"; return 1; }
  stamp=$(git -C "$ROOT" log -1 --format=%cd --date=format:%Y%m%d%H%M.%S 2>/dev/null || echo 202601010000)
  find "$scratch" -exec touch -h -t "$stamp" {} +
  (cd "$scratch" && TZ=UTC zip -q -X -D -r "$out/$name.zip" "$name")
  local status=$?
  rm -rf "$scratch"
  [ "$status" -eq 0 ] || return 1
  echo "$out/$name.zip"
}
