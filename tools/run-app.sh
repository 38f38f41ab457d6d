#!/usr/bin/env bash
# Builds the application and the files it reads at run time (its two forms
# and the help document), then starts it. The tests and the developer tools
# are built by tools/run-tests.sh (or a full cmake --build).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target quorvantis quor_program_files
exec build/release/quorvantis "$@"
