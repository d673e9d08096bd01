#!/usr/bin/env bash
# reproducible_test.sh TREE: makes the Debian packages twice with
# scripts/package and checks that both builds made the same files, and
# that each is the same bytes in both: the upstream tarball (.orig.tar.xz),
# the Debian tarball, the .dsc, and the .deb of each binary package and of
# the debug symbols of those with programs. The first build runs from
# TREE; the second from another copy of the tree in another folder, the
# first build's source package unpacked by dpkg-source -x (so both see the
# tree as it was when the first began, though no longer a git clone), with
# every file's time set to the time it starts and every file group-writable
# (as a checkout under umask 002 leaves them), started more than a minute
# after the first, with another umask, time zone, locale and number of
# parallel jobs. When a .deb differs it names the files that differ inside.
set -u
tree=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export DEB_BUILD_PROFILES=nocheck
start=$(date +%s)
one=$(BUILD_DIR=$tmp/one DEB_BUILD_OPTIONS=nocheck "$tree/scripts/package") \
  || { echo "first build failed"; exit 1; }
dir1=$(dirname "$(head -n 1 <<<"$one")")
dsc=$(find "$dir1" -maxdepth 1 -name '*.dsc' | head -n 1)
clone=$tmp/second/clone
mkdir -p "$tmp/second" && [ -n "$dsc" ] &&
  dpkg-source --no-check -x "$dsc" "$clone" >"$tmp/unpack.log" 2>&1 ||
  { cat "$tmp/unpack.log"; echo "the first build's source package does not unpack"; exit 1; }
wait=$((start + 61 - $(date +%s)))
[ "$wait" -gt 0 ] && sleep "$wait"
find "$clone" -exec touch -h {} + && chmod -R g+w "$clone" || exit 1
two=$(cd "$clone" && umask 002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 \
  DEB_BUILD_OPTIONS="nocheck parallel=3" scripts/package) || { echo "second build failed"; exit 1; }
dir2=$(dirname "$(head -n 1 <<<"$two")")
status=0 names=""
# Both builds made the same files: the source package and a .deb for each
# binary package.
[ "$(cd "$dir1" && ls)" = "$(cd "$dir2" && ls)" ] ||
  { echo "the two builds made other files:"; diff <(cd "$dir1" && ls) <(cd "$dir2" && ls); status=1; }
for f in "$dir1"/*.orig.tar.xz "$dir1"/*.debian.tar.xz "$dir1"/*.dsc "$dir1"/*.deb; do
  name=$(basename "$f")
  names="$names $name"
  cmp -s "$f" "$dir2/$name" && continue
  status=1
  echo "$name differs between the two builds"
  case $name in
    *.deb)
      mkdir -p "$tmp/x1" "$tmp/x2"
      dpkg-deb -R "$f" "$tmp/x1/$name" && dpkg-deb -R "$dir2/$name" "$tmp/x2/$name" &&
        diff -r -q "$tmp/x1/$name" "$tmp/x2/$name"
      ;;
    *.tar.xz)
      diff <(tar -tvJf "$f") <(tar -tvJf "$dir2/$name") | head -n 20
      ;;
  esac
done
[ $status -eq 0 ] && echo "the same bytes from both builds:$names"
exit $status
