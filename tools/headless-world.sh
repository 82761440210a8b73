# Shared set-up of the headless tools that play the game on an edited save record; sourced, not run.
#
# headless_world_setup: sets `exe` (the game in BUILD, default build/release, built when missing)
# and `data` (a fresh data folder, removed on exit); a first launch writes the default record and
# the settings, then the record is dumped to $data/default.json for the tool to edit. The
# tutorial is marked done and $data/start.jsonl taps the start button.
# headless_world_load FILE: writes the save file from the edited JSON record.

headless_world_setup() {
  local build=${BUILD:-build/release}
  exe=$build/app/stackfort
  if [[ ! -x $exe ]]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
    cmake --build "$build" -j 4 --target stackfort
  fi
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  "$exe" --headless --frames 1 --data-dir "$data" > /dev/null 2>&1
  "$exe" save dump "$data/savedGame.bin" > "$data/default.json"
  python3 - "$data" << 'PY'
import json, sys
data = sys.argv[1]
settings = json.load(open(f"{data}/settings.json"))
settings["tutorialCounter"] = 4
json.dump(settings, open(f"{data}/settings.json", "w"), indent=4)
with open(f"{data}/start.jsonl", "w") as script:
    script.write('{"t": 3.5, "tap": "Canvas/PreStart/Panel/StartButton"}\n')
PY
}

headless_world_load() {
  "$exe" save load "$1" "$data/savedGame.bin" > /dev/null
}
