#!/usr/bin/env bash
# piuparts_test.sh DIR TARBALL: piuparts installs and purges each binary
# package that scripts/package made in DIR in a fresh system unpacked from
# TARBALL (package_chroot.sh), with its dependencies from the mirrors that
# system uses: seven-programs-console, seven-programs-viewer (with the
# console package it depends on), and the metapackage seven-programs with
# both. Exits with 77 (skipped), saying
# why, when piuparts, root or the system is missing.
set -u
dir=$1 tarball=$2
[ "$(id -u)" -eq 0 ] || { echo "skipped: piuparts needs root"; exit 77; }
command -v piuparts >/dev/null || { echo "skipped: no piuparts (Debian package piuparts)"; exit 77; }
[ -f "$tarball" ] || { echo "skipped: no system $tarball (see package.chroot)"; exit 77; }
out=$dir/package
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/base" && tar -xf "$tarball" -C "$tmp/base" || exit 1
# run NAME DEB...: one piuparts run on DEB..., installed together; its
# log in $tmp/NAME.log, its result in $tmp/NAME.result.
run() {
  local name=$1
  shift
  if unshare --mount --pid --fork --kill-child \
      piuparts --existing-chroot="$tmp/base" --distribution="$release" --keep-sources-list \
      --no-upgrade-test --tmpdir="$tmp" "$@" >"$tmp/$name.log" 2>&1; then
    echo "$name: $(grep -o 'PASS: Installation and purging test' "$tmp/$name.log")" >"$tmp/$name.result"
  else
    { grep -E 'ERROR|FAIL' -A 20 "$tmp/$name.log" | head -n 80
      echo "$name: piuparts failed"; } >"$tmp/$name.result"
    return 1
  fi
}
# The three runs at once, each in a copy of its own, in a mount and process
# namespace of its own, so that neither a mount nor a process outlives it.
run console "$out"/seven-programs-console_*.deb &
# The viewer depends on the console package of its version, which no
# archive holds: the two go in together.
run viewer "$out"/seven-programs-viewer_*.deb "$out"/seven-programs-console_*.deb &
run all "$out"/seven-programs_*_all.deb "$out"/seven-programs-console_*.deb \
  "$out"/seven-programs-viewer_*.deb &
status=0
for job in $(jobs -p); do wait "$job" || status=1; done
cat "$tmp"/console.result "$tmp"/viewer.result "$tmp"/all.result
exit $status
