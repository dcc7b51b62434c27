#!/usr/bin/env bash
# A game loops: the built-in player wins level 1, taps "next level" on the
# victory summary and starts level 2; analytics reports the end of level 1
# with its properties in their order, and the save moves on to level 2.
source "$(dirname "$0")/lib.bash"
# With seed 0 the player goes straight on after its first win (some seeds
# press the coin video first).
"$GAME" --headless --frames 2400 --seed 0 --level 1 --autoplay --data-dir "$WORK/data" \
  --trace-events "$WORK/trace.jsonl" 2>"$WORK/run.log" || fail "the run exited with $?"
python3 - "$WORK/trace.jsonl" "$WORK/data/analytics.jsonl" <<'PY'
import json, sys
names = [json.loads(l)["name"] for l in open(sys.argv[1])]
cycle = ["InitStage", "PlayerOnGoal", "PlayerOnGoalEnd", "EndStage", "ReloadStage", "InitStage"]
at = 0
for n in names:
    if at < len(cycle) and n == cycle[at]:
        at += 1
assert at == len(cycle), "the stage cycle stopped after %s" % cycle[:at]
events = [json.loads(l) for l in open(sys.argv[2])]
game = [e["event"] for e in events if e["event"] not in ("session_start", "session_end")]
assert game[:5] == ["start_app", "level_start", "interstitial_triggered", "level_finish", "level_start"], game
finish = [e for e in events if e["event"] == "level_finish"][0]["properties"]
assert list(finish) == ["level_id", "result", "weapon", "rewarded_triggered", "currency_obtained",
                        "internal_level_id"], finish
assert finish["level_id"] == 1 and finish["result"] == "success", finish
assert finish["rewarded_triggered"] == "False" and finish["internal_level_id"] == "Map1", finish
assert isinstance(finish["weapon"], int) and finish["currency_obtained"].isdigit(), finish
starts = [e["properties"]["level_id"] for e in events if e["event"] == "level_start"]
assert starts[:2] == [1, 2], starts
print("stage cycle ok")
PY
