#!/usr/bin/env bash
# package_chroot.sh DIR: makes DIR/base.tar, a minimal system of the
# machine's own Debian release (mmdebstrap --variant=minbase) from the
# Debian mirrors that apt on this machine uses, for the package tests that
# install the packages into a system of their own (autopkgtest, piuparts).
# Exits with 77 (skipped), saying why, where it cannot: not root, or no
# mmdebstrap.
set -u
dir=$1
[ "$(id -u)" -eq 0 ] || { echo "skipped: a testbed needs root"; exit 77; }
command -v mmdebstrap >/dev/null || { echo "skipped: no mmdebstrap (Debian package mmdebstrap)"; exit 77; }
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || { echo "no release name in /etc/os-release"; exit 1; }
# The sources of this machine's apt for its release and its updates and
# security suites, one line each.
sources=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
  awk -v r="$release" '$2 == r || index($2, r "-") == 1 { print "deb " $0 }' | sort -u)
[ -n "$sources" ] || { echo "apt on this machine has no source for $release (run apt-get update?)"; exit 1; }
rm -rf "$dir" && mkdir -p "$dir" || exit 1
printf '%s\n' "$sources" |
  mmdebstrap --quiet --variant=minbase "$release" "$dir/base.tar" - >"$dir/mmdebstrap.log" 2>&1 \
  || { cat "$dir/mmdebstrap.log"; echo "mmdebstrap failed"; exit 1; }
echo "$dir/base.tar: $release from $(printf '%s' "$sources" | awk '{ print $2 }' | sort -u | tr '\n' ' ')"
