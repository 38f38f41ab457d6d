#!/usr/bin/env bash
# Drives formhost --sample on an X display as a user would, with the tables
# of tests/forms/data/Tables.form: clicks a row of read-only table 0 and
# sees it selected, copies the table with a right click and reads the
# clipboard byte for byte, and prints the form to a PDF file through the
# print dialog, answering Yes for both read-only tables, whose listings are
# pages 1 and 2. Keeps a screenshot (formhost_tables.png in the build
# folder).
#
#   formhost_end_to_end.sh <formhost> <screengrab> <build folder>
# Run it from ctest, which starts it under xvfb-run; without a display it
# fails instead of passing.
set -euo pipefail
source "$(dirname "$0")/../app/x_session.sh" "$@"

"$program" --sample "$build/testforms/Tables.DFE" >"$log" 2>&1 &
pid=$!
window=$(wait_window "Table Host")
[ -n "$window" ] || fail "the form window did not appear"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"   # X Y WIDTH HEIGHT

# A point in the middle of read-only table 0, by the form's mapping: the
# objects span 20..780 by 10..520 form units inside a margin of 8 pixels,
# below a menu bar of about 22.
menu=22
scale_x=$(( (WIDTH - 16) * 1000 / 760 ))
scale_y=$(( (HEIGHT - menu - 16) * 1000 / 510 ))
scale=$(( scale_x < scale_y ? scale_x : scale_y ))
at() {
  local u=$1 v=$2
  echo $(( X + WIDTH / 2 + (u - 400) * scale / 1000 )) $(( Y + menu + (HEIGHT - menu) / 2 + (v - 265) * scale / 1000 ))
}

# A click selects a whole row (the table's selection mode).
xdotool mousemove $(at 300 200) click 1
for _ in $(seq 1 20); do
  grep -q "^read-only table 0: selection" "$log" && break
  sleep 0.1
done
selection=$(grep "^read-only table 0: selection" "$log" | tail -1)
[[ "$selection" =~ rows\ ([0-9]+)-([0-9]+)\ columns\ 0-3$ ]] || fail "no row selected: '$selection'"
[ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] || fail "more than one row selected: '$selection'"
[ "${BASH_REMATCH[1]}" -ge 4 ] || fail "the click should select an empty row: '$selection'"
"$grab" "$build/formhost_tables.png"

# A right click copies the table as text and says so.
xdotool mousemove $(at 300 200) click 3
[ -n "$(wait_window Quorvantis)" ] || fail "no message after the copy"
xclip -o -selection clipboard >"$work/clipboard.txt"
printf '\tEvent Type\tDate/Time\tEvent Description\n%s\n%s\n%s\n%s\n' \
  $'1\tVoltage Violation\t12/8/2017 12:32:03\tBUS: B6098, V = 1.07 PU' \
  $'2\tDevice Overload\t12/8/2017 12:32:03\tTransmisison Line Current Limit' \
  $'3\tFrequency Transient\t12/26/2017 03:12:23\tF = 60.02234 HZ dFdT = 0.2376 Hz/s' \
  $'4\tIntrusion\t12/30/2017 06:44:09\tMalicious Command' >"$work/expected.txt"
cmp "$work/clipboard.txt" "$work/expected.txt" || {
  od -c "$work/clipboard.txt" | head -20 >&2
  fail "the clipboard does not hold the table's text"
}
xdotool key Return
sleep 0.3

# Print to a PDF file: the dialog's output file is two Tabs away.
xdotool mousemove $((X + 68)) $((Y + 9)) click 1
dialog=$(wait_window Print)
[ -n "$dialog" ] || fail "no print dialog"
sleep 0.5
xdotool key Tab Tab ctrl+a
xdotool type --delay 10 "$work/tables.pdf"
xdotool key Return
return_until_closed "$dialog"
for table in 0 1; do
  prompt=$(wait_window Quorvantis)
  [ -n "$prompt" ] || fail "read-only table $table did not offer its listing"
  sleep 0.3
  xdotool key Return
  # The next prompt is another window: wait until this one has gone, so a
  # slow machine does not answer the same prompt twice.
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --name "^Quorvantis\$" 2>/dev/null | grep -qx "$prompt" || break
    sleep 0.25
  done
done
text=
for _ in $(seq 1 40); do
  sleep 0.25
  [ -s "$work/tables.pdf" ] || continue
  text=$(pdftotext "$work/tables.pdf" - 2>/dev/null || true)
  case "$text" in *"Complete Table Listing - Page 2"*) break ;; esac
done
case "$text" in
  *"Complete Table Listing - Page 1"*"Complete Table Listing - Page 2"*) ;;
  *) fail "the PDF does not hold both listings" ;;
esac
kill -0 "$pid" || fail "formhost ended on its own"
echo "formhost end-to-end run passed; screenshot: $build/formhost_tables.png"
