#!/usr/bin/env bash
# Builds Stackfort and starts the game; any arguments are passed on to the game. It builds in a
# folder of its own, build/play, so that it never rebuilds what tools/test.sh built, and only
# the game: no tests, benchmarks or samples, and none of their packages.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh play
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTACKFORT_TESTS=OFF -DSTACKFORT_BENCH=OFF \
  -DSTACKFORT_SAMPLES=OFF > /dev/null
cmake --build build/play -j "$(nproc)" --target stackfort
exec build/play/app/stackfort "$@"
