#!/bin/sh
# console_windows_test.sh TEST: runs the Windows test program TEST, started
# by RUNNER (the emulator), with standard error a pseudo-terminal, which
# wine gives the program as its console, and standard output a file that is
# shown afterwards; ends with the program's exit status.
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
script -qec "exec ${RUNNER:-} '$1' >'$log'" /dev/null </dev/null >/dev/null
status=$?
cat "$log"
exit "$status"
