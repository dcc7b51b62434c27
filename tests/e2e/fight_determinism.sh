#!/usr/bin/env bash
# Two headless runs of the same replayed fight with the same seed give the
# same event trace, byte for byte: a tap starts the stage on level 1, a drag
# walks the character towards the zombies while the guns fire and kill, the
# finger stands, and the lift sets off the explosion. The fight is with level
# 1's first groups of shamblers, which wake as the character comes within
# range and come for it on the nav mesh.
source "$(dirname "$0")/lib.bash"
python3 - "$WORK/fight.jsonl" <<'PY'
import json, sys
x, y = 270, 480
frames = {}
for f in range(300, 306):            # the tap that starts the stage
    frames[f] = (x, y)
for i, f in enumerate(range(330, 341)):  # pressed, then dragged up the screen
    frames[f] = (x, y + 10 * i)
for f in range(341, 640):            # walking towards them
    frames[f] = (x, y + 100)
for f in range(640, 800):            # standing, the finger still down
    frames[f] = (x, y)
with open(sys.argv[1], "w") as out:  # lifted at frame 800
    for f in sorted(frames):
        fx, fy = frames[f]
        out.write(json.dumps({"frame": f, "touches": [{"x": fx, "y": fy}]}) + "\n")
PY
for run in 1 2; do
  "$GAME" --headless --frames 900 --seed 11 --level 1 --assets "$ASSETS" --data-dir "$WORK/data$run" \
    --replay-input "$WORK/fight.jsonl" --trace-events "$WORK/trace$run.jsonl" \
    || fail "run $run exited with $?"
done
cmp "$WORK/trace1.jsonl" "$WORK/trace2.jsonl" || fail "the two runs of the same fight differ"
python3 - "$WORK/trace1.jsonl" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
names = [e["name"] for e in events]
def count(n):
    return names.count(n)
assert count("InitStage") == 1, "the tap did not start one stage"
assert count("Panning") > 0, "the drag walked nothing"
assert count("EnemyDie") >= 3, f"only {count('EnemyDie')} kills: the fight did not happen"
assert "PlayerDead" not in names, "the character died on the way"
explodes = [i for i, n in enumerate(names) if n == "Explode"]
ends = [i for i, n in enumerate(names) if n == "EndTouching"]
assert ends and explodes and explodes[-1] > ends[-1], "the last lift set off no explosion"
print("fight determinism ok:", len(events), "events,", count("EnemyDie"), "kills")
PY
