# Sourced by load_target (scripts/setup.sh) for "windows": the seven
# programs as native 64-bit Windows programs with Debian's mingw-w64, the
# whole suite under wine, and the Windows bundle; also by
# man/windows_manuals_test.sh, for the manuals as the bundle renders them.
#
# Two builds take part in the tests. build-windows/ is the cross build with
# the toolchain file: the seven .exe files in build-windows/bin/, the unit
# tests as .exe files, and the tests that are Linux shell scripts starting
# the .exe through the emulator (cmake/wine_exe). build-windows/runners/ is
# a native build of the black-box runner (the case tables and the fault
# rows), which stays a Linux program and starts the .exe files of the first
# build under wine (runners_build in scripts/setup.sh). A test that cannot
# run under wine says so where the build declares it, and is skipped. A
# private wine prefix in build-windows/wineprefix has one wineserver kept
# alive for the whole run (target_up) and ended at the end (target_down).
#
# SDL2 for Windows comes from Debian's own libsdl2 source package, fetched
# with apt-get source through a private apt configuration in
# build-windows/apt/: its deb-src entries are made at run time from the deb
# entries this machine is configured with, so the mirror is whichever the
# machine uses. Neither /etc/apt nor the machine's package lists are
# touched, and it works without root. SDL2 is cross-built once as a static
# library into build-windows/sdl2-install/ and kept.

# How many tests run at once under wine (WINDOWS_JOBS, default half the
# processors): with more, one wineserver starting programs for all of them
# now and then lets a start fail.
WINDOWS_JOBS=${WINDOWS_JOBS:-$(( ($(nproc) + 1) / 2 ))}

# WINDOWS_DIR: the Windows build folder; WINDOWS_TOOLCHAIN: its toolchain
# file; WINDOWS_SDL2: the folder SDL2 for Windows is installed to (pass it in
# CROSS_PREFIX); WINEPREFIX_DIR: the private wine prefix of the tests.
WINDOWS_DIR=$ROOT/build-windows
WINDOWS_TOOLCHAIN=$ROOT/cmake/toolchain-windows.cmake
WINDOWS_SDL2=$WINDOWS_DIR/sdl2-install
WINEPREFIX_DIR=$WINDOWS_DIR/wineprefix

# windows_deb_src_entries: the machine's deb entries as deb-src entries, in
# the one-line format (from /etc/apt/sources.list and sources.list.d/*.list)
# followed by the deb822 stanzas (from sources.list.d/*.sources), each kept
# with its options (signed-by and the like). A stanza with Enabled: no is
# left out.
windows_deb_src_entries() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
      {
        n = split($0, line, "\n"); out = ""; deb = 0; off = 0
        for (i = 1; i <= n; i++) {
          if (line[i] ~ /^#/) continue
          if (line[i] ~ /^Types:/) {
            if (line[i] ~ /[[:space:]]deb([[:space:]]|$)/) deb = 1
            line[i] = "Types: deb-src"
          }
          if (tolower(line[i]) ~ /^enabled:[[:space:]]*no/) off = 1
          out = out line[i] "\n"
        }
        if (deb && !off) printf "%s", out "\n"
      }' "$f"
  done
}

# windows_apt_config: writes the private apt configuration (source entries,
# package lists and caches under build-windows/apt/) and prints its path,
# for APT_CONFIG.
windows_apt_config() {
  local dir=$WINDOWS_DIR/apt entries
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial" || return 1
  entries=$(windows_deb_src_entries)
  # One-line entries to sources.list, stanzas to a .sources file.
  printf '%s\n' "$entries" | grep '^deb-src ' >"$dir/sources.list"
  printf '%s\n' "$entries" | grep -v '^deb-src ' >"$dir/sources.list.d/deb-src.sources"
  if [ ! -s "$dir/sources.list" ] && ! grep -q . "$dir/sources.list.d/deb-src.sources"; then
    echo "no deb entry in /etc/apt to make a deb-src entry from" >&2
    return 1
  fi
  cat >"$dir/apt.conf" <<CONF
Dir::Etc::sourcelist "$dir/sources.list";
Dir::Etc::sourceparts "$dir/sources.list.d";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
APT::Sandbox::User "root";
CONF
  echo "$dir/apt.conf"
}

# windows_sdl2_flags: the compiler flags SDL2 is built with: the programs'
# hardening, and its source and build folders mapped to fixed names, so
# that the paths SDL records (its assertions name their source file) are
# the same from every clone.
windows_sdl2_flags() {
  local src=$1 build=$2
  echo "-fstack-protector-strong -D_FORTIFY_SOURCE=2 -ffile-prefix-map=$src/=sdl2/ -ffile-prefix-map=$build/=sdl2-build/"
}

# ensure_windows_sdl2: SDL2 for Windows in build-windows/sdl2-install/ (a
# static library with its CMake package files, and its licence texts in
# share/licenses/SDL2/), fetched and built unless it is there already.
ensure_windows_sdl2() {
  if [ -f "$WINDOWS_SDL2/lib/cmake/SDL2/SDL2Config.cmake" ]; then
    return 0
  fi
  local conf srcs src build log=$WINDOWS_DIR/sdl2.log flags
  echo "== SDL2 for Windows from Debian's libsdl2 source package ($log)"
  conf=$(windows_apt_config) || return 1
  srcs=$WINDOWS_DIR/sdl2-source
  build=$WINDOWS_DIR/sdl2-build
  rm -rf "$srcs" "$build" "$WINDOWS_SDL2"
  mkdir -p "$srcs" || return 1
  : >"$log"
  {
    APT_CONFIG=$conf apt-get update -q &&
      (cd "$srcs" && APT_CONFIG=$conf apt-get source -q libsdl2)
  } >>"$log" 2>&1 || {
    tail -n 20 "$log"
    echo "fetching libsdl2's sources failed; the whole log is $log" >&2
    return 1
  }
  src=$(find "$srcs" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
  if [ -z "$src" ] || [ ! -f "$src/CMakeLists.txt" ]; then
    echo "no unpacked libsdl2 source in $srcs" >&2
    return 1
  fi
  flags=$(windows_sdl2_flags "$src" "$build")
  {
    cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WINDOWS_SDL2" \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
      -DSDL_INSTALL_TESTS=OFF &&
      cmake --build "$build" -j "$(nproc)" &&
      cmake --install "$build"
  } >>"$log" 2>&1 || {
    tail -n 40 "$log"
    echo "building SDL2 for Windows failed; the whole log is $log" >&2
    rm -rf "$WINDOWS_SDL2"
    return 1
  }
  # The licences: SDL's own (zlib) and Debian's record of every file's.
  mkdir -p "$WINDOWS_SDL2/share/licenses/SDL2" &&
    cp "$src/LICENSE.txt" "$WINDOWS_SDL2/share/licenses/SDL2/LICENSE.txt" &&
    cp "$src/debian/copyright" "$WINDOWS_SDL2/share/licenses/SDL2/copyright" || return 1
}

# target_up and target_down: the wineserver of the private prefix, made if
# it is not there yet, kept alive between starts (so that each program
# starts in milliseconds) and ended at the end. target_up ends a server
# left by an earlier run first, and starts wine's own services with no
# standard file of a test: a service that a test's program started would
# hold that test's output pipe open, and ctest would wait for it until the
# server ends.
target_up() {
  target_down
  mkdir -p "$WINEPREFIX_DIR" || return 1
  windows_wine wineserver -p || return 1
  if [ ! -f "$WINEPREFIX_DIR/system.reg" ]; then
    windows_wine wineboot -i >/dev/null 2>&1 ||
      { echo "wineboot failed for $WINEPREFIX_DIR" >&2; return 1; }
  fi
  windows_wine wineboot </dev/null >/dev/null 2>&1
}
target_down() {
  windows_wine wineserver -k 2>/dev/null
  windows_wine wineserver -w 2>/dev/null
  return 0
}

# windows_wine COMMAND [ARGS...]: COMMAND (a Windows program by its path,
# or one of wine's tools by its name) in the private prefix, in the wine
# environment of every test (cmake/wine_exe).
windows_wine() {
  "$ROOT/cmake/wine_exe" "$WINEPREFIX_DIR" "$@"
}

# windows_crlf [FILE]: the text of FILE (or of standard input) with CR LF
# line ends, whatever its lines ended with, as Notepad reads it: plain
# ASCII as it is, any other text (UTF-8, such as the names in the
# licences) after UTF-8's byte-order mark, without which Notepad before
# Windows 10's 1903 reads it in the ANSI code page. Fails on a text that
# is not UTF-8.
windows_crlf() {
  local text
  text=$(sed -e 's/\r$//' -e 's/$/\r/' "$@"; echo .) || return 1
  text=${text%.}
  if LC_ALL=C grep -q '[^[:print:][:space:]]' <<<"$text"; then
    iconv -f UTF-8 -t UTF-8 <<<"$text" >/dev/null 2>&1 || { echo "a text that is not UTF-8" >&2; return 1; }
    printf '\357\273\277'
  fi
  printf '%s' "$text"
}

# windows_failure_table: the rows of README.txt's table of the failures
# that Windows reports on a file, from the rows of the mapping that the
# programs use (common/os_error_windows.def): "  NUMBER   MEANING" (a
# range of numbers as FIRST-LAST), in the order of the numbers, one row for
# each number however many codes give it, the meaning folded to the width
# of the text around it.
windows_failure_table() {
  sed -n -E 's/^WINDOWS_FAILURE\(([0-9]+), *([0-9]+), *([0-9]+), *"(.*)"\).*$/\1\t\2\t\3\t\4/p' \
    "$ROOT/common/os_error_windows.def" |
    awk -F'\t' '{
        label = $3; if ($2 > $1) label = $3 "-" ($3 + $2 - $1)
        if (!(label in seen)) { seen[label] = 1; printf "%d\t%s\t%s\n", $3, label, $4 }
      }' |
    sort -n -k1,1 |
    while IFS=$'\t' read -r _ label meaning; do
      printf '%s\n' "$meaning" | fold -s -w 64 | sed -e 's/ *$//' |
        awk -v label="$label" '{ printf "  %-9s%s\n", NR == 1 ? label : "", $0 }'
    done
}

# windows_readme VERSION: README.txt of the bundle, from
# man/README-windows.txt, with the version and the failure table put in;
# a heading's underline (a line of = or -) as long as its heading.
windows_readme() {
  local table
  table=$(windows_failure_table) || return 1
  [ -n "$table" ] || { echo "no row in common/os_error_windows.def" >&2; return 1; }
  awk -v version="$1" -v table="$table" '
    $0 == "@WINDOWS_FAILURES@" { print table; next }
    /^(=+|-+)$/ && previous != "" {
      line = ""
      while (length(line) < length(previous)) line = line substr($0, 1, 1)
      print line; previous = line; next
    }
    { gsub(/@VERSION@/, version); print; previous = $0 }' "$ROOT/man/README-windows.txt" |
    windows_crlf
}

# windows_manual PAGE VERSION FOLDER: the manual page PAGE (man/NAME.N) as
# the bundle's NAME.txt on standard output: its Windows text (the page
# rendered with the register windows set to 1) as plain text with CR LF
# line ends, VERSION and the bundle's FOLDER standing where the page names
# the version and the documentation folder. The heading and the last line
# name the file as Windows does, NAME.txt, not a man page's NAME(N) and its
# section: "NAME.txt   seven-programs for Windows   NAME.txt" on top and
# "seven-programs VERSION   DATE   NAME.txt" at the end.
windows_manual() {
  local name
  name=$(basename "$1")
  name=${name%.*}
  sed -e "s/@PROJECT_VERSION@/$2/g" -e "s|@DOCDIR@|$3|g" "$1" |
    LC_ALL=C groff -mandoc -Tascii -P-cbou -rHY=0 -rwindows=1 |
    awk -v file="$name.txt" -v version="$2" '
      # left, centre and right on one line of the width of the text.
      function three(left, centre, right,   width, at, line) {
        width = 78
        at = int((width - length(centre)) / 2)
        line = left
        while (length(line) < at) line = line " "
        line = line centre
        while (length(line) < width - length(right)) line = line " "
        return line right
      }
      { line[NR] = $0; if ($0 != "") last = NR }
      END {
        for (i = 1; i <= NR; i++) {
          if (i == 1) {
            print three(file, "seven-programs for Windows", file)
          } else if (i == last) {
            n = split(line[i], word, /  +/)
            print three("seven-programs " version, word[2], file)
          } else {
            print line[i]
          }
        }
      }' | windows_crlf
}

# windows_named_licences RECORD...: the licence texts that the records
# name by their place in Debian, /usr/share/common-licenses/NAME: each NAME
# once, sorted.
windows_named_licences() {
  grep -ohE '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$@" |
    sed 's|.*/||' | LC_ALL=C sort -u
}

# target_package: makes build-windows/seven-programs-VERSION-windows-x86_64.zip
# (VERSION the project's, which debian/changelog's upstream version is too;
# the time that of the changelog's last entry) and prints its path. The programs are
# built for it into build-windows/bundle/ (Release, no tests, linked
# without symbols: strip would give each PE a time stamp) and laid out in
# one folder of the zip's name, each beside its manual rendered as text
# for Windows (NAME.txt, where --help points; seven-programs.txt the page
# of the rules all seven share), with the examples, README.txt (from
# man/README-windows.txt), LICENSE.txt and the licences of the libraries
# linked in (licenses/: their records and every licence text a record
# names). The texts get CR LF line ends (the examples are
# CR LF already and are copied byte for byte).
# Every entry has the time of the changelog's last entry and fixed
# permissions, the entries stand in sorted order and the zip holds no
# extra attributes, so two runs from any two clones give the same bytes.
target_package() {
  local version upstream epoch name kind top stage build=build-windows/bundle
  # shellcheck disable=SC2086
  ensure_packages $WINDOWS_PACKAGES || return 1
  upstream=$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -SVersion) || return 1
  upstream=${upstream#*:}
  upstream=${upstream%-*}
  epoch=$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -STimestamp) || return 1
  export SOURCE_DATE_EPOCH=$epoch
  ensure_windows_sdl2 >&2 || return 1
  echo "== The programs for Windows ($build/)" >&2
  build "$build" -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DCROSS_PREFIX="$WINDOWS_SDL2" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s \
    -DBUILD_TESTING=OFF -DBUILD_VIEWER=ON -DBUILD_BENCHMARKS=OFF >&2 ||
    return 1
  # One version in the zip's name, README.txt, the manuals, the resources
  # and --version: the project's, which the changelog's upstream part
  # must be.
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$ROOT/$build/CMakeCache.txt")
  if [ -z "$version" ] || [ "$version" != "$upstream" ]; then
    echo "the project's version ($version) is not debian/changelog's upstream version ($upstream)" >&2
    return 1
  fi

  top=seven-programs-$version-windows-x86_64
  stage=$WINDOWS_DIR/bundle-root
  rm -rf "$stage" "$WINDOWS_DIR/$top.zip"
  mkdir -p "$stage/$top/licenses" || return 1
  while read -r name kind; do
    [ -n "$name" ] || continue
    cp "$ROOT/$build/bin/$name.exe" "$stage/$top/$name.exe" || return 1
    windows_manual "$ROOT/man/$name.1" "$version" "$top" >"$stage/$top/$name.txt" || return 1
  done <"$ROOT/$build/programs.txt"
  windows_manual "$ROOT/man/seven-programs.7" "$version" "$top" >"$stage/$top/seven-programs.txt" ||
    return 1
  [ "$(find "$stage/$top" -maxdepth 1 -name '*.exe' | wc -l)" -eq 7 ] || {
    echo "the bundle needs all seven programs (termite_view built with SDL2)" >&2
    return 1
  }
  cp -R "$ROOT/examples" "$stage/$top/examples" || return 1
  windows_readme "$version" >"$stage/$top/README.txt" &&
    windows_crlf "$ROOT/LICENSE" >"$stage/$top/LICENSE.txt" &&
    windows_crlf "$WINDOWS_SDL2/share/licenses/SDL2/LICENSE.txt" >"$stage/$top/licenses/SDL2.txt" &&
    windows_crlf "$WINDOWS_SDL2/share/licenses/SDL2/copyright" >"$stage/$top/licenses/SDL2-files.txt" &&
    windows_crlf /usr/share/doc/mingw-w64-x86-64-dev/copyright >"$stage/$top/licenses/mingw-w64.txt" &&
    windows_crlf /usr/share/doc/gcc-mingw-w64-base/copyright >"$stage/$top/licenses/gcc-runtime.txt" ||
    return 1
  # Every licence text that a record names by its place in Debian
  # (/usr/share/common-licenses/NAME) is in the bundle as licenses/NAME.txt.
  for name in $(windows_named_licences "$stage/$top/licenses"/*.txt); do
    windows_crlf "/usr/share/common-licenses/$name" >"$stage/$top/licenses/$name.txt" || return 1
  done

  find "$stage" -type d -exec chmod 0755 {} + &&
    find "$stage" -type f -exec chmod 0644 {} + &&
    find "$stage" -type f -name '*.exe' -exec chmod 0755 {} + &&
    find "$stage" -exec touch -h -d "@$epoch" {} + || return 1
  (cd "$stage" && find "$top" -type f | LC_ALL=C sort |
    TZ=UTC zip -X -D -q -9 "$WINDOWS_DIR/$top.zip" -@) || return 1
  echo "$WINDOWS_DIR/$top.zip"
}

# target_build: SDL2 and GoogleTest for Windows, wine's server (target_up),
# the cross build in build-windows/ with its tests and the native runner in
# build-windows/runners/.
target_build() {
  local gtest
  # shellcheck disable=SC2086
  ensure_packages $WINDOWS_PACKAGES || return 1
  ensure_windows_sdl2 || return 1
  gtest=$(googletest_build "$WINDOWS_DIR" "$WINDOWS_TOOLCHAIN") || return 1
  # The build lists the unit tests by running them under wine.
  target_up || return 1
  echo "== Cross build for Windows (build-windows/)"
  build build-windows -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" \
    -DCROSS_PREFIX="$gtest;$WINDOWS_SDL2" -DWINE_PREFIX="$WINEPREFIX_DIR" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=OFF || return 1
  runners_build "$WINDOWS_DIR"
}

# target_test: the whole of scripts/cross windows, both ctest runs under
# one wineserver, ending with the line "windows: N passed, N failed, N
# skipped" from their JUnit files (ctest-results.xml in build-windows/ and
# in its runners/).
target_test() {
  trap target_down EXIT
  target_build || return 1
  echo "== Tests under wine"
  runners_suites "$WINDOWS_JOBS"
}
