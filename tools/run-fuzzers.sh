#!/usr/bin/env bash
# Builds the fuzz targets (clang, -DQUOR_FUZZ=ON, in build/fuzz) and runs
# them side by side, each for SECONDS (default 60), with any further
# libFuzzer options, e.g. to run each for ten million inputs:
#   tools/run-fuzzers.sh 0 -runs=10000000
# Seeds: the shipped forms, the test and panel forms, the test scripts and the
# saved inputs under tests/fuzz. New inputs go to build/fuzz/corpus/TARGET,
# crashes to build/fuzz/findings/TARGET-*; the status is non-zero when any
# target found something. A finding is kept by copying it into the target's
# folder under tests/fuzz, which the normal build replays.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build/fuzz
targets=(form_loader_fuzz form_draw_fuzz script_run_fuzz)

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOR_FUZZ=ON >/dev/null
# The build runs the sanitized form writer and help-document tools, whose
# libraries (fontconfig) leak at exit.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" quor_program_files quor_test_forms \
  quor_panel_forms

seeds() {
  case $1 in
    form_loader_fuzz) echo tests/fuzz/corpus ;;
    form_draw_fuzz)
      mkdir -p "$build/seeds/forms"
      cp "$build"/Quorvantis.DFE "$build"/Quorvantis_Plot.DFE "$build"/testforms/*.DFE "$build/seeds/forms/"
      echo "$build/seeds/forms" tests/fuzz/corpus tests/fuzz/corpus-draw ;;
    script_run_fuzz) echo tests/scripts tests/fuzz/corpus-script ;;
  esac
}

export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime folder: one made here goes again when the
# script ends, however it ends.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$build/findings"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  existing=()
  for d in $(seeds "$t"); do [ -d "$d" ] && existing+=("$d"); done
  # No input takes a second to load or draw; one that takes 30 is a finding.
  "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=30 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" "$@" "$build/corpus/$t" "${existing[@]}" \
    >"$build/findings/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: $(grep -E '^stat::number_of_executed_units' "$build/findings/${targets[$i]}.log" || true)"
  else
    status=1
    echo "${targets[$i]} found a fault:"
    tail -n 60 "$build/findings/${targets[$i]}.log"
  fi
done
exit $status
