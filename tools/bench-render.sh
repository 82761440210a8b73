#!/usr/bin/env bash
# Builds the samples' executable and runs the render benchmark on the stress sample scene under
# a virtual display at 1080x1920 (Mesa's software renderer): the scene's frame times and draw
# calls, an empty frame's (clear and swap only, timed after each of the scene's) and the ratio
# of the two medians. SCENE picks another scene, a sample's or the game's
# (SCENE=Scenes/PlatformSample, SCENE=Scenes/Game); extra arguments go to the executable, e.g.
# --frames 1200.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSTACKFORT_SAMPLES=ON > /dev/null
cmake --build build/release -j "$(nproc)" --target stackfort_samples
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1080x1920x24" build/release/samples/stackfort_samples --scene "${SCENE:-Scenes/RenderStress}" \
  --data-dir "$data" --bench-render "$@"
