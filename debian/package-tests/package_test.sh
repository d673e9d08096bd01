#!/usr/bin/env bash
# package_test.sh TREE DIR UPSTREAM CONSOLE VIEWER: checks the Debian
# packages of TREE that scripts/package made in DIR (package.build), of
# the version that TREE's debian/changelog gives, whose upstream part must
# be UPSTREAM (the version the build knows):
# seven-programs-console with the programs CONSOLE (one word a program),
# seven-programs-viewer with VIEWER, and the metapackage seven-programs.
# The source package is 3.0 (quilt): the upstream tarball holds the files
# git tracks in TREE (when TREE is a git clone) but debian/, under one
# folder, owned by root, all of one time; the Debian tarball debian/ alone.
# Each .deb is listed with dpkg-deb -c and its control fields read: its
# own Multi-Arch: foreign, the dependencies that fit its users (the console
# programs nothing but the C and C++ runtime, the viewer SDL2, the
# metapackage both packages), every program with its man page and its
# example in its own package's documentation folder, which the page names,
# the README for those who have the packages (debian/README.installed.md:
# every path it names is in the packages, no command of the source tree)
# but no developers' document. Then lintian on the .changes (nothing but
# what the project's placeholders give may show), hardening-check on every
# program and groff on every page, and the package's own test,
# debian/tests/examples, on all of them unpacked.
set -u
tree=$1 dir=$2 upstream=$3
read -r -a console <<<"$4"
read -r -a viewer <<<"$5"
export LC_ALL=C
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "$*"; status=1; }
arch=$(dpkg-architecture -qDEB_HOST_ARCH) || exit 1
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -SVersion) || exit 1
out=$dir/package
changes=$out/seven-programs_${version}_$arch.changes
[ -f "$changes" ] || { echo "no $changes: package.build made no packages"; exit 1; }

# The source package: the Debian version of the upstream one, its format,
# and what each of its two tarballs holds.
[[ $version == "$upstream"-[0-9]* ]] ||
  fail "the Debian version $version is not of the upstream version $upstream"
dsc=$out/seven-programs_$version.dsc
orig=$out/seven-programs_$upstream.orig.tar.xz
debian=$out/seven-programs_$version.debian.tar.xz
[ "$(sed -n 's/^Format: //p' "$dsc")" = "3.0 (quilt)" ] || fail "$dsc: Format is not 3.0 (quilt)"
[ "$(sed -n 's/^Version: //p' "$dsc")" = "$version" ] || fail "$dsc: Version is not $version"
for f in "$orig" "$debian"; do
  grep -q " $(basename "$f")\$" "$dsc" || fail "$dsc does not name $(basename "$f")"
done
if tar -tvJf "$orig" >"$tmp/orig.listing" && tar -tJf "$orig" >"$tmp/orig.names"; then
  grep -v "^seven-programs-$upstream/" "$tmp/orig.names" && fail "$orig: names outside seven-programs-$upstream/"
  grep "^seven-programs-$upstream/debian/" "$tmp/orig.names" && fail "$orig holds debian/"
  awk '$2 != "0/0" { print "not owned by root: " $0; bad = 1 } END { exit bad }' \
    "$tmp/orig.listing" || status=1
  [ "$(awk '{ print $4, $5 }' "$tmp/orig.listing" | sort -u | wc -l)" -eq 1 ] \
    || fail "$orig: its files have more than one time"
  if git -C "$tree" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    diff <(cd "$tree" && git ls-files | grep -v '^debian/' |
        while read -r f; do [ -e "$f" ] && echo "$f"; done | sort) \
      <(grep -v '/$' "$tmp/orig.names" | sed "s|^seven-programs-$upstream/||" | sort) \
      || fail "$orig: not the files git tracks (< git, > the tarball)"
  fi
else
  fail "$orig cannot be listed"
fi
tar -tJf "$debian" | grep -v '^debian/' && fail "$debian: names outside debian/"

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
  listed "$doc/changelog.Debian.gz"
  listed "$doc/copyright"
  grep -E -i 'hacking|LICENSE' "$tmp/$package.listing" && fail "$package: a file above that users do not need"
  if [ $# -gt 0 ]; then
    # dh_compress leaves a small file as it is.
    grep -q -E " \./$doc/README\.md(\.gz)?\$" "$tmp/$package.listing" \
      || fail "$package lacks /$doc/README.md(.gz)"
  else
    grep -v -E " \./(usr/(share/(doc/($package/((changelog\.Debian\.gz|copyright))?)?)?)?)?\$" \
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
# The viewer's pages name seven-programs(7) and the console programs'
# pages, which come with the console package: it depends on that very
# version, so a viewer-only install has every page its pages name.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qxE " *seven-programs-console \(= $version\)" ||
  fail "viewer: Depends lacks seven-programs-console (= $version)"
for program in "${viewer[@]}"; do
  zcat "$tmp/root/usr/share/man/man1/$program.1.gz" 2>/dev/null |
    sed -n 's/.*\.BR \([a-z0-9_\\-]*\) (\([1-8]\)).*/\1.\2/p' | sed 's/\\-/-/g' |
    while read -r ref; do
      section=${ref##*.}
      case $ref in unix2dos.1 | dos2unix.1 | cat.1 | man.1) continue ;; esac
      grep -q " \./usr/share/man/man$section/$ref\.gz\$" "$tmp/seven-programs-console.listing" \
        "$tmp/seven-programs-viewer.listing" || echo "$program(1) names $ref, which neither package holds"
    done | grep . && status=1
done
# The texts name unix2dos and dos2unix (the README, every SEE ALSO): both
# packages suggest dos2unix.
for package in seven-programs-console seven-programs-viewer; do
  dpkg-deb -f "$out/${package}_${version}_$arch.deb" Suggests | tr ',' '\n' | grep -qx ' *dos2unix' ||
    fail "$package: Suggests lacks dos2unix"
done
deb=$out/seven-programs_${version}_all.deb
[ "$(dpkg-deb -f "$deb" Depends)" = \
  "seven-programs-console (>= $version), seven-programs-viewer (>= $version)" ] \
  || fail "metapackage: Depends is '$(dpkg-deb -f "$deb" Depends)'"

# The README that both packages install is the one for those who have the
# packages: every path it names under /usr is in them, and it names no
# command or document of the source tree.
readme() { zcat -f "$tmp/root/usr/share/doc/$1"/README.md* 2>/dev/null; }
if readme seven-programs-console >"$tmp/README.md"; then
  cmp -s "$tmp/README.md" "$tree/debian/README.installed.md" \
    || fail "the installed README is not debian/README.installed.md"
  readme seven-programs-viewer | cmp -s - "$tmp/README.md" \
    || fail "the two packages' READMEs differ"
  grep -o -E '/usr/[^ `)]*' "$tmp/README.md" | sort -u | while read -r path; do
    path=${path//<program>/termite_count}
    [ -e "$tmp/root$path" ] || echo "the README names $path, which no package holds"
  done | grep . && status=1
  grep -n -E 'scripts/|HACKING|git clone|bench/|build/|cmake|ctest' "$tmp/README.md" \
    && fail "the installed README names the source tree's commands (above)"
else
  fail "no README in seven-programs-console"
fi

# lintian on the source and binary packages. It may name only what the
# project's placeholders give: the Maintainer address (in the control file
# and the changelog), and what only a public home and an upload can
# settle: no ITP bug for the first entry to close, no Homepage, no
# debian/upstream/metadata (debian/watch says why there is no release
# location).
lintian --pedantic -I -E "$changes" >"$tmp/lintian" 2>&1
grep -v -E '^E: [^:]+: bogus-mail-host(-in-debian-changelog)? |^W: [^:]+: initial-upload-closes-no-bugs |^P: seven-programs source: no-homepage-field$|^X: seven-programs source: upstream-metadata-file-is-missing$|^running with root privileges' \
  "$tmp/lintian" && fail "lintian: the lines above"

"$tree/debian/tests/examples" --root="$tmp/root" "${console[@]}" "${viewer[@]}" \
  || fail "debian/tests/examples failed on the unpacked packages"
if [ $status -eq 0 ]; then
  for deb in "$out"/*.deb; do
    echo "$(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
  done
fi
exit $status
