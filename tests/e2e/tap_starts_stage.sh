#!/usr/bin/env bash
# A replayed tap at the centre of the lobby starts a stage, and analytics
# reports the start of the app and of the level.
source "$(dirname "$0")/lib.bash"
for f in $(seq 300 305); do echo "{\"frame\":$f,\"touches\":[{\"x\":270,\"y\":480}]}"; done > "$WORK/tap.jsonl"
"$GAME" --headless --frames 400 --seed 7 --data-dir "$WORK/data" \
  --replay-input "$WORK/tap.jsonl" --trace-events "$WORK/trace.jsonl" --record-input "$WORK/rec.jsonl" \
  || fail "the run exited with $?"
# A replay of the recording repeats the run exactly.
"$GAME" --headless --frames 400 --seed 7 --data-dir "$WORK/data2" \
  --replay-input "$WORK/rec.jsonl" --trace-events "$WORK/trace2.jsonl" \
  || fail "the replay exited with $?"
cmp -s "$WORK/trace.jsonl" "$WORK/trace2.jsonl" || fail "the replay of the recording differs from the run"
python3 - "$WORK/trace.jsonl" "$WORK/data/analytics.jsonl" <<'PY'
import json, sys
names = [json.loads(l)["name"] for l in open(sys.argv[1])]
assert "InitTouch" in names and "InitStage" in names, names
assert names.index("InitTouch") < names.index("InitStage")
assert names.count("InitStage") == 1, "a held finger started the stage twice"
events = [json.loads(l) for l in open(sys.argv[2])]
game = [e for e in events if e["event"] not in ("session_start", "session_end")]
assert [e["event"] for e in game][:2] == ["start_app", "level_start"], [e["event"] for e in game]
props = game[1]["properties"]
assert list(props) == ["level_id", "internal_level_id"], props
assert props["level_id"] == 1 and props["internal_level_id"] == "Map1", props
for e in events:
    assert {"time", "session", "event", "properties"} <= set(e), e
print("tap starts stage ok")
PY
