#!/usr/bin/env bash
# Zombies come for a character that stands still: a tap starts the stage and
# no finger follows; on the first boss level, with the difficulty table
# emptied, the zombies wake, chase and kill it ("PlayerDead") once, the boss
# calling a horde on the way. Level 1 waits for a newcomer instead: its
# zombies sleep until the character comes near, so one who has not yet
# found the drag is not killed for it.
source "$(dirname "$0")/lib.bash"
for f in $(seq 300 305); do echo "{\"frame\":$f,\"touches\":[{\"x\":270,\"y\":480}]}"; done > "$WORK/tap.jsonl"
# The zombies are counted from the map file, so the boss map must play as it
# is made: a copy of the content whose difficulty table is empty.
cp -r "$ASSETS" "$WORK/assets"
python3 - "$WORK/assets/Resources/Data/Difficulty.json" <<'PY'
import json, sys
table = json.load(open(sys.argv[1]))
table["rows"] = []
json.dump(table, open(sys.argv[1], "w"))
PY
BOSS="$(first_boss_level)"
for level in 1 $BOSS; do
  "$GAME" --headless --frames 2400 --seed 11 --level "$level" --data-dir "$WORK/data-$level" \
    --assets "$WORK/assets" \
    --replay-input "$WORK/tap.jsonl" --trace-events "$WORK/trace-$level.jsonl" \
    || fail "the level $level run exited with $?"
done
python3 - "$WORK" "$ASSETS" "$BOSS" <<'PY'
import json, math, sys
work, assets, boss = sys.argv[1], sys.argv[2], int(sys.argv[3])

def map_zombies(level):
    """The zombies the level's own spawners place."""
    for line in open(f"{work}/data-{level}/analytics.jsonl"):
        e = json.loads(line)
        if e["event"] == "level_start":
            name = e["properties"]["internal_level_id"]
    folder = "InitialMaps" if level == 1 else "BossMaps"
    m = json.load(open(f"{assets}/Resources/{folder}/{name}.json"))
    total = 0
    def walk(node):
        nonlocal total
        for c in node.get("components", []):
            if c["type"] == "EnemiesGeneration":
                r = c["prefab_radious"]
                total += math.floor(c["size"][0] / r + 1e-4) * math.floor(c["size"][1] / r + 1e-4)
        for child in node.get("children", []):
            walk(child)
    walk(m)
    return name, total
for level in (1, boss):
    events = [json.loads(l) for l in open(f"{work}/trace-{level}.jsonl")]
    names = [e["name"] for e in events]
    assert names.count("InitStage") == 1, (level, names.count("InitStage"))
    if level == 1:
        assert "PlayerDead" not in names and "EnemyDie" not in names, \
            "level 1: a character standing at the start was found by its zombies"
        print("level 1: the standing character is left alone for the whole run")
        continue
    start = events[names.index("InitStage")]["frame"]
    dead = [e["frame"] for e in events if e["name"] == "PlayerDead"]
    assert len(dead) == 1, (f"level {level}: the standing character died {len(dead)} times", dead)
    assert dead[0] > start, (level, dead, start)
    name, own = map_zombies(level)
    if level == boss:
        assert names.count("EnemyDie") > own, (f"{name}: {names.count('EnemyDie')} kills, no more than "
                                               f"its own {own} zombies: no horde came")
    print(f"level {level} ({name}): killed {(dead[0] - start) / 60:.1f} s into the stage, "
          f"{names.count('EnemyDie')} zombies shot on the way")
PY
