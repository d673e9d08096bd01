#!/usr/bin/env bash
# where_test.sh BIN_DIR: scripts/where turns the location of a real failure
# report into a line of this tree's sources that holds code, so it and the
# programs make locations by the same rule; and that line is the source
# place that the program's explanation on standard error names. Set RUNNER
# to start the programs behind another command (an emulator).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
check() { # check PROGRAM INPUT: one failing run and its location
  local report places explained
  printf "$2" > "$work/input.txt"
  report=$(cd "$work" && ${RUNNER:-} "$1" 2>/dev/null)
  report=${report%$'\r'}
  case "$report" in "Runtime error "*) ;; *) echo "no report from $(basename "$1"): '$report'"; status=1; return ;; esac
  places=$("$root/scripts/where" "$report")
  if ! printf '%s\n' "$places" | grep -qE '^[a-z_/]+\.(cc|h):[0-9]+: .*[A-Za-z]'; then
    echo "$report: scripts/where gave '$places'"
    status=1
  fi
  # A Windows program ends the line with CR LF.
  explained=$(cd "$work" && ${RUNNER:-} "$1" 2>&1 >/dev/null | tr -d '\r' |
    grep -oE ' at [a-z_/]+\.(cc|h):[0-9]+\)$')
  explained=${explained# at }
  explained=${explained%)}
  if ! printf '%s\n' "$places" | grep -q "^$explained: "; then
    echo "$report: the explanation names '$explained', scripts/where '$places'"
    status=1
  fi
}
check "$1/termite_count" '1 3 12\r\n2 2 E\r\n'

# The README's failure example is a real run: the report and the line that
# scripts/where prints for it are what the programs give today.
example=$(sed -n '/^## How a failure looks/,/^## /p' "$root/README.md")
shownReport=$(printf '%s\n' "$example" | grep -m1 '^Runtime error ')
shownPlace=$(printf '%s\n' "$example" | grep -m1 -A1 '^\$ scripts/where ' | tail -n 1)
printf '1 3 12\r\n2 2 E\r\n' > "$work/input.txt"
report=$(cd "$work" && ${RUNNER:-} "$1/termite_count" 2>/dev/null)
report=${report%$'\r'}
if [ "$report" != "$shownReport" ]; then
  echo "README shows '$shownReport', termite_count gives '$report'"
  status=1
elif [ "$("$root/scripts/where" "$report")" != "$shownPlace" ]; then
  echo "README shows '$shownPlace' for $report, scripts/where gives '$("$root/scripts/where" "$report")'"
  status=1
fi
# The explanation line that the README shows under the report is the one
# termite_count writes to standard error.
shownExplanation=$(printf '%s\n' "$example" | grep -m1 -A1 '^Runtime error ' | tail -n 1)
explanation=$(cd "$work" && ${RUNNER:-} "$1/termite_count" 2>&1 >/dev/null)
explanation=${explanation%$'\r'}
if [ "$explanation" != "$shownExplanation" ]; then
  echo "README shows '$shownExplanation', termite_count writes '$explanation'"
  status=1
fi

check "$1/call_cost" 'x\r\n'
check "$1/box_pack" '1 1 1\r\n1 1 1\r\n40000 1 1\r\n'
exit $status
