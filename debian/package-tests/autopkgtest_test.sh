#!/usr/bin/env bash
# autopkgtest_test.sh DIR TARBALL [--nodoc]: runs the package's own tests
# (debian/tests/control) with the real autopkgtest on the packages that
# scripts/package made in DIR and on their source package, in a chroot testbed
# unpacked from TARBALL (package_chroot.sh) in a mount and process
# namespace of its own, so that neither a mount nor a process outlives the
# run. With --nodoc the testbed leaves out /usr/share/doc, as minimal and
# container images do (dpkg's path-exclude). Exits with 77 (skipped),
# saying why, when autopkgtest, root or the testbed is missing.
set -u
dir=$1 tarball=$2 nodoc=${3:-}
[ "$(id -u)" -eq 0 ] || { echo "skipped: a chroot testbed needs root"; exit 77; }
command -v autopkgtest >/dev/null || { echo "skipped: no autopkgtest (Debian package autopkgtest)"; exit 77; }
[ -f "$tarball" ] || { echo "skipped: no testbed $tarball (see package.chroot)"; exit 77; }
out=$dir/package
dsc=$(find "$out" -maxdepth 1 -name '*.dsc' | head -n 1)
[ -n "$dsc" ] || { echo "no source package in $out: package.build made no packages"; exit 1; }
debs=()
for deb in "$out"/*.deb; do
  case $deb in *-dbgsym_*) ;; *) debs+=("$deb") ;; esac
done
[ ${#debs[@]} -eq 3 ] || { echo "not three packages in $out: ${debs[*]}"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/testbed" && tar -xf "$tarball" -C "$tmp/testbed" || exit 1
setup=()
[ "$nodoc" = --nodoc ] &&
  setup=(--setup-commands 'echo "path-exclude=/usr/share/doc/*" >/etc/dpkg/dpkg.cfg.d/excludes')
# -U: the testbed's package lists, which mmdebstrap leaves empty.
unshare --mount --pid --fork --kill-child --mount-proc="$tmp/testbed/proc" \
  autopkgtest -U "${setup[@]}" "${debs[@]}" "$dsc" -- chroot "$tmp/testbed" >"$tmp/log" 2>&1
code=$?
if [ $code -ne 0 ]; then
  cat "$tmp/log"
  echo "autopkgtest failed with status $code"
  exit 1
fi
sed -n '/@@@@ summary/,$p' "$tmp/log" | grep -E ' (PASS|FAIL|SKIP)'
[ "$nodoc" != --nodoc ] || [ ! -e "$tmp/testbed/usr/share/doc/seven-programs-console" ] \
  || { echo "the testbed has /usr/share/doc/seven-programs-console in spite of path-exclude"; exit 1; }
exit 0
