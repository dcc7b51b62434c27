#!/usr/bin/env bash
# The finger walks the character: a drag of 100 pixels up the screen, held for
# 2 s, carries it along +z at its full speed (0.75 x Move360's speed); a drag
# into the left wall stops it at the wall; lifting the finger raises
# "EndTouching" and then "Explode" in the same frame.
source "$(dirname "$0")/lib.bash"
# The walk, not the fight: level 1 without its zombies, which would come for
# the character.
cp -r "$ASSETS" "$WORK/assets"
python3 - "$WORK" <<'PY'
import json, sys
work = sys.argv[1]
map1 = f"{work}/assets/Resources/InitialMaps/Map1.json"
m = json.load(open(map1))
for c in m["components"]:
    if c["type"] == "MapData":
        c["generators"] = []
json.dump(m, open(map1, "w"))
def replay(name, drag_to):
    lines = [{"frame": f, "touches": [{"x": 270, "y": 480}]} for f in range(300, 306)]  # start
    lines.append({"frame": 340, "touches": [{"x": 270, "y": 480}]})                   # down
    lines += [{"frame": f, "touches": [{"x": drag_to[0], "y": drag_to[1]}]} for f in range(341, 462)]
    with open(f"{work}/{name}.jsonl", "w") as out:
        out.write("\n".join(json.dumps(l) for l in lines) + "\n")
replay("up", (270, 580))
replay("left", (170, 480))
PY
for run in up left; do
  "$GAME" --headless --frames 480 --seed 3 --assets "$WORK/assets" --data-dir "$WORK/data-$run" \
    --replay-input "$WORK/$run.jsonl" --trace-events "$WORK/$run-trace.jsonl" \
    --dump-world "461:$WORK/$run-dump.json" || fail "the $run run exited with $?"
done
python3 - "$WORK" "$ASSETS" <<'PY'
import json, sys
work, assets = sys.argv[1], sys.argv[2]

def body(dump):
    for e in json.load(open(dump))["entities"]:
        path = e["path"]
        if path.endswith("(Clone)/Body") and path.count("/") == 1:
            return e
    raise AssertionError("no character body in " + dump)

def start(trace):
    for line in open(trace):
        e = json.loads(line)
        if e["name"] == "RelocatePlayer":
            p = json.loads(e["payload"])
            return [p["x"], p["y"], p["z"]]
    raise AssertionError("no RelocatePlayer in " + trace)

base = json.load(open(f"{work}/assets/Resources/Players/CharacterBase.json"))
speed = next(c["speed"] for c in base["components"] if c["type"] == "Move360")

# Up: the swipe starts at frame 341 and pans from 342; the body moves in the
# physics steps of frames 343..461, one step of 1/60 s each, at full deflection.
s0, b = start(f"{work}/up-trace.jsonl"), body(f"{work}/up-dump.json")
walked = b["position"][2] - s0[2]
expected = speed * 0.75 * (461 - 343 + 1) / 60
assert abs(walked - expected) <= 0.05 * expected, (walked, expected)
assert abs(b["position"][0] - s0[0]) < 0.05, b["position"]
assert b["layer"] == 8 and "velocity" in b, b

# Left: Map1's left wall has its inner face at x = -8; the capsule's radius keeps
# the body's centre 0.35 off it.
b = body(f"{work}/left-dump.json")
x = b["position"][0]
assert -7.7 < x < -7.55, ("the wall did not stop the character where it stands", x)

# Lift at frame 462: "EndTouching" then "Explode", in that frame; the lift of
# the tap that started the stage explodes too, and nothing explodes before
# the stage starts.
events = [json.loads(l) for l in open(f"{work}/up-trace.jsonl")]
names = [e["name"] for e in events]
stage = names.index("InitStage")
assert "Explode" not in names[:stage], names[:stage]
lift = [e for e in events if e["frame"] == 462]
lift_names = [e["name"] for e in lift]
assert "EndTouching" in lift_names and "Explode" in lift_names, lift_names
assert lift_names.index("EndTouching") < lift_names.index("Explode"), lift_names
print(f"fight walk ok: walked {walked:.3f} of {expected:.3f}, stopped at x {x:.3f}")
PY
