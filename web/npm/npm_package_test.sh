#!/usr/bin/env bash
# npm_package_test.sh TARBALL PROGRAM...: the npm package installed as a
# person installs it (npm install -g, here into a scratch prefix, with no
# network) puts each PROGRAM on the PATH with its man page, and every
# PROGRAM's example, typed as its bare name in a folder holding its input,
# writes the expected output byte for byte and ends with status 0.
set -u
tarball=$1
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
npm install -g --prefix "$prefix" --offline --no-audit --no-fund --silent "$tarball" ||
  { echo "npm install -g $tarball failed"; exit 1; }
export PATH=$prefix/bin:$PATH
failed=0
for program in "$@"; do
  [ "$(command -v "$program")" = "$prefix/bin/$program" ] ||
    { echo "$program: not on the PATH after the install"; failed=1; continue; }
  [ -f "$prefix/share/man/man1/$program.1" ] || { echo "$program: no man page installed"; failed=1; }
  run=$work/run/$program
  mkdir -p "$run"
  for f in "$root/examples/$program"/*; do
    case $(basename "$f") in expected-*) ;; *) cp "$f" "$run/" ;; esac
  done
  (cd "$run" && "$program" >"$work/$program.out" 2>"$work/$program.err" </dev/null)
  status=$?
  [ "$status" -eq 0 ] || { echo "$program: status $status: $(cat "$work/$program.err")"; failed=1; }
  for e in "$root/examples/$program"/expected-*; do
    name=$(basename "$e"); name=${name#expected-}
    cmp -s "$e" "$run/$name" || { echo "$program: $name differs from the expected output"; failed=1; }
  done
  "$program" --version | grep -q "^$program (seven-programs) " ||
    { echo "$program --version: $("$program" --version)"; failed=1; }
done
exit "$failed"
