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
