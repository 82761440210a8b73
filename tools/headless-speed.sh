#!/usr/bin/env bash
# Headless speed of the game with the whole world busy: a save record in which every island's
# spawners are enabled and the generators' piles hold 400 bills between them when full, a past
# tutorial (so the start switches every island's generator on at once), and a tap on the start
# button. Prints game seconds per wall second, and the bills in play at the end of the run.
#
#   tools/headless-speed.sh [SECONDS]        (default 3600)
#
# BUILD picks the build folder (default build/release, built here when the game is missing);
# PERF=1 records the run with `perf record` instead and prints where the time goes, by function.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
source tools/headless-world.sh
headless_world_setup

python3 - "$data" << 'EOF'
import json, sys
data = sys.argv[1]
record = json.load(open(f"{data}/default.json"))
islands = len(record["spawnersEnabled"])
record["spawnersEnabled"] = [True] * islands
# Pile capacities that add up to 400 bills, the larger piles on the later islands as authored.
share, extra = divmod(400, islands)
record["maxMoneyStack"] = [share + (1 if i >= islands - extra else 0) for i in range(islands)]
json.dump(record, open(f"{data}/busy.json", "w"), indent=2)
EOF
headless_world_load "$data/busy.json"

run=("$exe" --headless --seconds "$seconds" --seed 1 --data-dir "$data" --input-script "$data/start.jsonl"
  --dump-scene "$data/dump.json")
echo "${run[*]}" | sed "s|$data|DATA|g"
if [[ ${PERF:-0} == 1 ]]; then
  perf record -o "$data/perf.data" -- "${run[@]}" > /dev/null 2>&1
  perf report -i "$data/perf.data" --sort symbol --percent-limit 1 --stdio 2> /dev/null | grep -v '^#' | grep -v '^$' |
    cut -c1-120
  exit 0
fi
start=$(date +%s.%N)
if ! "${run[@]}" > /dev/null 2> "$data/run.log"; then
  cat "$data/run.log" >&2
  exit 1
fi
end=$(date +%s.%N)

python3 - "$data" "$seconds" "$start" "$end" << 'EOF'
import json, re, sys
data, seconds, start, end = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
dump = json.load(open(f"{data}/dump.json"))
bills = dropped = 0
for o in dump["objects"]:
    if o["activeInHierarchy"] and o["path"].endswith("/Bill"):
        if re.search(r"Money_Collider[^/]*/Bill$", o["path"]):
            dropped += 1
        elif re.search(r"Money[^/]*/Bill$", o["path"]):
            bills += 1
wall = end - start
print(f"{seconds:.0f} game s in {wall:.2f} wall s: {seconds / wall:.0f}x real time; "
      f"at the end {bills} bills and {dropped} dropped bills in play")
EOF
