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
# Termiit.out the example's expected one. wine's tools run behind RUNNER
# (cmake/wine_exe with the tests' prefix, whose wineserver is kept alive
# for the run), in the one wine environment of every test. Exit status 77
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

# end_run: ends what is left of a run: the processes of every window
# that was not there before it, and its starter.
end_run() {
  local w pid
  for w in $(xdotool search --name . 2>/dev/null | grep -vxF -f "$work/windows"); do
    pid=$(xdotool getwindowpid "$w" 2>/dev/null) && kill "$pid" 2>/dev/null
  done
  kill "$starter" 2>/dev/null
  wait "$starter" 2>/dev/null
}

passed=0
for run in $(seq 1 "$runs"); do
  dir=$work/run$run
  mkdir -p "$dir" && cp "$viewer" "$example/Termiit.in" "$dir/" || exit 1
  folder=$($RUNNER winepath -w "$dir") || exit 1
  # The windows there already (of a run that did not end), which are not
  # this run's.
  { echo none; xdotool search --name . 2>/dev/null; } >"$work/windows"
  # From another folder, as Explorer's own: start waits (/wait) so that
  # the program's status comes back.
  (cd "$work" && timeout 120 $RUNNER wine start /wait /d "$folder" "$folder\\termite_view.exe" \
    </dev/null >"$dir/.start" 2>&1; echo $? >"$dir/.status") &
  starter=$!
  window=""
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name '^termite_view$' 2>/dev/null |
      grep -vxF -f "$work/windows" | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "run $run: no window of termite_view appeared in 60 seconds"
    end_run
    continue
  fi
  focused_before=$(xdotool getwindowfocus getwindowname 2>/dev/null)
  # The window has the foreground, as Windows gives it to the window of
  # the program just started: activated through the window manager, and
  # again whenever wine's console window, which may come up later, has
  # taken the focus, and every 4 seconds while the run goes on (wine may
  # miss an activation that comes while it is still setting the window
  # up); then a space, as a person types it.
  activations=0
  for key in $(seq 1 60); do
    [ -s "$dir/.status" ] && break
    if [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ] || [ $((key % 8)) -eq 0 ]; then
      xdotool windowactivate --sync "$window" >/dev/null 2>&1
      xdotool windowfocus --sync "$window" >/dev/null 2>&1
      activations=$((activations + 1))
    fi
    xdotool key space >/dev/null 2>&1
    sleep 0.5
  done
  if [ ! -s "$dir/.status" ]; then
    echo "run $run: still running after 30 seconds of keys; the focus on $(xdotool getwindowfocus getwindowname 2>/dev/null)"
    end_run
  fi
  wait "$starter"
  code=$(cat "$dir/.status" 2>/dev/null)
  if [ "$code" = 0 ] && cmp -s "$dir/Termiit.out" "$example/expected-Termiit.out"; then
    passed=$((passed + 1))
    echo "run $run: status 0, Termiit.out as expected (focus at the start: $focused_before; activated $activations times)"
  else
    echo "run $run: status ${code:-none}, Termiit.out $([ -f "$dir/Termiit.out" ] && echo differs || echo missing): $(cat "$dir/.start")"
  fi
done
echo "$passed of $runs runs gave the expected result"
[ "$passed" -eq "$runs" ]
