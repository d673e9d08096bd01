#!/usr/bin/env bash
# ctest_counts_test.sh: ctest_counts (scripts/setup.sh), the one reader of
# ctest's summary line for scripts/test and scripts/cross, on ctest outputs:
# one case a line, the output (printf format) and the counts it gives, or
# "none" where it must fail.
set -u
source "$(dirname "$0")/../scripts/setup.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
while IFS='|' read -r name output expected; do
  printf "$output" >"$work/out"
  if ! counts=$(ctest_counts "$work/out"); then
    counts=none
  fi
  if [ "$counts" != "$expected" ]; then
    echo "$name: ctest_counts gives '$counts', not '$expected'"
    status=1
  fi
done <<'CASES'
all passed|  1/2 Test #1: a ....   Passed\n\n100%% tests passed, 0 tests failed out of 641\n\nTotal Test time (real) =   5.01 sec\n|641 0
one failed|99%% tests passed, 1 test failed out of 120\n\nThe following tests FAILED:\n\t  7 - a (Failed)\n|120 1
several failed|0%% tests passed, 12 tests failed out of 12\n|12 12
the last summary counts|100%% tests passed, 0 tests failed out of 3\n50%% tests passed, 2 tests failed out of 4\n|4 2
no summary (ctest stopped)|Test project /tmp/build\n    Start 1: a\n|none
no tests|No tests were found!!!\n|none
CASES
exit $status
