#!/usr/bin/env bash
# package_test.sh TREE PACKAGE VERSION PROGRAM...: makes the Debian packages
# of TREE with scripts/package in a scratch folder (without the test suite),
# lists the .deb with dpkg-deb -c, checks its control fields, runs lintian
# on the .changes (nothing but the placeholder Maintainer address may show)
# and hardening-check on every program in it, unpacks it with dpkg-deb -x
# and runs the package's own test, debian/tests/examples, against the
# unpacked tree: every program on the example the package installs.
set -u
tree=$1 package=$2 version=$3
shift 3
export LC_ALL=C
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "$*"; status=1; }

deb=$(BUILD_DIR=$tmp/out DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck \
  "$tree/scripts/package") || { echo "scripts/package failed"; exit 1; }
[ -f "$deb" ] || { echo "scripts/package made no $deb"; exit 1; }
case $(basename "$deb") in "${package}_${version}"_*.deb) ;; *) fail "unexpected name $deb" ;; esac
changes=${deb%.deb}.changes

# The listing: owned by root, every program with its man page and example,
# the compressed README and changelog and the copyright file.
dpkg-deb -c "$deb" > "$tmp/listing" || { echo "dpkg-deb -c failed"; exit 1; }
awk '$2 != "root/root" { print "not owned by root: " $0; bad = 1 } END { exit bad }' \
  "$tmp/listing" || status=1
doc=usr/share/doc/$package
listed() { grep -q " \./$1\$" "$tmp/listing" || fail "the package lacks /$1"; }
listed "$doc/README.md.gz"
listed "$doc/changelog.gz"
listed "$doc/copyright"
for program in "$@"; do
  listed "usr/bin/$program"
  listed "usr/share/man/man1/$program.1.gz"
  listed "$doc/examples/$program/"
done

[ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "Package field is not $package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version field is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libc6*) ;; *) fail "Depends lacks libc6 (dpkg-shlibdeps not run?): '$depends'" ;; esac

# lintian on the source and binary packages; the placeholder Maintainer
# (in the control file and the changelog) is the one thing it may name.
lintian --pedantic -I -E "$changes" > "$tmp/lintian" 2>&1
grep -v -E '^E: [^:]+: bogus-mail-host(-in-debian-changelog)? |^running with root privileges' \
  "$tmp/lintian" && fail "lintian: the lines above"

dpkg-deb -x "$deb" "$tmp/root" || { echo "dpkg-deb -x failed"; exit 1; }
for program in "$@"; do
  binary=$tmp/root/usr/bin/$program
  [ -x "$binary" ] || { fail "$program: not unpacked"; continue; }
  hardening-check "$binary" > "$tmp/hardening" || { cat "$tmp/hardening"; fail "$program: hardening-check failed"; }
  zcat "$tmp/root/usr/share/man/man1/$program.1.gz" | groff -man -ww -z 2>&1 | grep . \
    && fail "$program: the packed man page gives groff warnings"
done
"$tree/debian/tests/examples" "$tmp/root" || fail "debian/tests/examples failed on the unpacked package"
[ $status -eq 0 ] && echo "$(basename "$deb"): $# programs, Depends: $depends"
exit $status
