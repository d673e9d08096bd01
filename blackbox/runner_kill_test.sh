#!/usr/bin/env bash
# runner_kill_test.sh RUNNER: a program that the case runner started ends
# when the runner ends, however it ends; here the runner is killed with
# SIGKILL, as a time-out of ctest may do, while its program waits in the
# open of an input pipe that no one will write. Without that the program
# would wait there for ever.
set -u
runner=$1
case_name=faults.termite_count.interrupt_ignored  # waits 400 ms for its input
for attempt in 1 2 3 4 5; do
  "$runner" --gtest_filter="$case_name" >/dev/null 2>&1 &
  parent=$!
  program=
  # The program is the runner's child until the runner feeds its pipe.
  while [ -z "$program" ] && kill -0 "$parent" 2>/dev/null; do
    program=$(pgrep -P "$parent" | head -n 1)
    [ -n "$program" ] || sleep 0.01
  done
  if [ -z "$program" ]; then
    wait "$parent"
    continue  # the case was over before its program was seen: again
  fi
  kill -KILL "$parent"
  wait "$parent" 2>/dev/null
  # Gone, or a zombie that no one has reaped yet, within 10 s.
  for _ in $(seq 100); do
    state=$(awk '{print $3}' "/proc/$program/stat" 2>/dev/null)
    if [ -z "$state" ] || [ "$state" = Z ]; then
      echo "the program ($program) ended with its runner"
      exit 0
    fi
    sleep 0.1
  done
  echo "the program ($program) outlived its runner"
  kill -KILL "$program" 2>/dev/null
  exit 1
done
echo "never saw the program of $case_name running"
exit 1
