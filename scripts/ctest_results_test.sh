#!/usr/bin/env bash
# ctest_results_test.sh: scripts/ctest_results, the one reader of ctest's
# results for scripts/test and scripts/cross, on the JUnit file of a real
# ctest run of a small made-up project: a test that passes, one that fails,
# one that times out, one that ctest does not run because its fixture's
# set-up failed (failed, as ctest counts it), a GoogleTest skip and whole
# tests that add_target_test (cmake/target_test.cmake) declares unable to
# run here, by what the machine lacks and by a missing tool, each skip with
# its reason from testing/targets.def. And a file that ctest
# left unfinished gives no counts.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
results=$root/scripts/ctest_results
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(results NONE)
enable_testing()
set(TEST_TARGET qemu)
include($root/cmake/target_test.cmake)
add_test(NAME passes COMMAND sh -c "echo fine")
add_test(NAME fails COMMAND sh -c "echo 'the output < & >'; exit 3")
add_test(NAME times_out COMMAND sleep 10)
set_tests_properties(times_out PROPERTIES TIMEOUT 1)
add_test(NAME set_up COMMAND false)
set_tests_properties(set_up PROPERTIES FIXTURES_SETUP made)
add_test(NAME needs_set_up COMMAND true)
set_tests_properties(needs_set_up PROPERTIES FIXTURES_REQUIRED made)
add_test(NAME row COMMAND printf "[ RUN      ] T.row\\\\nt.cc:9: Skipped\\\\nno FIFO here\\\\n\\\\n[  SKIPPED ] T.row (0 ms)\\\\n")
set_tests_properties(row PROPERTIES SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
add_test(NAME coloured COMMAND printf "t.cc:9: Skipped\\\\nno pty here\\\\n\\\\033[0;32m[  SKIPPED ] \\\\033[mT.coloured (0 ms)\\\\n")
set_tests_properties(coloured PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED")
add_target_test(NAME whole NEEDS fifo own-address-space COMMAND false)
set(VALGRIND OFF)
add_target_test(NAME no_tool NEEDS valgrind COMMAND false)
add_target_test(NAME runs_here NEEDS fifo SKIP "" COMMAND true)
CMAKE
cmake -S "$work/project" -B "$work/build" >/dev/null || exit 1
ctest --test-dir "$work/build" -j 4 --output-junit "$work/results.xml" >/dev/null 2>&1
status=0
# check WHAT EXPECTED ACTUAL
check() {
  if [ "$2" != "$3" ]; then
    printf '%s: expected\n%s\nbut got\n%s\n' "$1" "$2" "$3"
    status=1
  fi
}
summary=$("$results" "$work/results.xml")
check "the skips" "$(printf '%s\n' \
  'skipped: coloured: no pty here' \
  'skipped: no_tool: cannot run here: valgrind is not on this machine (Debian'"'"'s valgrind), or the build was told -DVALGRIND=OFF' \
  'skipped: row: no FIFO here' \
  'skipped: whole: cannot run here: an address-space limit caps qemu-user'"'"'s own memory, not only the program'"'"'s, so the bands it finds are not the program'"'"'s')" \
  "$(grep -v passed <<<"$summary" | LC_ALL=C sort)"
check "the counts, last" "2 passed, 4 failed, 4 skipped" "$(tail -n 1 <<<"$summary")"
check "two files add up" "4 passed, 8 failed, 8 skipped" \
  "$("$results" "$work/results.xml" "$work/results.xml" | tail -n 1)"
failures=$("$results" --failures "ctest here" "$work/results.xml")
check "the failed tests" "$(printf '%s\n' '== ctest here: fails (failed)' \
  '== ctest here: needs_set_up (failed)' '== ctest here: set_up (failed)' \
  '== ctest here: times_out (failed)')" "$(grep '^== ' <<<"$failures" | LC_ALL=C sort)"
check "a failed test's output" 1 "$(grep -cx 'the output < & >' <<<"$failures")"
head -c 200 "$work/results.xml" >"$work/cut.xml"
"$results" "$work/cut.xml" >/dev/null 2>&1
check "an unfinished file" 2 "$?"
"$results" "$work/none.xml" >/dev/null 2>&1
check "a missing file" 2 "$?"
exit $status
