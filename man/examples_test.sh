#!/usr/bin/env bash
# examples_test.sh BIN_DIR PAGE...: every failure example of a manual
# page is a real run. An example is a block of the page that writes an input
# with printf and then runs the program with no arguments; what the block
# shows after that command is what the run prints: standard output (its CR
# LF line ends shown as lines) followed by standard error. A page of
# section 1 shows its own program; a page of section 7 (the rules the
# programs share) may show any program of BIN_DIR. A block that a page
# shows only when rendered for Windows is no such block. Set RUNNER to
# start the programs behind another command (an emulator).
set -u
bin=$(cd "$1" && pwd) || exit 1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# Turns the page's escapes in an example back into the text they stand for.
unescape() { sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\e/\\/g'; }
for page in "$@"; do
  name=$(basename "$page")
  section=${name##*.}
  name=${name%.*}
  # The blocks between .EX and .EE, each ended by a line "@@end".
  blocks=$(awk '/^\.EX/ { on = 1; next } /^\.EE/ { if (on) print "@@end"; on = 0 } on' "$page" | unescape)
  checked=0
  block=""
  while IFS= read -r line; do
    if [ "$line" != "@@end" ]; then
      block+="$line"$'\n'
      continue
    fi
    # A block: "$ printf '...' > FILE", "$ NAME", then what the run prints.
    first=$(printf '%s' "$block" | sed -n 1p)
    second=$(printf '%s' "$block" | sed -n 2p)
    expected=$(printf '%s' "$block" | sed -n '3,$p')
    block=""
    case "$first" in "\$ printf '"*"' > "*) ;; *) continue ;; esac
    program=$name
    if [ "$section" = 7 ]; then
      program=${second#\$ }
      # Built as NAME, NAME.exe (Windows) or NAME.js (WebAssembly).
      [ -e "$bin/$program" ] || [ -e "$bin/$program.exe" ] || [ -e "$bin/$program.js" ] ||
        continue
    fi
    [ "$second" = "\$ $program" ] || continue
    text=${first#\$ printf \'}
    file=${text##*\' > }
    text=${text%\' > *}
    rm -rf "$work/run" && mkdir "$work/run"
    # shellcheck disable=SC2059
    printf "$text" > "$work/run/$file"
    (cd "$work/run" && ${RUNNER:-} "$bin/$program" > ../out 2> ../err < /dev/null)
    # A Windows program ends its lines on standard error with CR LF, as
    # Windows' text lines end, and gives Windows' own way to save a file
    # without its byte-order mark and to convert its line ends, where the
    # page's Linux text gives Linux's.
    if [ -e "$bin/$program.exe" ]; then
      if LC_ALL=C grep -q $'[^\r]$' "$work/err" || LC_ALL=C grep -qx '' "$work/err"; then
        printf '%s: the example for %s: a line on standard error does not end with CR LF\n' \
          "$page" "$text"
        status=1
      fi
      got=$(tr -d '\r' < "$work/out"; tr -d '\r' < "$work/err")
      got=$(sed -e 's/\(; save it without one: \).*/\1/' -e 's/\(; convert it with: \).*/\1/' <<<"$got")
      expected=$(sed -e 's/\(; save it without one: \).*/\1/' -e 's/\(; convert it with: \).*/\1/' <<<"$expected")
    else
      got=$(tr -d '\r' < "$work/out"; cat "$work/err")
    fi
    if [ "$got" != "$expected" ]; then
      printf '%s: the example for %s shows\n%s\nbut the run prints\n%s\n' "$page" "$text" \
        "$expected" "$got"
      status=1
    fi
    checked=$((checked + 1))
  done <<< "$blocks"
  if [ "$checked" -eq 0 ]; then
    echo "$page: no failure example (printf an input, then run a program)"
    status=1
  fi
done
exit $status
