#!/usr/bin/env bash
# ctrl_events_test.sh TERMITE_COUNT HELPER c|break: Ctrl-C (the rows c and
# ignored-c) or Ctrl-Break (the row break) sent the
# Windows way (HELPER, console_event.exe: GenerateConsoleCtrlEvent on a
# console that the program shares) to termite_count in a run of some
# seconds (100 termites, 60 million steps). A Ctrl-C ends it at once with
# 255, nothing on standard output or error and the output file as it was;
# a Ctrl-C that the parent ignored (SetConsoleCtrlHandler(NULL, TRUE),
# which the program inherits) is never delivered: the run goes on to the
# result it gives without any event; a Ctrl-Break to the program's own
# process group ends it as a Ctrl-C does. RUNNER starts HELPER (the
# emulator). When the system cannot send an event at all, that row says
# why and counts as skipped; the test then ends with 77 if nothing failed
# (wine 8.0's server sends only Ctrl-C: its console answers a Ctrl-Break
# with "not implemented", which GenerateConsoleCtrlEvent gives as error 6).
set -u
program=$1 helper=$2 which=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  printf '100 250 60000000\r\n'
  for i in $(seq 1 100); do printf '%d %d %s\r\n' $((i * 2)) $((250 - i * 2)) N; done
} >"$work/input.txt"
status=0 skipped=0

# run DIR [EVENT]: termite_count in DIR (a copy of the input, an old
# output file), under HELPER sending EVENT after 300 ms, or alone; its
# standard output in DIR/.out, standard error in DIR/.err, its status in
# $code.
run() {
  local dir=$1 event=${2:-}
  mkdir -p "$dir" && cp "$work/input.txt" "$dir/input.txt" && printf 'old\r\n' >"$dir/output.txt"
  if [ -n "$event" ]; then
    (cd "$dir" && ${RUNNER:-} "$helper" "$event" 300 "$program" </dev/null >.out 2>.err); code=$?
  else
    (cd "$dir" && ${RUNNER:-} "$program" </dev/null >.out 2>.err); code=$?
  fi
}

run "$work/alone"
[ "$code" -eq 0 ] || { echo "without an event: exit status $code"; exit 1; }
result=$(cat "$work/alone/output.txt")
echo "without an event: 0, output $(tr -d '\r' <<<"$result")"

# Each row: the event, the status it must end with, and whether the
# output file must hold the run's result (done) or be as it was (old).
while read -r event want output; do
  [ "${event%-c}" = "$which" ] || [ "$event" = "$which" ] || continue
  dir=$work/$event
  run "$dir" "$event"
  said=$(tr -d '\r' <"$dir/.out")
  if [ "$code" -eq 3 ]; then
    echo "$event: skipped: the system cannot send it ($said)"
    skipped=$((skipped + 1))
    continue
  fi
  if [ "$code" -ne 0 ] || [ "$said" != "sent"$'\n'"exit $want" ]; then
    echo "$event: FAIL: the helper ended with $code and said '$said', not 'sent' and 'exit $want'"
    status=1
    continue
  fi
  case $output in
    done) [ "$(cat "$dir/output.txt")" = "$result" ] || { echo "$event: FAIL: the output is not the run's result"; status=1; } ;;
    old) [ "$(cat "$dir/output.txt")" = $'old\r' ] || { echo "$event: FAIL: the output file was changed"; status=1; } ;;
  esac
  [ -s "$dir/.err" ] && { echo "$event: FAIL: wrote to standard error: $(cat "$dir/.err")"; status=1; }
  echo "$event: exit $want, output $output"
done <<'ROWS'
c 255 old
ignored-c 0 done
break 255 old
ROWS
[ "$status" -eq 0 ] && [ "$skipped" -gt 0 ] && exit 77
exit "$status"
