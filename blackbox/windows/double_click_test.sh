#!/usr/bin/env bash
# double_click_test.sh TERMITE_VIEW EXAMPLE_DIR RUNS: termite_view.exe
# started as Explorer starts it on a double-click, RUNS times, each in a
# folder of its own that holds the .exe and the example's Termiit.in: by
# "start", which the shell's ShellExecute amounts to, from another folder,
# with the program's folder as its working folder and a console window of
# its own, on a private Xvfb server with a window manager (openbox). Then
# its window is activated, as Windows' foreground rules do for the first
# window of a program that the user has just started from Explorer (wine's
# "start" leaves the focus to the console window instead), and keys are
# typed as a person would (XTEST, to the focused window): a space every
# half second until the run ends. Every run must end with status 0 and
# Termiit.out the example's expected one. The wine prefix and its
# wineserver are those of the environment (WINEPREFIX). Exit status 77
# (skipped) without Xvfb, openbox or xdotool.
set -u
viewer=$1 example=$2 runs=$3
for tool in Xvfb openbox xdotool wine winepath; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
work=$(mktemp -d)
xvfb="" wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A display number far from those that a desktop or another test takes
# first (Xvfb's -displayfd would give the lowest free one), free by its
# lock file; written to a file by Xvfb once it is up.
number=$((200 + $$ % 500))
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
Xvfb ":$number" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start on :$number"; exit 1; }
export DISPLAY=:$number
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do xdotool search --name . >/dev/null 2>&1 && break; sleep 0.1; done

passed=0
for run in $(seq 1 "$runs"); do
  dir=$work/run$run
  mkdir -p "$dir" && cp "$viewer" "$example/Termiit.in" "$dir/" || exit 1
  folder=$(winepath -w "$dir") || exit 1
  # From another folder, as Explorer's own: start waits (/wait) so that
  # the program's status comes back.
  (cd "$work" && timeout 60 wine start /wait /d "$folder" "$folder\\termite_view.exe" \
    </dev/null >"$dir/.start" 2>&1; echo $? >"$dir/.status") &
  starter=$!
  window=""
  for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name '^termite_view$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "run $run: no window of termite_view appeared"
    kill "$starter" 2>/dev/null
    wait "$starter" 2>/dev/null
    continue
  fi
  focused_before=$(xdotool getwindowfocus getwindowname 2>/dev/null)
  # The window takes the focus once the window manager has mapped it;
  # until then an activation may come too early, and is made again.
  focused=no
  for _ in $(seq 1 50); do
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && { focused=yes; break; }
    sleep 0.1
  done
  [ "$focused" = yes ] || echo "run $run: the window never took the focus"
  for _ in $(seq 1 60); do
    [ -s "$dir/.status" ] && break
    xdotool key space >/dev/null 2>&1
    sleep 0.5
  done
  [ -s "$dir/.status" ] || {
    echo "run $run: still running after 30 seconds of keys; the focus on $(xdotool getwindowfocus getwindowname 2>/dev/null)"
    kill "$starter" 2>/dev/null
  }
  wait "$starter"
  code=$(cat "$dir/.status" 2>/dev/null)
  if [ "$code" = 0 ] && cmp -s "$dir/Termiit.out" "$example/expected-Termiit.out"; then
    passed=$((passed + 1))
    echo "run $run: status 0, Termiit.out as expected (focus at the start: $focused_before)"
  else
    echo "run $run: status ${code:-none}, Termiit.out $([ -f "$dir/Termiit.out" ] && echo differs || echo missing): $(cat "$dir/.start")"
  fi
done
echo "$passed of $runs runs gave the expected result"
[ "$passed" -eq "$runs" ]
