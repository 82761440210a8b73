#!/usr/bin/env bash
# Soak: the game headless for a long stretch of game time (default 7200 s, two hours) with
# three islands open (bridges 0 and 1, lastIslandIndex 2), their spawners enabled and the
# tutorial done, started with a tap. Shows whether the scene and the memory stay flat:
# - the scene objects (all, the active ones, the enemies) and the resident memory a minute of
#   game time in, from a short run with the same seed and input (runs replay exactly);
# - every INTERVAL wall seconds (default 1) a line with the long run's resident memory;
# - the same scene counts at the end of the long run, and its peak resident memory.
#
#   tools/soak.sh [SECONDS]
#
# BUILD picks the build folder (default build/release, built here when the game is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-7200}
interval=${INTERVAL:-1}
source tools/headless-world.sh
headless_world_setup

python3 - "$data" << 'EOF'
import json, sys
data = sys.argv[1]
record = json.load(open(f"{data}/default.json"))
for i in range(3):
    record["areaUnlocked"][i] = True
    record["spawnersEnabled"][i] = True
for i in range(2):
    record["bridgeUnlocked"][i] = True
record["lastIslandIndex"] = 2
json.dump(record, open(f"{data}/soak.json", "w"), indent=2)
EOF
headless_world_load "$data/soak.json"
cp -r "$data" "$data.start"
trap 'rm -rf "$data" "$data.start"' EXIT

# Prints the scene counts of a dump: every object, the active ones, the enemies.
count() {
  python3 - "$1" "$2" << 'EOF'
import json, sys
dump = json.load(open(sys.argv[2]))
objects = dump["objects"]
active = sum(1 for o in objects if o.get("activeInHierarchy"))
enemies = [o for o in objects if any(c["type"] == "Enemy" for c in o.get("components", []))]
walking = sum(1 for o in enemies if o.get("activeInHierarchy"))
print(f"{sys.argv[1]}: game time {dump['time']:.0f} s, objects {len(objects)}, active {active}, "
      f"enemies {len(enemies)} ({walking} active)")
EOF
}

echo "$exe --headless --seconds $seconds --seed 1 (three islands open, spawners on)"

/usr/bin/time -f "%M" -o "$data.start/rss" "$exe" --headless --seconds 60 --seed 1 --data-dir "$data.start" \
  --input-script "$data.start/start.jsonl" --dump-scene "$data.start/dump.json" > /dev/null 2> "$data.start/run.log" ||
  { cat "$data.start/run.log" >&2; exit 1; }
count start "$data.start/dump.json"
echo "start: peak resident memory $(($(cat "$data.start/rss") / 1024)) MiB"

/usr/bin/time -f "%M" -o "$data/rss" "$exe" --headless --seconds "$seconds" --seed 1 --data-dir "$data" \
  --input-script "$data/start.jsonl" --dump-scene "$data/dump.json" > /dev/null 2> "$data/run.log" &
timer=$!
began=$(date +%s)
sleep 1
game=$(pgrep -P "$timer" || true)
while kill -0 "$timer" 2> /dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game/status" 2> /dev/null || true)
  if [[ -n $rss ]]; then
    echo "wall $(($(date +%s) - began)) s: resident memory $((rss / 1024)) MiB"
  fi
  sleep "$interval"
done
if ! wait "$timer"; then
  cat "$data/run.log" >&2
  exit 1
fi
count end "$data/dump.json"
echo "end: peak resident memory $(($(cat "$data/rss") / 1024)) MiB"
