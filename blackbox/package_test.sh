#!/usr/bin/env bash
# package_test.sh TREE DIR VERSION CONSOLE VIEWER: checks the Debian
# packages of TREE that scripts/package made in DIR (package.build):
# seven-programs-console with the programs CONSOLE (one word a program),
# seven-programs-viewer with VIEWER, and the metapackage seven-programs.
# Each .deb is listed with dpkg-deb -c and its control fields read: its
# own Multi-Arch: foreign, the dependencies that fit its users (the console
# programs nothing but the C and C++ runtime, the viewer SDL2, the
# metapackage both packages), every program with its man page and its
# example in its own package's documentation folder, which the page names,
# the README but no developers' document. Then lintian on the .changes
# (nothing but the placeholder Maintainer address may show),
# hardening-check on every program and groff on every page, and the
# package's own test, debian/tests/examples, on all of them unpacked.
set -u
tree=$1 dir=$2 version=$3
read -r -a console <<<"$4"
read -r -a viewer <<<"$5"
export LC_ALL=C
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "$*"; status=1; }
arch=$(dpkg-architecture -qDEB_HOST_ARCH) || exit 1
out=$dir/package
changes=$out/seven-programs_${version}_$arch.changes
[ -f "$changes" ] || { echo "no $changes: package.build made no packages"; exit 1; }

# The binary packages are these three (and the debug symbols of two).
packages=$(sed -n 's/^Package: *//p' "$tree/debian/control" | sort | tr '\n' ' ')
[ "$packages" = "seven-programs seven-programs-console seven-programs-viewer " ] \
  || fail "debian/control names the binary packages $packages"

# depends_only DEB NAME...: every package that DEB depends on is one of NAME.
depends_only() {
  local deb=$1 name
  shift
  dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/^ *//; s/[ (].*//' | grep . |
    while read -r name; do
      case " $* " in *" $name "*) ;; *) echo "$(basename "$deb") depends on $name"; exit 1 ;; esac
    done
}

# check_deb PACKAGE ARCH PROGRAM...: the control fields and the listing of
# PACKAGE's .deb, and the programs with their pages and examples in it.
check_deb() {
  local package=$1 a=$2 deb program page doc
  shift 2
  deb=$out/${package}_${version}_$a.deb
  [ -f "$deb" ] || { fail "no $deb"; return; }
  [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "$package: wrong Package field"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$package: Version is not $version"
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$a" ] || fail "$package: Architecture is not $a"
  [ "$(dpkg-deb -f "$deb" Multi-Arch)" = foreign ] || fail "$package: no Multi-Arch: foreign"
  dpkg-deb -c "$deb" >"$tmp/$package.listing" || { fail "dpkg-deb -c $deb failed"; return; }
  awk '$2 != "root/root" { print "not owned by root: " $0; bad = 1 } END { exit bad }' \
    "$tmp/$package.listing" || status=1
  doc=usr/share/doc/$package
  listed() { grep -q " \./$1\$" "$tmp/$package.listing" || fail "$package lacks /$1"; }
  listed "$doc/changelog.gz"
  listed "$doc/copyright"
  grep -E -i 'hacking|LICENSE' "$tmp/$package.listing" && fail "$package: a file above that users do not need"
  if [ $# -gt 0 ]; then
    listed "$doc/README.md.gz"
  else
    grep -v -E " \./(usr/(share/(doc/($package/((changelog\.gz|copyright))?)?)?)?)?\$" \
      "$tmp/$package.listing" && fail "$package: a metapackage ships no more than the above"
  fi
  dpkg-deb -x "$deb" "$tmp/root" || fail "dpkg-deb -x $deb failed"
  for program in "$@"; do
    listed "usr/bin/$program"
    listed "$doc/examples/$program/"
    page=usr/share/man/man1/$program.1.gz
    listed "$page"
    zcat "$tmp/root/$page" 2>/dev/null | grep -q -F "/$doc/examples/$program/" \
      || fail "$program: the man page does not name /$doc/examples/$program/"
    zcat "$tmp/root/$page" 2>/dev/null | groff -man -ww -z 2>&1 | grep . \
      && fail "$program: the packed man page gives groff warnings"
    hardening-check "$tmp/root/usr/bin/$program" >"$tmp/hardening" \
      || { cat "$tmp/hardening"; fail "$program: hardening-check failed"; }
  done
}

check_deb seven-programs-console "$arch" "${console[@]}"
check_deb seven-programs-viewer "$arch" "${viewer[@]}"
check_deb seven-programs all

# The page of the rules that all seven share comes with the console
# programs and names their documentation folder.
page=usr/share/man/man7/seven-programs.7.gz
grep -q " \./$page\$" "$tmp/seven-programs-console.listing" || fail "seven-programs-console lacks /$page"
zcat "$tmp/root/$page" 2>/dev/null | grep -q -F "/usr/share/doc/seven-programs-console/" \
  || fail "seven-programs(7) does not name /usr/share/doc/seven-programs-console/"
zcat "$tmp/root/$page" 2>/dev/null | groff -man -ww -z 2>&1 | grep . \
  && fail "seven-programs(7): the packed man page gives groff warnings"

# What each package brings: the console programs run on a system without
# any graphics library; the viewer needs SDL2; the metapackage all seven.
deb=$out/seven-programs-console_${version}_$arch.deb
depends_only "$deb" libc6 libgcc-s1 libstdc++6 || status=1
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "console: Depends lacks libc6 (dpkg-shlibdeps not run?)"
deb=$out/seven-programs-viewer_${version}_$arch.deb
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2\.0-0' || fail "viewer: Depends lacks SDL2"
deb=$out/seven-programs_${version}_all.deb
[ "$(dpkg-deb -f "$deb" Depends)" = \
  "seven-programs-console (>= $version), seven-programs-viewer (>= $version)" ] \
  || fail "metapackage: Depends is '$(dpkg-deb -f "$deb" Depends)'"

# lintian on the source and binary packages; the placeholder Maintainer
# (in the control file and the changelog) is the one thing it may name.
lintian --pedantic -I -E "$changes" >"$tmp/lintian" 2>&1
grep -v -E '^E: [^:]+: bogus-mail-host(-in-debian-changelog)? |^running with root privileges' \
  "$tmp/lintian" && fail "lintian: the lines above"

"$tree/debian/tests/examples" --root="$tmp/root" "${console[@]}" "${viewer[@]}" \
  || fail "debian/tests/examples failed on the unpacked packages"
if [ $status -eq 0 ]; then
  for deb in "$out"/*.deb; do
    echo "$(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
  done
fi
exit $status
