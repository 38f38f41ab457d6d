#!/usr/bin/env bash
# Drives the real quorvantis program on an X display: a PLOT run opens the
# plot window; a drag with the left button in the plot must change the x
# read-out box; "Copy" must put a picture of the window on the X clipboard
# (read back with xclip); "Print" opens the print dialog, whose print-to-file
# choice writes a PDF of one page that holds the form's texts (pdfinfo,
# pdftotext).
#
#   plot_interaction_end_to_end.sh <quorvantis> <screengrab> <build folder>
# Run it from ctest, which starts it under xvfb-run; without a display it
# fails instead of passing.
set -euo pipefail
source "$(dirname "$0")/x_session.sh" "$@"

printf 'ANGLE_MODE 0\r\nNUM_SUBDIV 4 5\r\nLOG_AXES 0 0\r\nPROGRAM\r\nPLOT(X, SIN(X), 0, 2*PI, 200)\r\n' >"$work/curve.QVX"
start_with_script "$work/curve.QVX"
# Run (main form units 140, 24; see end_to_end.sh).
xdotool mousemove $((X + 8 + 130 * (WIDTH - 16) / 980)) $((Y + 22 + 8 + 14 * (HEIGHT - 22 - 16) / 686)) click 1
plot=
for _ in $(seq 1 40); do
  sleep 0.25
  plot=$(xdotool search --onlyvisible --name "^Quorvantis Plot$" 2>/dev/null | head -1 || true)
  [ -n "$plot" ] && break
done
[ -n "$plot" ] || fail "the plot window did not appear after a PLOT run"
xdotool windowraise "$plot"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$plot")"
menu=22
# Screen pixels of a point of the plot form (logical area 10..990 x 6..718,
# one scale, centred in the client area below the menu bar).
at() {
  awk -v u="$1" -v v="$2" -v X="$X" -v Y="$Y" -v W="$WIDTH" -v H="$((HEIGHT - menu))" -v m="$menu" 'BEGIN {
    s = (W - 16) / 980; t = (H - 16) / 712; if (t < s) s = t
    ox = (W - 1000 * s) / 2; oy = (H - 724 * s) / 2
    printf "%d %d\n", X + ox + u * s, Y + m + oy + v * s }'
}
# The x read-out box (text box 1) as a rectangle of the screen.
read -r rx ry <<<"$(at 337 636)"
read -r rx2 ry2 <<<"$(at 488 656)"
readout() { "$grab" "$1" "$rx" "$ry" $((rx2 - rx)) $((ry2 - ry)); }

readout "$work/readout_before.png"
xdotool mousemove $(at 300 300) mousedown 1
sleep 0.2
xdotool mousemove $(at 500 320)
sleep 0.2
xdotool mousemove $(at 700 320) mouseup 1
sleep 0.3
readout "$work/readout_after.png"
cmp -s "$work/readout_before.png" "$work/readout_after.png" &&
  fail "the x read-out did not change during a drag in the plot"
"$grab" "$build/app_plot_cursor.png"

# Copy: a picture of the plot window's client area on the X clipboard.
xdotool mousemove $((X + 20)) $((Y + menu / 2)) click 1
sleep 0.5
targets=$(timeout 5 xclip -selection clipboard -t TARGETS -o || true)
grep -q "image/png" <<<"$targets" || fail "no picture on the clipboard after Copy (targets: $targets)"
timeout 5 xclip -selection clipboard -t image/png -o >"$work/copy.png"
size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print(*struct.unpack(">II", d[16:24]))' "$work/copy.png") ||
  fail "the clipboard's picture is not a PNG"
# As large as the client area: the window's width, its height less the menu bar.
read -r cw ch <<<"$size"
[ "$cw" -eq "$WIDTH" ] && [ "$ch" -lt "$HEIGHT" ] && [ "$ch" -gt $((HEIGHT - 40)) ] ||
  fail "the copied picture is $cw x $ch, the window $WIDTH x $HEIGHT with its menu bar"
cp "$work/copy.png" "$build/app_plot_copy.png"

# Print through the dialog's print-to-file choice.
pdf="$work/plot.pdf"
print_to_file $((X + 60)) $((Y + menu / 2)) "$pdf"
wait_for_pdf "$pdf"
pdfinfo "$pdf" | grep -Eq "^Pages: +1$" || fail "the PDF does not hold one page: $(pdfinfo "$pdf")"
text=$(pdftotext "$pdf" -)
grep -q "Quorvantis Plot" <<<"$text" || fail "the PDF lacks the form's title: $text"
grep -q "Linear" <<<"$text" || fail "the PDF lacks the buttons' captions: $text"
cp "$pdf" "$build/app_plot_print.pdf"

kill -0 "$pid" || fail "the program ended on its own"
echo "plot interaction end-to-end run passed; artifacts in $build: app_plot_cursor.png app_plot_copy.png app_plot_print.pdf"
