#!/usr/bin/env bash
# Builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)"
if [ -x build/release/quorvantis ]; then
  exec build/release/quorvantis "$@"
fi
echo "The application is not built yet; the engine and its tools are in build/release."
