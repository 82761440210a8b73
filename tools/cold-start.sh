#!/usr/bin/env bash
# Cold start of the windowed game: from starting the program to its first drawn frame (the
# loading screen, as the log's "First frame drawn at" line dates it), RUNS times (default 7),
# in one virtual display. Each run starts the game twice on a new data folder: first as after a
# new install (the settings and the save file are written), then again on what that left (a
# player's usual start). Prints every run and the median of each kind in milliseconds.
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
  for kind in new-install usual; do
    start=$(date +%s.%N)
    "$game" --frames 1 --data-dir "$data" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    drawn=$(sed -n 's/.*First frame drawn at \([0-9.]*\) s.*/\1/p' "$data/stackfort.log" | tail -1)
    if [[ -z $drawn ]]; then
      echo "cold-start: run $i drew no frame; its log:" >&2
      cat "$data/stackfort.log" >&2
      exit 1
    fi
    awk -v k="$kind" -v a="$start" -v b="$drawn" 'BEGIN { printf "%s %.1f\n", k, (b - a) * 1000 }'
  done
done
INNER
chmod +x "$work/measure.sh"
xvfb-run -a -s "-screen 0 1280x720x24" "$work/measure.sh" "$PWD/$game" "$runs" "$work" >"$work/times"
for kind in new-install usual; do
  grep "^$kind " "$work/times" | awk '{ print $2 }' >"$work/$kind"
  echo "$kind: $(paste -sd ' ' "$work/$kind") ms"
  sort -n "$work/$kind" |
    awk -v k="$kind" '{ v[NR] = $1 } END { printf "%s: median of %d %s ms (min %s, max %s)\n", k, NR, v[int((NR + 1) / 2)], v[1], v[NR] }'
done
