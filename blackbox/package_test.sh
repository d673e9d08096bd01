#!/usr/bin/env bash
# package_test.sh BUILD_DIR PACKAGE VERSION PROGRAM...: makes the Debian
# package of BUILD_DIR in a scratch folder, lists it with dpkg-deb -c,
# checks its control fields, unpacks it with dpkg-deb -x and runs every
# unpacked program on the example the package installs. termite_view runs
# without a display, where it says so on a "Graphics error:" line and ends
# with status 0 before it writes anything.
set -u
build=$1 package=$2 version=$3
shift 3
export LC_ALL=C
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "$*"; status=1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" > "$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log"; echo "cpack failed"; exit 1; }
debs=("$tmp"/out/"${package}_${version}"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls "$tmp/out"; echo "no ${package}_${version}_*.deb"; exit 1; }
deb=${debs[0]}

# The listing: owned by root, every program with its man page and example.
dpkg-deb -c "$deb" > "$tmp/listing" || { echo "dpkg-deb -c failed"; exit 1; }
awk '$2 != "root/root" { print "not owned by root: " $0; bad = 1 } END { exit bad }' \
  "$tmp/listing" || status=1
doc=usr/share/doc/$package
listed() { grep -q " \./$1\$" "$tmp/listing" || fail "the package lacks /$1"; }
listed "$doc/README.md"
for program in "$@"; do
  listed "usr/bin/$program"
  listed "usr/share/man/man1/$program.1.gz"
  listed "$doc/examples/$program/"
done

[ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "Package field is not $package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version field is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libc6*) ;; *) fail "Depends lacks libc6 (dpkg-shlibdeps not run?): '$depends'" ;; esac

dpkg-deb -x "$deb" "$tmp/root" || { echo "dpkg-deb -x failed"; exit 1; }
for program in "$@"; do
  binary=$tmp/root/usr/bin/$program
  example=$tmp/root/$doc/examples/$program
  [ -x "$binary" ] && [ -d "$example" ] || { fail "$program: binary or example not unpacked"; continue; }
  zcat "$tmp/root/usr/share/man/man1/$program.1.gz" | groff -man -ww -z 2>&1 | grep . \
    && fail "$program: the packed man page gives groff warnings"
  work=$tmp/run-$program
  mkdir "$work"
  for f in "$example"/*; do
    case "$(basename "$f")" in expected-*) ;; *) cp "$f" "$work/" ;; esac
  done
  if [ "$program" = termite_view ]; then
    out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$binary" < /dev/null 2> /dev/null); code=$?
    [ "$code" -eq 0 ] || fail "$program: exit status $code without a display"
    case "$out" in "Graphics error:"*) ;; *) fail "$program: printed '$out' without a display" ;; esac
    [ -e "$work/Termiit.out" ] && fail "$program: wrote Termiit.out without a window"
    continue
  fi
  (cd "$work" && "$binary" < /dev/null > "$work/.console" 2>&1); code=$?
  [ "$code" -eq 0 ] || fail "$program: exit status $code on its example: $(cat "$work/.console")"
  for e in "$example"/expected-*; do
    cmp -s "$e" "$work/$(basename "${e#"$example"/expected-}")" \
      || fail "$program: $(basename "$e") not matched"
  done
done
[ $status -eq 0 ] && echo "$(basename "$deb"): $# programs, Depends: $depends"
exit $status
