#!/usr/bin/env bash
# Builds the game and runs the render benchmark on the stress scene under a virtual display at
# 1080x1920 (Mesa's software renderer). SCENE picks another scene (SCENE=Scenes/PlatformSample);
# extra arguments go to the game, e.g. --frames 1200.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j "$(nproc)" --target stackfort
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1080x1920x24" build/release/app/stackfort --scene "${SCENE:-Scenes/RenderStress}" \
  --data-dir "$data" --bench-render "$@"
