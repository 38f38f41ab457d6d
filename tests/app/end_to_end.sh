#!/usr/bin/env bash
# Drives the real quorvantis program on an X display as a user would: types a
# program into the editor, presses Run, reads the output pane through the
# clipboard, and keeps a screenshot (app_end_to_end.png in the build folder).
#
#   end_to_end.sh <quorvantis> <screengrab> <build folder>
# Run it from ctest, which starts it under xvfb-run; without a display it
# fails instead of passing.
set -euo pipefail
source "$(dirname "$0")/x_session.sh" "$@"

# The program looks for its form beside itself.
cp "$program" "$build/Quorvantis.DFE" "$work/"
[ -f "$build/quor.pdf" ] && cp "$build/quor.pdf" "$work/"
"$work/quorvantis" >"$log" 2>&1 &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name "Quorvantis Version: 3.141592654 - October 28, 2024" | head -1)
[ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"   # X Y WIDTH HEIGHT

# A point of the form in form units (the form spans about 10..990 by
# 10..696 units inside a margin of 8 pixels, below a menu bar of about 22).
at() {
  local u=$1 v=$2 menu=22
  echo $((X + 8 + (u - 10) * (WIDTH - 16) / 980)) $((Y + menu + 8 + (v - 10) * (HEIGHT - menu - 16) / 686))
}

# Type the program into the editor. Shift+Return and Shift+Enter on the
# keypad end a line as Return does: the comment ends before X = 5.
xdotool mousemove $(at 300 200) click 1
sleep 0.2
xdotool type --delay 15 'X = 1 // volts at bus A'
xdotool key shift+Return
xdotool type --delay 15 'X = 5'
xdotool key shift+KP_Enter
xdotool type --delay 15 'WRITE(X)'
xdotool key Return
for line in 'A = 6' 'B = A*7' 'WRITE(A, B)'; do
  xdotool type --delay 15 "$line"
  xdotool key Return
done
sleep 0.3
# Two Undos take the last typing back (the last line break and the WRITE
# line) and Ctrl+Y, the Redo key of Windows editors, brings it back: the
# run must see the whole program.
xdotool key ctrl+z ctrl+z
sleep 0.2
xdotool key ctrl+y ctrl+y
sleep 0.3
# Run (the button's left half, so that the press is clearly on it).
xdotool mousemove $(at 140 24) click 1

# Read the output pane until the result shows (at most 10 s).
output=
for _ in $(seq 1 40); do
  sleep 0.25
  xdotool mousemove $(at 500 580) click 1
  xdotool key ctrl+a ctrl+c
  output=$(xclip -o -selection clipboard 2>/dev/null || true)
  case "$output" in *"B = 42"*) break ;; esac
done
"$grab" "$build/app_end_to_end.png"
echo "output pane: $output"
case "$output" in
  *"A = 6, B = 42"*) ;;
  *) fail "the output pane does not show the result" ;;
esac
case "$output" in
  *"X = 5"*) ;;
  *) fail "the output pane does not show X = 5: Shift+Return did not end the comment's line" ;;
esac
kill -0 "$pid" || { echo "the program ended on its own" >&2; exit 1; }
echo "end-to-end run passed; screenshot: $build/app_end_to_end.png"
