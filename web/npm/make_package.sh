#!/usr/bin/env bash
# make_package.sh BIN_DIR OUT_DIR VERSION PROGRAM...: the npm package of the
# console programs, OUT_DIR/seven-programs-VERSION.tgz, made by npm pack
# from a folder staged in OUT_DIR/stage/: each PROGRAM's WebAssembly build
# (BIN_DIR/PROGRAM.js and .wasm, in lib/), its command in bin/ (from
# web/npm/command.js), its man page (man/, naming the package's folder of
# a global install as the place of the examples) and its example
# (examples/PROGRAM/), the launcher lib/run.js (web/node/run.js), the
# README and the licence. Prints the tarball's path.
set -u
bin=$1 out=$2 version=$3
shift 3
root=$(cd "$(dirname "$0")/../.." && pwd)
stage=$out/stage/seven-programs
rm -rf "$out/stage" "$out/seven-programs-$version.tgz"
mkdir -p "$stage/bin" "$stage/lib" "$stage/man" "$stage/examples" || exit 1
cp "$root/web/node/run.js" "$stage/lib/" || exit 1
# Where a global install (npm install -g) puts the package by default.
docdir=/usr/local/lib/node_modules/seven-programs
bins="" mans=""
for program in "$@"; do
  cp "$bin/$program.js" "$bin/$program.wasm" "$stage/lib/" && chmod 644 "$stage/lib/$program".* || exit 1
  sed "s/@NAME@/$program/g" "$root/web/npm/command.js" >"$stage/bin/$program" || exit 1
  chmod 755 "$stage/bin/$program"
  sed -e "s|@PROJECT_VERSION@|$version|g" -e "s|@DOCDIR@|$docdir|g" \
    "$root/man/$program.1" >"$stage/man/$program.1" || exit 1
  cp -r "$root/examples/$program" "$stage/examples/" || exit 1
  bins+="${bins:+,}"$'\n'"    \"$program\": \"bin/$program\""
  mans+="${mans:+,}"$'\n'"    \"man/$program.1\""
done
cp "$root/README.md" "$root/LICENSE" "$stage/" || exit 1
cat >"$stage/package.json" <<JSON
{
  "name": "seven-programs",
  "version": "$version",
  "description": "Six small programs that read one text file and write their answer to another, as WebAssembly for node",
  "license": "MIT",
  "keywords": ["webassembly", "cli", "termite", "polynomial", "bin packing"],
  "engines": { "node": ">=16" },
  "bin": {$bins
  },
  "man": [$mans
  ],
  "files": ["bin/", "lib/", "man/", "examples/"]
}
JSON
(cd "$out" && npm pack --silent "$stage" >/dev/null) || exit 1
echo "$out/seven-programs-$version.tgz"
