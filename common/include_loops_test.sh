#!/usr/bin/env bash
# include_loops_test.sh DIR: no loop among the units of DIR (common/). A
# unit is a header and its .cc, named without the extension; a unit uses
# another when one of its files has #include "common/<other>.h". Tests
# (*_test.cc) stand above every unit and are left out. The check first
# proves on a small made-up loop that it sees one. raw_output, which every
# output stands on, must use no other unit at all.
set -u
export LC_ALL=C

# Prints "user used" for every include between two units of $1.
uses() {
  local file unit used
  for file in "$1"/*.h "$1"/*.cc; do
    case $file in *_test.cc) continue ;; esac
    unit=$(basename "$file"); unit=${unit%.*}
    sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"common/\([A-Za-z0-9_]*\)\.h".*|\1|p' \
      "$file" | tr -d '\r' | while read -r used; do
      [ "$used" = "$unit" ] || echo "$unit $used"
    done
  done
}

# True when the units of $1 include one another in a loop; tsort names it.
has_loop() { ! uses "$1" | tsort >/dev/null; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '#include "common/b.h"\n' >"$scratch/a.h"
printf '#include "common/c.h"\n' >"$scratch/b.cc"
printf '#include "common/a.h"\n' >"$scratch/c.h"
printf '#include "common/a.h"\n' >"$scratch/a_test.cc"
if ! has_loop "$scratch" 2>/dev/null; then
  echo "the check does not see the loop a -> b -> c -> a"
  exit 1
fi
rm "$scratch/c.h"
if has_loop "$scratch" 2>/dev/null; then
  echo "the check sees a loop where there is none"
  exit 1
fi

if has_loop "$1"; then
  echo "the units of $1 above include one another in a loop"
  exit 1
fi
leaf_uses=$(uses "$1" | grep '^raw_output ')
if [ -n "$leaf_uses" ]; then
  echo "raw_output uses other units of $1:"
  echo "$leaf_uses"
  exit 1
fi
