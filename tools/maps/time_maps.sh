#!/usr/bin/env bash
# How long the built-in player takes on each map: every map is played alone
# as level 1 of a scratch copy of the content (the catalogue then lists only
# that map), and the time from "InitStage" to "PlayerOnGoal" is printed.
#
#   tools/maps/time_maps.sh GAME [SEED...] [-- MAP...]
#
# GAME is the built program (build/dev/app/zombie-sweep); MAP names like
# RandomMaps/Yard pick maps (all of them by default); ASSETS= another content
# folder, FRAMES= the frame limit of a run (6000), LOGS= a folder that keeps
# each run's log and event trace. Four runs at a time.
set -euo pipefail
GAME="$(realpath "$1")"; shift
ASSETS="${ASSETS:-$(cd "$(dirname "$0")/../../assets" && pwd)}"
FRAMES="${FRAMES:-6000}"
SEEDS=(); MAPS=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do SEEDS+=("$1"); shift; done
[ $# -gt 0 ] && shift
MAPS=("$@")
[ ${#SEEDS[@]} -gt 0 ] || SEEDS=(11)
if [ ${#MAPS[@]} -eq 0 ]; then
  for f in "$ASSETS"/Resources/{InitialMaps,RandomMaps,BossMaps}/*.json; do
    MAPS+=("$(basename "$(dirname "$f")")/$(basename "$f" .json)")
  done
fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# A copy of the content that links everything but the catalogue and the map.
scratch() {  # map, seed -> folder
  local map="$1" dir="$WORK/assets-${1//\//-}-$2"
  mkdir -p "$dir/Resources/Data" "$dir/Resources/InitialMaps"
  for f in "$ASSETS"/*; do [ "$(basename "$f")" = Resources ] || ln -s "$f" "$dir/"; done
  for f in "$ASSETS"/Resources/*; do
    case "$(basename "$f")" in Data|InitialMaps) ;; *) ln -s "$f" "$dir/Resources/" ;; esac
  done
  for f in "$ASSETS"/Resources/Data/*; do ln -s "$f" "$dir/Resources/Data/"; done
  rm "$dir/Resources/Data/MapsLoader.json"
  python3 - "$ASSETS/Resources/Data/MapsLoader.json" "$dir/Resources/Data/MapsLoader.json" "$(basename "$map")" <<'PY'
import json, sys
c = json.load(open(sys.argv[1]))
c["maps"] = [sys.argv[3]]
json.dump(c, open(sys.argv[2], "w"), indent=2)
PY
  cp "$ASSETS/Resources/$map.json" "$dir/Resources/InitialMaps/"
  echo "$dir"
}

run() {  # map seed
  local map="$1" seed="$2" name="${1//\//-}-$2"
  local dir; dir="$(scratch "$map" "$seed")"
  "$GAME" --headless --autoplay --level 1 --frames "$FRAMES" --seed "$seed" --assets "$dir" \
    --data-dir "$WORK/data-$name" --trace-events "$WORK/$name.jsonl" >/dev/null 2>"$WORK/$name.log" || true
  if [ -n "${LOGS:-}" ]; then mkdir -p "$LOGS" && cp "$WORK/$name.jsonl" "$WORK/$name.log" "$LOGS/"; fi
  python3 - "$WORK/$name.jsonl" "$map" "$seed" <<'PY'
import json, sys
start = goal = None
dead = 0
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e["name"] == "InitStage" and start is None:
        start = e["frame"]
    elif e["name"] == "PlayerDead" and goal is None:
        dead += 1
    elif e["name"] == "PlayerOnGoal" and goal is None:
        goal = e["frame"]
t = f"{(goal - start) / 60:5.1f} s" if start is not None and goal is not None else "  none"
print(f"{sys.argv[2]:24} seed {sys.argv[3]:>4}  {t}  deaths {dead}")
PY
}

jobs_running=0
for map in "${MAPS[@]}"; do
  for seed in "${SEEDS[@]}"; do
    run "$map" "$seed" > "$WORK/${map//\//-}-$seed.out" &
    jobs_running=$((jobs_running + 1))
    if [ "$jobs_running" -ge 4 ]; then wait -n; jobs_running=$((jobs_running - 1)); fi
  done
done
wait
for map in "${MAPS[@]}"; do for seed in "${SEEDS[@]}"; do cat "$WORK/${map//\//-}-$seed.out"; done; done
