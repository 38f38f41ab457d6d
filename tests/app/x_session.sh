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

# Ends the test with a message and the program's own output.
fail() {
  echo "$1" >&2
  cat "$work/program.log" >&2 || true
  exit 1
}

# Starts the program with its forms beside it and the script file $1 as
# the last script of its configuration (it is restored at start), waits for
# the main window: $pid and $main are set, and X Y WIDTH HEIGHT are the main
# window's geometry.
start_with_script() {
  cp "$program" "$build/Quorvantis.DFE" "$build/Quorvantis_Plot.DFE" "$work/"
  printf 'LAST_PATH %s\r\nDEBUG_MODE 0\r\nEND\r\n' "$1" >"$work/Quorvantis.cfg"
  "$work/quorvantis" >"$work/program.log" 2>&1 &
  pid=$!
  main=$(timeout 20 xdotool search --sync --onlyvisible --name "Quorvantis Version: 3.141592654 - October 28, 2024" | head -1 || true)
  [ -n "$main" ] || fail "the main window did not appear"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$main")"
}
