#!/usr/bin/env bash
# faults_test.sh BIN_DIR HOLD_FILE PROGRAM...: the faults of Windows' own
# that the case tables cannot make, on every strict program of a Windows
# build: the input, then the output, held open by another program without
# sharing (the system's sharing violation, 32). Each checks the exit
# status, the report, the explanation line (its file and operation, and
# its CR LF) and
# that the output file is left as it was. RUNNER starts a program (the
# emulator). A read-only file and a missing folder on the way are rows of
# WindowsFiles.FailureNumbersOfRealFiles (common/os_error_windows_test.cc);
# a full disk is the fault row output_medium_full.
set -u
bin=$1 hold=$2
shift 2
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_held PROGRAM FILE NUMBER OPERATION: PROGRAM runs while another holds
# FILE; it ends with NUMBER and says "FILE: cannot OPERATION".
run_held() {
  local program=$1 file=$2 number=$3 op=$4 dir=$work/$1.$2 got code
  mkdir -p "$dir"
  printf '\r\n' >"$dir/input.txt"
  printf 'previous contents\r\n' >"$dir/output.txt"
  (cd "$dir" && exec ${RUNNER:-} "$hold" "$file" release >"$dir/.held" 2>/dev/null) &
  local holder=$! tries=0
  while ! grep -q held "$dir/.held" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || { echo "$program: $file: the holder never held it"; status=1; return; }
    sleep 0.05
  done
  got=$(cd "$dir" && ${RUNNER:-} "$bin/$program" 2>"$dir/.errors" </dev/null); code=$?
  touch "$dir/release"
  wait "$holder"
  local report
  report=$(printf 'Runtime error %03d at ' "$number")
  [ "$code" -eq "$number" ] || { echo "$program, $file held: exit status $code, not $number"; status=1; }
  case "$got" in "$report"*) ;; *) echo "$program, $file held: printed '$got'"; status=1 ;; esac
  # One line, ended by CR LF as Windows' text lines are.
  grep -q "^$program: $file: cannot $op: .* (failure $number)"$'\r'"\$" "$dir/.errors" ||
    { echo "$program, $file held: explained '$(cat "$dir/.errors")'"; status=1; }
  [ "$(cat "$dir/output.txt")" = $'previous contents\r' ] ||
    { echo "$program, $file held: output.txt changed"; status=1; }
}

for program in "$@"; do
  run_held "$program" input.txt 32 open
  run_held "$program" output.txt 32 create
done
exit "$status"
