#!/usr/bin/env bash
# memory.sh [BIN_DIR]: the peak resident set size of every strict program on
# its bundled example and on a 1 GB input, the example behind 1 GB of
# blanks that the program reads through before it comes to the data. Both
# runs must write the example's expected output; the figures (kB, from
# /usr/bin/time -f %M) are printed per program with their difference, and
# the script fails when a program's output is wrong or its peak with the
# large input is more than 2 MB above the peak with the example.
#
# BIN_DIR defaults to build/bin of this tree. SIZE_MB sets the size of the
# large input (default 1024); CPU the processor to run on (default 10).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd) || exit 1
size_mb=${SIZE_MB:-1024}
cpu=${CPU:-10}
limit_kb=2048
[ -x /usr/bin/time ] || { echo "memory.sh needs /usr/bin/time (Debian package time)" >&2; exit 1; }
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$cpu"); fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The blanks are made once; each program's large input is a copy of them
# with its example behind.
head -c "$((size_mb << 20))" /dev/zero | tr '\0' ' ' > "$work/blanks"

# peak PROGRAM INPUT: runs PROGRAM in a fresh directory on INPUT and prints
# its peak resident set size in kB; fails when the output is not the
# example's expected one.
peak() {
  local program=$1 input=$2 run="$work/run"
  rm -rf "$run" && mkdir "$run"
  if [ "$input" = large ]; then
    cat "$work/blanks" "$root/examples/$program/input.txt" > "$run/input.txt"
  else
    cp "$root/examples/$program/input.txt" "$run/input.txt"
  fi
  ( cd "$run" && "${pin[@]}" /usr/bin/time -f %M -o "$work/rss" "$bin/$program" \
      < /dev/null > /dev/null 2> /dev/null )
  local status=$?
  if [ $status -ne 0 ] || ! cmp -s "$run/output.txt" "$root/examples/$program/expected-output.txt"; then
    echo "$program: wrong result on the $input input (status $status)" >&2
    return 1
  fi
  tail -n 1 "$work/rss"
}

status=0
printf "%-14s %14s %14s %10s\n" program "example kB" "${size_mb} MB kB" "diff kB"
# The strict programs, as the build lists them (programs.txt beside bin/).
programs=$(awk '$2 == "files" { print $1 }' "$bin/../programs.txt") &&
  [ -n "$programs" ] || { echo "no programs.txt beside $bin" >&2; exit 1; }
for program in $programs; do
  [ -x "$bin/$program" ] || { echo "$program: not built in $bin" >&2; status=1; continue; }
  small=$(peak "$program" example) || { status=1; continue; }
  large=$(peak "$program" large) || { status=1; continue; }
  diff=$((large - small))
  verdict=""
  if [ "$diff" -gt "$limit_kb" ]; then verdict="  more than 2 MB above"; status=1; fi
  printf "%-14s %14d %14d %10d%s\n" "$program" "$small" "$large" "$diff" "$verdict"
done
exit $status
