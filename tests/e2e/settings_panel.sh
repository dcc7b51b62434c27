#!/usr/bin/env bash
# A tap on the settings button opens the panel, a tap on the sound toggle
# switches sound off, a drag along the music slider to its left end silences
# the music, and both are saved when the run ends.
source "$(dirname "$0")/lib.bash"
{
  for f in $(seq 250 253); do echo "{\"frame\":$f,\"touches\":[{\"x\":55,\"y\":905}]}"; done
  for f in $(seq 300 303); do echo "{\"frame\":$f,\"touches\":[{\"x\":270,\"y\":480}]}"; done
  for x in 340 300 260 220 180; do echo "{\"frame\":$((310 + (340 - x) / 40)),\"touches\":[{\"x\":$x,\"y\":405}]}"; done
} > "$WORK/taps.jsonl"
"$GAME" --headless --frames 340 --data-dir "$WORK/data" --replay-input "$WORK/taps.jsonl" \
  --trace-events "$WORK/trace.jsonl" --dump-world "330:$WORK/world.json" || fail "the run exited with $?"
python3 - "$WORK" <<'PY'
import json, sys
work = sys.argv[1]
names = [json.loads(l)["name"] for l in open(work + "/trace.jsonl")]
assert names.count("StopSound") == 1, names
assert "InitStage" not in names, "a tap on the settings started the stage"
paths = {e["path"] for e in json.load(open(work + "/world.json"))["entities"]}
assert "Canvas/Settings/Panel/Sound" in paths, "the settings panel is not open"
prefs = json.load(open(work + "/data/prefs.json"))
assert prefs["useSound"] == 0 and prefs["useVibration"] == 1, prefs
assert prefs["musicVolume"] == 0 and prefs["effectsVolume"] == 1, prefs
print("settings panel ok")
PY
