#!/usr/bin/env bash
# A headless run of 400 frames starts up in order and shows the banner only
# after the minimum loading time.
source "$(dirname "$0")/lib.bash"
"$GAME" --headless --frames 400 --seed 7 --data-dir "$WORK/data" --trace-events "$WORK/trace.jsonl" \
  || fail "the run exited with $?"
python3 - "$WORK/trace.jsonl" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
names = [e["name"] for e in events]
def first(n):
    assert n in names, f"no {n} in {names}"
    return names.index(n)
# The level is built behind the loading screen, then the banner comes.
order = ["RelocateGoal", "RelocatePlayer", "StopCamera", "ShowBanner"]
idx = [first(n) for n in order]
assert idx == sorted(idx), f"start-up out of order: {list(zip(order, idx))}"
banner = events[first("ShowBanner")]
assert banner["time"] >= 3.0, f"ShowBanner at {banner['time']} s, before the 3 s loading time"
assert banner["payload"] is None
assert names.count("ShowBanner") == 1
assert "InitStage" not in names, "a stage started without a touch"
for e in events:
    assert set(e) == {"frame", "time", "name", "payload"}, e
print("startup trace ok:", len(events), "events; banner at", banner["time"])
PY
