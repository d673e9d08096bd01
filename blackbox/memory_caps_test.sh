#!/usr/bin/env bash
# memory_caps_test.sh BIN_DIR EXAMPLES_DIR PROGRAM...: every address-space
# limit that lets the loader start a strict program ends it in one of three
# ways, each leaving output.txt as it was until the result is written: the
# loader stops it (status 127, its message on standard error and nothing on
# standard output), it stops with 203 and its report, or it gives its
# example's result. No limit ends it by a signal, as a stack that cannot
# grow would. For each program the limits from 512 KiB above the smallest
# one that gives the result down to the loader's band are tried in 4 KiB
# steps, each run on the program's bundled example.
set -u
bin=$(cd "$1" && pwd) examples=$(cd "$2" && pwd)
shift 2
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
step=4                # KiB
above=512             # KiB tried above the smallest limit that gives the result
loaderRuns=8          # loader stops in a row that end the walk down

# run PROGRAM KIB: one run of the example under an address-space limit of
# KIB KiB; sets outcome to ok, 203, loader, or what went wrong.
run() {
  local program=$1 kib=$2 rc
  rm -rf "$work/run"
  mkdir "$work/run"
  cp "$examples/$program/input.txt" "$work/run/"
  printf 'previous\r\n' > "$work/run/output.txt"
  { (cd "$work/run" && exec prlimit --as=$((kib * 1024)) "$bin/$program" > "$work/out" 2> "$work/err"); } 2> /dev/null
  rc=$?
  local unchanged=false
  [ "$(cat "$work/run/output.txt")" = "previous"$'\r' ] && unchanged=true
  if [ $rc -eq 0 ] && cmp -s "$work/run/output.txt" "$examples/$program/expected-output.txt"; then
    outcome=ok
  elif [ $rc -eq 203 ] && $unchanged &&
       grep -q '^Runtime error 203 at [0-9A-F]\{4\}:[0-9A-F]\{4\}\.'$'\r''$' "$work/out"; then
    outcome=203
  elif [ $rc -eq 127 ] && $unchanged && [ ! -s "$work/out" ] && [ -s "$work/err" ]; then
    outcome=loader
  elif [ $rc -gt 128 ]; then
    outcome="signal $((rc - 128))"
  else
    outcome="status $rc: $(cat "$work/out" "$work/err" | head -c 200 | tr -d '\r')"
  fi
}

for program in "$@"; do
  # The smallest limit that gives the result, by halving between a limit
  # that the loader cannot work in and one that is plenty.
  low=64 high=$((64 * 1024))
  run "$program" $high
  [ "$outcome" = ok ] || { echo "$program: no result under $high KiB ($outcome)"; status=1; continue; }
  while [ $((high - low)) -gt $step ]; do
    mid=$(((low + high) / 2))
    run "$program" $mid
    if [ "$outcome" = ok ]; then high=$mid; else low=$mid; fi
  done
  kib=$((high + above)) stops=0 seen=""
  while [ $stops -lt $loaderRuns ] && [ $kib -gt 0 ]; do
    run "$program" $kib
    case "$outcome" in
      loader) stops=$((stops + 1)) ;;
      ok | 203) stops=0 ;;
      *) echo "$program under $kib KiB: $outcome"; status=1; stops=0 ;;
    esac
    case " $seen " in *" $outcome "*) ;; *) seen="$seen $outcome" ;; esac
    kib=$((kib - step))
  done
  [ $stops -eq $loaderRuns ] || { echo "$program: the loader never stopped it"; status=1; }
  echo "$program: result from $high KiB; seen:$seen"
done
exit $status
