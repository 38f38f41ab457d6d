#!/usr/bin/env bash
# Builds everything and runs every test: the full build with ctest, the
# panel's thread test under ThreadSanitizer, then the engine once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for
# a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime folder: one made here goes again when the
# script ends, however it ends.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOR_BENCHMARKS=ON
cmake --build build/release -j "$jobs"
(cd build/release && ctest --output-on-failure -j "$jobs" --timeout 300)

# The instrument panel evaluating gauges while a script runs on the worker,
# under ThreadSanitizer (one test program; any race fails it).
tsan="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B build/thread -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$tsan" -DCMAKE_EXE_LINKER_FLAGS="$tsan"
cmake --build build/thread -j "$jobs" --target test_panel_threads
(cd build/thread && TSAN_OPTIONS="halt_on_error=1" ctest --output-on-failure -R '^PanelWhileScriptRuns\.' --timeout 300)

san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQUOR_ENGINE_ONLY=ON \
  -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san"
cmake --build build/sanitize -j "$jobs"
(cd build/sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" --timeout 600)

tools/run-fuzzers.sh 60
