#!/usr/bin/env bash
# test_names_test.sh BUILD_DIR: every test that ctest lists in BUILD_DIR has
# a readable name: printable ASCII with no blanks, and no bytes of a
# parameter printed in its place.
set -u
export LC_ALL=C
names=$(ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "ctest lists no test in $1"; exit 1; }
bad=$(printf '%s\n' "$names" | grep -E '[^!-~]|byte object|<[0-9A-F]{2}-' )
if [ -n "$bad" ]; then
  echo "unreadable test names:"
  printf '%s\n' "$bad" | cut -c 1-120
  exit 1
fi
