#!/usr/bin/env bash
# reproducible_test.sh TREE: makes the Debian packages of TREE twice with
# scripts/package, in two folders of different depth, the second started
# more than a minute after the first, with another time zone, locale, umask
# and number of parallel jobs, and checks that the two .deb files (the
# programs' and their debug symbols'), the .dsc and the source tarball are
# the same bytes. When they differ it names the files that differ inside.
set -u
tree=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
start=$(date +%s)
one=$(BUILD_DIR=$tmp/one DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck \
  "$tree/scripts/package") || { echo "first build failed"; exit 1; }
wait=$((start + 61 - $(date +%s)))
[ "$wait" -gt 0 ] && sleep "$wait"
two=$( (umask 002; BUILD_DIR=$tmp/second/build/of/the/tree TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 \
  DEB_BUILD_OPTIONS="nocheck parallel=3" DEB_BUILD_PROFILES=nocheck "$tree/scripts/package") ) \
  || { echo "second build failed"; exit 1; }
dir1=$(dirname "$one") dir2=$(dirname "$two")
status=0 count=0
for f in "$dir1"/*.deb "$dir1"/*.dsc "$dir1"/*.tar.*; do
  name=$(basename "$f")
  count=$((count + 1))
  cmp -s "$f" "$dir2/$name" && continue
  status=1
  echo "$name differs between the two builds"
  case $name in
    *.deb)
      dpkg-deb -R "$f" "$tmp/x1/$name" && dpkg-deb -R "$dir2/$name" "$tmp/x2/$name" &&
        diff -r -q "$tmp/x1/$name" "$tmp/x2/$name"
      ;;
  esac
done
[ $status -eq 0 ] && echo "$count files the same bytes in both builds: $(cd "$dir1" && ls *.deb *.dsc *.tar.* | tr '\n' ' ')"
exit $status
