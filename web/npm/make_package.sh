#!/usr/bin/env bash
# make_package.sh BIN_DIR OUT_DIR VERSION PROGRAM...: the npm package of the
# console programs, OUT_DIR/seven-programs-VERSION.tgz, made by npm pack
# from a folder staged in a scratch folder that goes with the script: each
# PROGRAM's WebAssembly build (BIN_DIR/PROGRAM.js and .wasm, in lib/), its
# command in bin/ (from web/npm/command.js), its man page (man/) and its
# example (examples/PROGRAM/), seven-programs(7), the launcher lib/run.js
# (web/node/run.js), the package's own README (web/npm/README.md) and the
# licence. The man pages name the package's folder as npm root -g gives
# it, which holds under any prefix, and leave out termite_view(1), which
# the package lacks. Prints the tarball's path.
set -u
bin=$1 out=$2 version=$3
shift 3
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/seven-programs
mkdir -p "$out" "$stage/bin" "$stage/lib" "$stage/man" "$stage/examples" || exit 1
rm -f "$out/seven-programs-$version.tgz"
cp "$root/web/node/run.js" "$stage/lib/" || exit 1
# The package's folder of a global install, as a shell finds it.
docdir='$(npm\\ root\\ \\-g)/seven\\-programs'
# manual PAGE: the man page man/PAGE as the package has it.
manual() {
  sed -e "s|@PROJECT_VERSION@|$version|g" -e "s|@DOCDIR@|$docdir|g" -e '/^\.BR termite_view (1),$/d' \
    "$root/man/$1" >"$stage/man/$1"
}
bins="" mans=""
for program in "$@"; do
  cp "$bin/$program.js" "$bin/$program.wasm" "$stage/lib/" && chmod 644 "$stage/lib/$program".* || exit 1
  sed "s/@NAME@/$program/g" "$root/web/npm/command.js" >"$stage/bin/$program" || exit 1
  chmod 755 "$stage/bin/$program"
  manual "$program.1" || exit 1
  cp -r "$root/examples/$program" "$stage/examples/" || exit 1
  bins+="${bins:+,}"$'\n'"    \"$program\": \"bin/$program\""
  mans+="${mans:+,}"$'\n'"    \"man/$program.1\""
done
manual seven-programs.7 || exit 1
mans+=","$'\n'"    \"man/seven-programs.7\""
sed "s|@VERSION@|$version|g" "$root/web/npm/README.md" >"$stage/README.md" &&
  cp "$root/LICENSE" "$stage/" || exit 1
cat >"$stage/package.json" <<JSON
{
  "name": "seven-programs",
  "version": "$version",
  "description": "Six small programs that read one text file and write their answer to another, as WebAssembly for node",
  "license": "MIT",
  "keywords": ["webassembly", "cli", "termite", "polynomial", "bin packing"],
  "engines": { "node": ">=18" },
  "bin": {$bins
  },
  "man": [$mans
  ],
  "files": ["bin/", "lib/", "man/", "examples/"]
}
JSON
(cd "$out" && npm pack --silent "$stage" >/dev/null) || exit 1
echo "$out/seven-programs-$version.tgz"
