#!/usr/bin/env bash
# indep_test.sh DIR: unpacks the source package that scripts/package made
# in DIR (package.build) with dpkg-source -x, as a sponsor would, and
# builds its architecture-independent part there with
# dpkg-buildpackage -A: that must make the metapackage seven-programs
# alone, the same bytes as the full build's, without configuring or
# compiling anything (no CMake run, no build folder).
set -u
dir=$1
out=$dir/package
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dsc=$(find "$out" -maxdepth 1 -name '*.dsc' | head -n 1)
[ -n "$dsc" ] || { echo "no source package in $out: package.build made no packages"; exit 1; }
dpkg-source --no-check -x "$dsc" "$tmp/source" >"$tmp/unpack.log" 2>&1 ||
  { cat "$tmp/unpack.log"; echo "dpkg-source -x $dsc failed"; exit 1; }
(cd "$tmp/source" && DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck \
  dpkg-buildpackage -A -us -uc) >"$tmp/build.log" 2>&1 ||
  { tail -n 40 "$tmp/build.log"; echo "dpkg-buildpackage -A failed"; exit 1; }
status=0
fail() { echo "$*"; status=1; }
made=$(cd "$tmp" && ls ./*.deb 2>/dev/null | sed 's|^\./||')
version=$(dpkg-parsechangelog -l "$tmp/source/debian/changelog" -SVersion)
[ "$made" = "seven-programs_${version}_all.deb" ] || fail "dpkg-buildpackage -A made: ${made:-no .deb}"
if [ -f "$tmp/seven-programs_${version}_all.deb" ]; then
  cmp -s "$tmp/seven-programs_${version}_all.deb" "$out/seven-programs_${version}_all.deb" \
    || fail "the metapackage of dpkg-buildpackage -A differs from the full build's"
fi
find "$tmp/source" -maxdepth 1 -name 'obj-*' | grep . && fail "dpkg-buildpackage -A made a build folder"
grep -n -E '^ +dh_auto_(configure|build|install)|cmake \.\.|Building C|Linking C' "$tmp/build.log" && fail "dpkg-buildpackage -A configured or compiled (above)"
[ $status -eq 0 ] && echo "dpkg-buildpackage -A: $made alone, nothing compiled"
exit $status
