# Sourced by the end-to-end scripts: checks for an X display, makes a work
# folder with a private runtime folder, and ends the program started into
# $pid and removes the folder when the script exits.
#   source x_session.sh <quorvantis> <screengrab> <build folder>
program=$1 grab=$2 build=$3
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: run this test under xvfb-run (ctest does)" >&2
  exit 1
fi
# The program is to be seen on that display, whatever platform the other
# tests run on.
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
pid=
cleanup() {
  local status=$?
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# The started program's own output goes here; fail shows it.
log=$work/program.log

# Ends the test with a message and the program's own output.
fail() {
  echo "$1" >&2
  echo "--- the program said:" >&2
  cat "$log" >&2 || true
  exit 1
}

# Starts the program with its forms beside it and the script file $1 as
# the last script of its configuration (it is restored at start), waits for
# the main window: $pid and $main are set, and X Y WIDTH HEIGHT are the main
# window's geometry.
start_with_script() {
  cp "$program" "$build/Quorvantis.DFE" "$build/Quorvantis_Plot.DFE" "$work/"
  printf 'LAST_PATH %s\r\nDEBUG_MODE 0\r\nEND\r\n' "$1" >"$work/Quorvantis.cfg"
  "$work/quorvantis" >"$log" 2>&1 &
  pid=$!
  main=$(timeout 20 xdotool search --sync --onlyvisible --name "Quorvantis Version: 3.141592654 - October 28, 2024" | head -1 || true)
  [ -n "$main" ] || fail "the main window did not appear"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$main")"
}

# Waits for a visible window whose whole name is $1 and prints its id.
wait_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1
}

# Clicks the "Print" menu entry at screen point ($1, $2), tried again while
# the window does not yet take input, and prints to the PDF file $3 through
# the dialog's print-to-file choice (two Tabs reach the file name). Prompts
# the program shows after the dialog are the caller's.
print_to_file() {
  local opened= dialog
  for _ in 1 2 3; do
    xdotool mousemove "$1" "$2" click 1
    if timeout 8 xdotool search --sync --onlyvisible --name "^Print" >/dev/null 2>&1; then
      opened=yes
      break
    fi
  done
  [ -n "$opened" ] || fail "no print dialog"
  # The dialog may replace its first window while it settles: take the one
  # that is there a moment later.
  sleep 1
  dialog=$(xdotool search --onlyvisible --name "^Print" | tail -1 || true)
  [ -n "$dialog" ] || fail "the print dialog went away"
  xdotool key --window "$dialog" Tab Tab ctrl+a
  xdotool type --window "$dialog" --delay 5 "$3"
  # The press prints and closes the dialog: the release finds no window.
  xdotool key --window "$dialog" Return 2>/dev/null || true
  return_until_closed "$dialog"
}

# On a loaded machine a key press now and then gets lost: while the print
# dialog $1 stays open for three seconds after Return, press it again, sent
# to that window only so that no prompt after the dialog takes it.
return_until_closed() {
  local _
  for _ in 1 2 3; do
    for _ in $(seq 1 12); do
      sleep 0.25
      xdotool search --onlyvisible --name "^Print" 2>/dev/null | grep -qx "$1" || return 0
    done
    xdotool key --window "$1" Return 2>/dev/null || true
  done
}

# Waits until the PDF file $1 is written whole: no print dialog open and its
# size no longer changing.
wait_for_pdf() {
  local size=-1 now
  for _ in $(seq 1 80); do
    sleep 0.25
    [ -s "$1" ] && ! xdotool search --onlyvisible --name "^Print" >/dev/null 2>&1 && break
  done
  if ! [ -s "$1" ]; then
    "$grab" "$build/print_failure.png" || true
    fail "printing to a file wrote no PDF (the screen: $build/print_failure.png)"
  fi
  for _ in $(seq 1 20); do
    now=$(stat -c %s "$1")
    [ "$now" = "$size" ] && return 0
    size=$now
    sleep 0.25
  done
}
