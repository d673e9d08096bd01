#!/usr/bin/env bash
# node_interrupt_test.sh RUNNER... -- PROGRAM: a keyboard interrupt ends a
# long termite_count run under node (PROGRAM behind the command RUNNER,
# web/node/run.js) as on Linux: status 255, the output file as it was, and
# on standard error nothing when it is a file, the progress line erased
# when it is a terminal (a pseudo-terminal that script(1) opens). The
# program's step loop holds its thread, so this shows that the interrupt
# reaches it all the same.
set -u
runner=()
while [ "$1" != -- ]; do runner+=("$1"); shift; done
shift
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# 100 termites on the largest world for the largest step count: minutes.
awk 'BEGIN {
  printf "100 250 2147483647\r\n"
  for (i = 0; i < 100; i++) printf "%d %d %s\r\n", (i * 37) % 250 + 1, (i * 91) % 250 + 1, substr("NOSW", i % 4 + 1, 1)
}' >input.txt
failed=0
fail() { echo "$1"; failed=1; }

# interrupt_after SECONDS: runs the program with standard error in
# stderr.txt, sends SIGINT to it after SECONDS and prints its status.
printf 'previous contents\r\n' >output.txt
"${runner[@]}" "$program" 2>stderr.txt &
pid=$!
sleep 2
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 255 ] || fail "interrupted with standard error in a file: status $status, not 255"
[ "$(cat output.txt)" = $'previous contents\r' ] || fail "the output file changed: $(cat -A output.txt)"
[ ! -s stderr.txt ] || fail "standard error in a file got: $(cat -A stderr.txt)"

# On a terminal the line shows after a second and is erased at the end.
command -v script >/dev/null || { echo "script(1) is missing (bsdutils)"; exit 1; }
export RUN="${runner[*]} $program"
script -qec 'sh -c "$RUN & pid=\$!; sleep 2.5; kill -INT \$pid; wait \$pid; echo status \$?"' \
  /dev/null >terminal.txt </dev/null
grep -q 'termite_count: 0% ' terminal.txt || fail "no progress line on the terminal: $(cat -A terminal.txt)"
grep -q $'\r\e\\[Kstatus 255' terminal.txt ||
  fail "the line was not erased before the end with 255: $(tail -c 200 terminal.txt | cat -A)"
exit "$failed"
