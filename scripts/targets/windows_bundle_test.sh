#!/usr/bin/env bash
# windows_bundle_test.sh TREE: makes the Windows bundle twice with
# scripts/package windows, each time from a fresh copy of TREE's files in
# another folder (SDL2 fetched and built in each), the second with another
# umask, time zone, locale and folder depth, and checks that the two zips
# are the same bytes. Then checks what the first holds: one top folder of
# the zip's name with the seven .exe files, each with its manual beside
# it, the page of the shared rules (seven-programs.txt), the example of
# each program (byte for byte as in TREE), README.txt,
# LICENSE.txt and SDL2's licence, every text with CR LF line ends and no
# lone LF, ASCII or UTF-8 after a byte-order mark, README.txt's failure
# table with a row for each of the error mapping's, every licence text that
# a record in licenses/ names (/usr/share/common-licenses/NAME) there as
# NAME.txt, one version (the project's) in the zip's name, README.txt and
# every manual, every entry with the changelog's time, and every .exe hardened and standalone
# (cmake/windows/pe_marks_test.sh). When the zips differ it
# names the files that differ inside.
set -u
tree=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# copy_tree DEST: TREE's tracked and new files (as scripts/package takes
# them), without any build folder.
copy_tree() {
  mkdir -p "$1" &&
    (cd "$tree" && git ls-files -z --cached --others --exclude-standard |
      tar --null --no-recursion -T - -cf -) | tar -xf - -C "$1"
}
copy_tree "$tmp/one/tree" || { echo "cannot copy $tree"; exit 1; }
copy_tree "$tmp/second/a/b/clone" || { echo "cannot copy $tree"; exit 1; }
one=$("$tmp/one/tree/scripts/package" windows) || { echo "first build failed"; exit 1; }
two=$(cd "$tmp/second/a/b/clone" && umask 002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 \
  scripts/package windows) || { echo "second build failed"; exit 1; }
# The programs, as the build of the bundle lists them (programs.txt).
programs=$(awk '{ print $1 }' "$tmp/one/tree/build-windows/bundle/programs.txt") &&
  [ -n "$programs" ] || { echo "the bundle's build lists no program"; exit 1; }
status=0
name=$(basename "$one")
if [ "$name" != "$(basename "$two")" ]; then
  echo "the two builds name their zips $name and $(basename "$two")"
  exit 1
fi
if cmp -s "$one" "$two"; then
  echo "$name: the same bytes from both builds"
else
  status=1
  echo "$name differs between the two builds"
  mkdir -p "$tmp/x1" "$tmp/x2"
  (cd "$tmp/x1" && unzip -q "$one") && (cd "$tmp/x2" && unzip -q "$two") &&
    diff -r -q "$tmp/x1" "$tmp/x2"
  unzip -Z -v "$one" >"$tmp/v1" && unzip -Z -v "$two" >"$tmp/v2" &&
    diff "$tmp/v1" "$tmp/v2" | head -n 20
fi

# What the zip holds.
top=${name%.zip}
list=$(unzip -Z1 "$one") || { echo "unzip cannot list $name"; exit 1; }
fail() { echo "$name: $*"; status=1; }
want="$top/README.txt $top/LICENSE.txt $top/licenses/SDL2.txt $top/seven-programs.txt"
for program in $programs; do
  want="$want $top/$program.exe $top/$program.txt"
  for f in "$tree/examples/$program"/*; do
    want="$want $top/examples/$program/$(basename "$f")"
  done
done
for entry in $want; do
  grep -qxF "$entry" <<<"$list" || fail "no $entry"
done
grep -vq "^$top/" <<<"$list" && fail "entries outside $top/: $(grep -v "^$top/" <<<"$list" | head -n 3)"
[ "$list" = "$(LC_ALL=C sort <<<"$list")" ] || fail "the entries are not in sorted order"
mkdir -p "$tmp/x" && (cd "$tmp/x" && unzip -q "$one") || { echo "unzip cannot unpack $name"; exit 1; }
for program in $programs; do
  for f in "$tree/examples/$program"/*; do
    cmp -s "$f" "$tmp/x/$top/examples/$program/$(basename "$f")" ||
      fail "examples/$program/$(basename "$f") is not the tree's"
  done
done
while IFS= read -r entry; do
  case $entry in *.txt | *.in | *.out) ;; *) continue ;; esac
  # A line end that is not CR LF: an LF with no CR before it, or a last
  # line with no line end.
  if LC_ALL=C grep -q $'[^\r]$' "$tmp/x/$entry" || LC_ALL=C grep -qx '' "$tmp/x/$entry" ||
    [ -n "$(tail -c 1 "$tmp/x/$entry")" ]; then
    fail "$entry does not end every line with CR LF"
  fi
  # Notepad reads a text right when it is ASCII, or UTF-8 after a
  # byte-order mark.
  if LC_ALL=C grep -q '[^[:print:][:space:]]' "$tmp/x/$entry"; then
    [ "$(head -c 3 "$tmp/x/$entry" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
      fail "$entry is not ASCII and has no UTF-8 byte-order mark"
    iconv -f UTF-8 -t UTF-8 "$tmp/x/$entry" >/dev/null 2>&1 || fail "$entry is not UTF-8"
  fi
done <<<"$list"
# README.txt's failure table names every failure number of the mapping's
# rows (common/os_error_windows.def) with its meaning's first words.
while IFS=$'\t' read -r first last number meaning; do
  label=$number
  [ "$last" -gt "$first" ] && label=$number-$((number + last - first))
  grep -qF "$(printf '  %-9s%s' "$label" "${meaning:0:20}")" "$tmp/x/$top/README.txt" ||
    fail "README.txt has no row '$label ${meaning:0:20}...'"
done < <(sed -n -E 's/^WINDOWS_FAILURE\(([0-9]+), *([0-9]+), *([0-9]+), *"(.*)"\).*$/\1\t\2\t\3\t\4/p' \
  "$tree/common/os_error_windows.def")
# Every licence text that a record names is in the bundle.
for record in "$tmp/x/$top/licenses"/*.txt; do
  for licence in $(grep -ohE '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$record" |
    sed 's|.*/||' | sort -u); do
    [ -f "$tmp/x/$top/licenses/$licence.txt" ] ||
      fail "licenses/$(basename "$record") names $licence, which licenses/ does not hold"
  done
done
# One version everywhere: the project's, in the zip's name, README.txt's
# title and every manual's last line; no Debian revision anywhere.
version=$(sed -n 's/^project(seven-programs VERSION \([0-9.]*\).*/\1/p' "$tree/CMakeLists.txt")
[ "$name" = "seven-programs-$version-windows-x86_64.zip" ] ||
  fail "the zip is not named seven-programs-$version-windows-x86_64.zip"
head -n 1 "$tmp/x/$top/README.txt" | grep -qF "seven-programs $version for Windows" ||
  fail "README.txt's title does not name version $version"
for manual in "$tmp/x/$top"/*.txt; do
  case $(basename "$manual") in README.txt | LICENSE.txt) continue ;; esac
  tail -n 1 "$manual" | grep -qE "^seven-programs $version +" ||
    fail "$(basename "$manual")'s last line does not name version $version"
done
grep -lE -- "${version//./\\.}-[0-9]" "$tmp/x/$top"/*.txt && fail "a text names a Debian revision ($version-N)"
# The programs as shipped: hardened, no time stamp, only Windows' DLLs.
exes=()
for program in $programs; do
  exes+=("$tmp/x/$top/$program.exe")
done
"$tree/cmake/windows/pe_marks_test.sh" x86_64-w64-mingw32-objdump "${exes[@]}" || status=1
epoch=$(dpkg-parsechangelog -l "$tree/debian/changelog" -STimestamp) || exit 1
stamp=$(LC_ALL=C TZ=UTC date -d "@$epoch" '+%Y %b %d %H:%M')
times=$(unzip -Z -v "$one" | sed -n 's/^ *file last modified on (DOS date\/time): *//p' | sort -u)
[ "$(cut -c1-17 <<<"$times")" = "$stamp" ] || fail "entry times $times, not the changelog's $stamp"
exit "$status"
