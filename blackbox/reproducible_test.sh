#!/usr/bin/env bash
# reproducible_test.sh TREE: makes the Debian packages twice with
# scripts/package and checks, per binary package, that the .deb files of
# both builds (each package's and the debug symbols' of those with
# programs) are the same bytes, and so are the .dsc and the source
# tarball. The first build runs from TREE; the second from a clone of it in
# another folder, unpacked from the first build's source tarball (so both
# see the tree as it was when the first began), started more than a minute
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
clone=$tmp/second/clone
mkdir -p "$clone" && tar -xf "$dir1"/*.tar.xz -C "$clone" || { echo "no source tarball"; exit 1; }
wait=$((start + 61 - $(date +%s)))
[ "$wait" -gt 0 ] && sleep "$wait"
two=$(cd "$clone"/*/ && umask 002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 \
  DEB_BUILD_OPTIONS="nocheck parallel=3" scripts/package) || { echo "second build failed"; exit 1; }
dir2=$(dirname "$(head -n 1 <<<"$two")")
status=0 names=""
# Both builds made the same files, a .deb for each binary package.
[ "$(cd "$dir1" && ls)" = "$(cd "$dir2" && ls)" ] ||
  { echo "the two builds made other files:"; diff <(cd "$dir1" && ls) <(cd "$dir2" && ls); status=1; }
for f in "$dir1"/*.deb "$dir1"/*.dsc "$dir1"/*.tar.xz; do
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
  esac
done
[ $status -eq 0 ] && echo "the same bytes from both builds:$names"
exit $status
