#!/usr/bin/env bash
# Builds Stackfort and starts the game; any arguments are passed on to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/release -j "$(nproc)" --target stackfort
exec build/release/app/stackfort "$@"
