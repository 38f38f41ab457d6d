#!/usr/bin/env bash
# Puts a form window into the notification area and brings it back, as a
# user would: starts a system tray (trayer), shows Tables.DFE with
# formhost --tray, sees the window hidden and an icon in the tray, clicks
# the icon and sees the window again. Keeps a screenshot of the tray with
# the icon (formhost_tray.png in the build folder).
#
#   formhost_tray.sh <formhost> <screengrab> <build folder>
# Run it from ctest, which starts it under xvfb-run; without a display or a
# tray it fails instead of passing.
set -euo pipefail
source "$(dirname "$0")/../app/x_session.sh" "$@"

command -v trayer >/dev/null || fail "trayer is not installed (tools/install-deps.sh installs it)"
trayer --edge top --align right --widthtype request --height 24 --transparent false >"$work/trayer.log" 2>&1 &
tray_pid=$!
# x_session.sh ends formhost on exit; the tray is this script's to end.
end_tray() {
  local status=$?
  set +e
  kill "$tray_pid" 2>/dev/null
  (exit "$status")
  cleanup
}
trap end_tray EXIT
panel=$(timeout 20 xdotool search --sync --onlyvisible --class "^trayer$" | head -1 || true)
[ -n "$panel" ] || fail "the tray did not appear: $(cat "$work/trayer.log")"
sleep 0.5

"$program" --tray "Quorvantis in the tray" "$build/testforms/Tables.DFE" >"$log" 2>&1 &
pid=$!
# On a loaded machine the window can go into the tray before a search sees
# it shown: then it is found among the hidden windows by its name.
window=$(wait_window "Table Host" || true)
if [ -z "$window" ] && grep -qx "tray: hidden" "$log"; then
  window=$(xdotool search --name "^Table Host\$" | head -1 || true)
fi
[ -n "$window" ] || fail "the form window did not appear"

# Waits up to ten seconds for a line of formhost's output.
wait_line() {
  for _ in $(seq 1 100); do
    grep -qx "$1" "$log" && return 0
    grep -qx "tray: no notification area" "$log" && fail "formhost found no notification area"
    sleep 0.1
  done
  return 1
}
wait_line "tray: hidden" || fail "the window did not go into the tray"
sleep 0.3
if xdotool search --onlyvisible --name "^Table Host\$" 2>/dev/null | grep -qx "$window"; then
  fail "formhost says hidden, but the window is still shown"
fi

# The icon: formhost's only visible window now, embedded in the tray.
icon=
for _ in $(seq 1 40); do
  icon=$(xdotool search --onlyvisible --classname formhost 2>/dev/null | grep -vx "$window" | head -1 || true)
  [ -n "$icon" ] && break
  sleep 0.25
done
[ -n "$icon" ] || fail "no icon in the tray"
eval "$(xdotool getwindowgeometry --shell "$icon")"   # X Y WIDTH HEIGHT
[ "$Y" -lt 24 ] || fail "the icon is not in the tray at the top of the screen (y = $Y)"
"$grab" "$build/formhost_tray.png"

# A right click leaves it in the tray; a left click brings the window back.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
sleep 0.5
grep -qx "tray: shown" "$log" && fail "a right click on the icon showed the window"
xdotool click 1
wait_line "tray: shown" || fail "a click on the icon did not show the window"
[ -n "$(wait_window "Table Host")" ] || fail "formhost says shown, but the window is not on screen"
for _ in $(seq 1 20); do
  xdotool search --onlyvisible --classname formhost 2>/dev/null | grep -qx "$icon" || break
  sleep 0.25
done
xdotool search --onlyvisible --classname formhost 2>/dev/null | grep -qx "$icon" &&
  fail "the icon stayed in the tray"
kill -0 "$pid" || fail "formhost ended on its own"
echo "formhost tray run passed; screenshot: $build/formhost_tray.png"
