#!/usr/bin/env bash
# Drives the real quorvantis program on an X display: it starts with a script
# of two PLOT commands (restored from its configuration file), Run is pressed,
# and the plot window must open; then a CPLOT program is typed and run, and
# the same window must show it. Screenshots of both stay in the build folder:
# app_plot_curves.png and app_plot_contour.png.
#
#   plot_end_to_end.sh <quorvantis> <screengrab> <build folder>
# Run it from ctest, which starts it under xvfb-run; without a display it
# fails instead of passing.
set -euo pipefail
source "$(dirname "$0")/x_session.sh" "$@"

# The program restores the last script.
printf 'ANGLE_MODE 0\r\nNUM_SUBDIV 4 5\r\nLOG_AXES 0 0\r\nBK_FILE_PATH %s\r\nPROGRAM\r\nPLOT(X, SIN(X), 0, 2*PI, 200)\r\nPLOT(X, COS(X)/2, 0, 2*PI, 200)\r\n' \
  "$work/back.png" >"$work/curves.QVX"
start_with_script "$work/curves.QVX"   # X Y WIDTH HEIGHT: the main window

# A point of the main form in form units (see end_to_end.sh).
at() {
  local u=$1 v=$2 menu=22
  echo $((X + 8 + (u - 10) * (WIDTH - 16) / 980)) $((Y + menu + 8 + (v - 10) * (HEIGHT - menu - 16) / 686))
}
# The plot windows on the screen.
plot_windows() { xdotool search --onlyvisible --name "^Quorvantis Plot$" 2>/dev/null || true; }

# The script names a background picture for the plot: a picture of the
# screen as it is now, loaded when the plot window first paints.
"$grab" "$work/back.png"

# Run; the main window's timer opens the plot window when the run has ended.
xdotool mousemove $(at 140 24) click 1
plot=
for _ in $(seq 1 40); do
  sleep 0.25
  plot=$(plot_windows | head -1)
  [ -n "$plot" ] && break
done
[ -n "$plot" ] || fail "the plot window did not appear after a PLOT run"
sleep 1
"$grab" "$build/app_plot_curves.png"

# A contour map in the same window: replace the program and run it (there is
# no window manager: the main window is raised by hand, and the plot window
# after the run).
xdotool windowraise "$main"
sleep 0.3
xdotool mousemove $(at 300 200) click 1
sleep 0.2
xdotool key ctrl+a Delete
xdotool type --delay 10 'CPLOT(X, -2, 2, 41, Y, -2, 2, 41, X^2 - Y^2 + X*Y, -3, 3, 13)'
sleep 0.3
xdotool mousemove $(at 140 24) click 1
sleep 2.5
[ "$(plot_windows | wc -l)" -eq 1 ] || fail "a second run did not reuse the one plot window"
xdotool windowraise "$plot"
sleep 0.5
"$grab" "$build/app_plot_contour.png"
cmp -s "$build/app_plot_curves.png" "$build/app_plot_contour.png" &&
  fail "the plot window did not change after the CPLOT run"

kill -0 "$pid" || fail "the program ended on its own"
echo "plot end-to-end run passed; screenshots: $build/app_plot_curves.png $build/app_plot_contour.png"
