#!/usr/bin/env bash
# Prints a form shown by formhost --manager through the "Print" menu of
# formhost's own window, choosing the print dialog's print-to-file, and
# checks the PDF: one page (pdfinfo) that holds the form's texts
# (pdftotext) drawn on the form's own dark-red background (pdftoppm). The
# page is kept as formhost_manager_print.pdf in the build folder.
#
#   formhost_manager_print.sh <formhost> <screengrab> <build folder>
# Run it from ctest, which starts it under xvfb-run; without a display it
# fails instead of passing.
set -euo pipefail
source "$(dirname "$0")/../app/x_session.sh" "$@"

"$program" --manager "$build/testforms/ManagerForm.DFE" >"$log" 2>&1 &
pid=$!
window=$(wait_window MANAGERFORM)
[ -n "$window" ] || fail "the manager's window did not appear"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"   # X Y WIDTH HEIGHT

# "Print" is the second entry of the menu bar.
pdf="$work/manager.pdf"
print_to_file $((X + 68)) $((Y + 9)) "$pdf"
wait_for_pdf "$pdf"
pdfinfo "$pdf" | grep -Eq "^Pages: +1$" || fail "the PDF does not hold one page: $(pdfinfo "$pdf")"
text=$(pdftotext "$pdf" -)
grep -q "Second form manager" <<<"$text" || fail "the PDF lacks the form's label: $text"
grep -q "Program HZN - Form MANAGERFORM" <<<"$text" || fail "the PDF lacks the title line: $text"
# The page as a picture: a good part of it is the form's background,
# 0x000080 (red 128, green 0, blue 0).
pdftoppm -r 30 -singlefile "$pdf" "$work/page"
python3 - "$work/page.ppm" <<'PY' || fail "the page is not drawn on the form's background"
import sys
data = open(sys.argv[1], "rb").read()
fields, at = [], 0
while len(fields) < 4:            # magic, width, height, maximum
    while data[at:at + 1].isspace():
        at += 1
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
at += 1
assert fields[0] == b"P6", fields[0]
width, height = int(fields[1]), int(fields[2])
pixels = data[at:at + 3 * width * height]
red = sum(1 for i in range(0, len(pixels), 3) if pixels[i] > 100 and pixels[i + 1] < 40 and pixels[i + 2] < 40)
share = red / (width * height)
print(f"background share of the page: {share:.2f}")
sys.exit(0 if share > 0.05 else 1)
PY
cp "$pdf" "$build/formhost_manager_print.pdf"
kill -0 "$pid" || fail "formhost ended on its own"
echo "formhost --manager print run passed; the page: $build/formhost_manager_print.pdf"
