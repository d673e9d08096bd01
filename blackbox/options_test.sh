#!/usr/bin/env bash
# options_test.sh BINARY PACKAGE VERSION EXAMPLE_DIR: the program answers
# --help, -h and --version (a Windows program /? too) on standard output
# with status 0, wherever they stand among other arguments, and leaves its directory exactly as it was
# (the example's input and an older output file stay, nothing is created);
# with any other arguments it runs on the example as without them. Set
# RUNNER to start the program behind another command (an emulator).
set -u
binary=$1 package=$2 release=$3 example=$4
name=$(basename "$binary" .exe)  # a Windows build's program answers as NAME
work=$(mktemp -d)
trap 'rm -rf "$work" "$work.err" "$work.code" "$work.out"' EXIT
for f in "$example"/*; do
  base=$(basename "$f")
  case "$base" in
    expected-*) printf 'old\r\n' > "$work/${base#expected-}" ;;
    *) cp "$f" "$work/" ;;
  esac
done
touch -d '2001-01-01 00:00' "$work"/* "$work"
snapshot() { (cd "$work" && ls -lA --time-style=full-iso . && md5sum ./*); }
before=$(snapshot)
status=0
fail() { echo "$name $*"; status=1; }

answer() { # answer EXPECTED-START ARG...: one answer of the program, in $out
  local expected=$1 code
  shift
  # The "." keeps the last line end, which $(...) would take away.
  out=$(cd "$work" && ${RUNNER:-} "$binary" "$@" < /dev/null 2> "$work.err"; code=$?; echo .
    exit $code); code=$?
  out=${out%.}
  [ "$code" -eq 0 ] || fail "$*: exit status $code"
  # Every line ends as the system ends a text's lines: CR LF on Windows,
  # LF on Linux. Then compared without its line ends.
  case "$binary" in
    *.exe) LC_ALL=C grep -qv $'\r$' <<<"${out%$'\n'}" && fail "$*: a line does not end with CR LF"
      out=${out//$'\r'/} ;;
    *) case "$out" in *$'\r'*) fail "$*: a line ends with CR" ;; esac ;;
  esac
  case "$out" in *$'\n') ;; *) fail "$*: the last line has no line end" ;; esac
  out=${out%$'\n'}
  case "$out" in "$expected"*) ;; *) fail "$*: printed '${out%%$'\n'*}...', not '$expected...'" ;; esac
  [ -s "$work.err" ] && fail "$*: wrote to standard error: $(cat "$work.err")"
  [ "$(snapshot)" = "$before" ] || fail "$*: changed its directory"
}

answer "Usage: $name " --help
help=$out
# Linux names the page for man; Windows the manual's file beside the .exe.
case "$binary" in *.exe) manual="$name.txt, in the folder of $name.exe" ;; *) manual="man $name" ;; esac
case "$help" in *"$manual"*) ;; *) fail "--help: does not say where the manual page is" ;; esac
case "$help" in *"CR LF"*) ;; *) fail "--help: says nothing of CR LF" ;; esac
answer "Usage: $name " -h
[ "$out" = "$help" ] || fail "-h: not the --help text"
answer "Usage: $name " extra --help -x
[ "$out" = "$help" ] || fail "extra --help -x: not the --help text"
# /? is Windows' own help option; on Linux it is an ordinary argument (the
# strict programs' run below ignores it).
case "$binary" in *.exe)
  answer "Usage: $name " /?
  [ "$out" = "$help" ] || fail "/?: not the --help text"
  answer "Usage: $name " input.txt /? --version
  [ "$out" = "$help" ] || fail "input.txt /? --version: not the --help text" ;;
esac
answer "$name " --version
[ "$out" = "$name ($package) $release" ] || fail "--version: printed '$out'"
answer "$name " input.txt --version --help
[ "$out" = "$name ($package) $release" ] || fail "--version first: printed '$out'"

# A standard output that cannot take the answer (a pipe whose reader has
# gone, a full medium) changes neither the status nor the directory, and no
# signal ends the program; standard error gets one line that says why.
# The reason is the system's text: Linux's as given, or with
# SYSTEM_REASONS=own (a Windows program) any text at all.
said() { # said WHAT REASON: the line on standard error after a failed answer
  local line reason=$2
  line="$(cat "$work.err")"
  if [ "${SYSTEM_REASONS:-linux}" = own ]; then
    reason=${line#"$name: cannot write to standard output: "}
    [ -n "$reason" ] && [ "$reason" != "$line" ] || reason="(none)"
  fi
  [ "$line" = "$name: cannot write to standard output: $reason" ] \
    || fail "$1: said '$line' on standard error"
}
{ sleep 0.2; (cd "$work" && exec ${RUNNER:-} "$binary" --help < /dev/null 2> "$work.err"); echo $? > "$work.code"; } | true
[ "$(cat "$work.code")" = 0 ] || fail "--help into a broken pipe: exit status $(cat "$work.code")"
said "--help into a broken pipe" "Broken pipe"
(cd "$work" && exec ${RUNNER:-} "$binary" --version < /dev/null > /dev/full 2> "$work.err"); code=$?
[ "$code" -eq 0 ] || fail "--version into /dev/full: exit status $code"
said "--version into /dev/full" "No space left on device"
[ "$(snapshot)" = "$before" ] || fail "a failed answer changed its directory"

# termite_view's own option: a bad pace is a usage error, status 2 and one
# line on standard error, with the directory exactly as it was (no file
# read into a message, created or touched); --help beside it is answered.
if [ "$name" = termite_view ]; then
  # The line ends as the system's message lines do: CR LF on Windows.
  eol=""
  case "$binary" in *.exe) eol=$'\r' ;; esac
  for args in --steps-per-second=0 --steps-per-second= "--steps-per-second=9 --steps-per-second=9"; do
    # shellcheck disable=SC2086
    (cd "$work" && ${RUNNER:-} "$binary" $args < /dev/null > "$work.out" 2> "$work.err"); code=$?
    [ "$code" -eq 2 ] || fail "$args: exit status $code, not 2"
    [ -s "$work.out" ] && fail "$args: wrote to standard output"
    [ "$(wc -l < "$work.err")" -eq 1 ] && grep -q -- "--steps-per-second.*from 1 to 1000000000$eol\$" "$work.err" ||
      fail "$args: said '$(cat "$work.err")'"
    [ "$(snapshot)" = "$before" ] || fail "$args: changed its directory"
  done
  rm -f "$work.out"
  answer "Usage: $name " --steps-per-second=0 --help
  [ "$out" = "$help" ] || fail "--steps-per-second=0 --help: not the --help text"
  case "$help" in *"--steps-per-second=N"*) ;; *) fail "--help: does not name --steps-per-second=N" ;; esac
fi

# Other arguments change nothing: the strict programs still compute their
# example's result (termite_view would open a window).
if [ "$name" != termite_view ]; then
  ignored=(--verbose output.txt)
  case "$binary" in *.exe) ;; *) ignored+=("/?") ;; esac
  (cd "$work" && ${RUNNER:-} "$binary" "${ignored[@]}" -- --help < /dev/null > /dev/null 2>&1) \
    || fail "with ignored arguments: exit status $?"
  for e in "$example"/expected-*; do
    cmp -s "$e" "$work/$(basename "${e#"$example"/expected-}")" \
      || fail "with ignored arguments: $(basename "$e") not matched"
  done
fi
exit $status
