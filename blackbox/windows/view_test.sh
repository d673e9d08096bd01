#!/usr/bin/env bash
# view_test.sh EXE EXAMPLE_DIR: termite_view.exe of a Windows build under
# wine in a window on a private Xvfb server, started as a double-click in
# Explorer starts it: from another folder, with the folder that holds the
# .exe (copied there alone, no DLL beside it) and Termiit.in as its working
# directory. The bundled example runs to its step limit and a space ends
# the final wait: status 0 and the expected Termiit.out. RUNNER starts
# wine (the emulator).
set -u
exe=$1 example=$2
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$work/display")
status=0

# double_click NAME INPUT KEY: runs the viewer on INPUT in folder NAME as a
# double-click does, pressing KEY in its window once a second until it
# ends; leaves its exit status in $code.
double_click() {
  local folder=$work/$1 input=$2 key=$3 windows window
  mkdir -p "$folder" "$work/elsewhere"
  cp "$exe" "$folder/termite_view.exe"
  cp "$input" "$folder/Termiit.in"
  windows=$(echo "Z:$folder" | tr / '\\')
  (cd "$work/elsewhere" && exec ${RUNNER:-} start /wait /d "$windows" "$windows\\termite_view.exe" \
    >/dev/null 2>&1 </dev/null) &
  local viewer=$! tries=0
  while kill -0 "$viewer" 2>/dev/null && [ "$tries" -lt 120 ]; do
    window=$(xdotool search --name '^termite_view$' 2>/dev/null | head -n 1)
    # Wine gives the window the keyboard once it is clicked (there is no
    # window manager to give it).
    [ -z "$window" ] ||
      xdotool mousemove --window "$window" 320 240 click 1 key "$key" >/dev/null 2>&1
    tries=$((tries + 1))
    sleep 1
  done
  kill -0 "$viewer" 2>/dev/null && { kill -9 -- "$viewer"; echo "$1: did not end"; status=1; }
  wait "$viewer"
  code=$?
}

double_click example "$example/Termiit.in" space
[ "$code" -eq 0 ] || { echo "example: exit status $code"; status=1; }
cmp -s "$example/expected-Termiit.out" "$work/example/Termiit.out" ||
  { echo "example: Termiit.out is not the expected one"; status=1; }

exit "$status"
