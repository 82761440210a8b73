#!/usr/bin/env bash
# Cold start of the windowed game: from starting the program to its first drawn frame (the
# loading screen), RUNS times (default 7), each on a fresh data folder as after a new install,
# in one virtual display. Prints each run and the median in milliseconds.
#
#   tools/cold-start.sh [RUNS]      (GAME=path/to/stackfort to time another build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
game=${GAME:-build/release/app/stackfort}
if [[ ! -x $game ]]; then
  echo "cold-start: no game at $game; build it first (cmake --build build/release)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
game=$1 runs=$2 work=$3
for ((i = 1; i <= runs; i++)); do
  data="$work/data$i"
  start=$(date +%s.%N)
  "$game" --frames 1 --data-dir "$data" >/dev/null 2>"$work/err$i" || { cat "$work/err$i" >&2; exit 1; }
  drawn=$(sed -n 's/.*First frame drawn at \([0-9.]*\) s.*/\1/p' "$data/stackfort.log" | tail -1)
  if [[ -z $drawn ]]; then
    echo "cold-start: run $i drew no frame; its log:" >&2
    cat "$data/stackfort.log" >&2
    exit 1
  fi
  awk -v a="$start" -v b="$drawn" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
done
INNER
chmod +x "$work/measure.sh"
xvfb-run -a -s "-screen 0 1280x720x24" "$work/measure.sh" "$PWD/$game" "$runs" "$work" >"$work/times"
awk '{ printf "run %d: %s ms\n", NR, $1 }' "$work/times"
sort -n "$work/times" | awk '{ v[NR] = $1 } END { printf "median of %d: %s ms (min %s, max %s)\n", NR, v[int((NR + 1) / 2)], v[1], v[NR] }'
