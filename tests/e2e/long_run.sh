#!/usr/bin/env bash
# Half an hour of game time (108000 frames) played by the built-in player in
# one run from a fresh save: at least ten levels won, the first boss level
# among them; at least one death, answered by the rewarded continue
# ("Alive"); the saved level advanced by exactly the number of wins; and the
# analytics hold the level reports and both kinds of video placement.
source "$(dirname "$0")/lib.bash"
BOSS="$(first_boss_level)"
FRAMES=108000
SEED="${ZS_LONG_RUN_SEED:-0}"

"$GAME" --headless --autoplay --frames "$FRAMES" --seed "$SEED" --data-dir "$WORK/data" \
  --trace-events "$WORK/trace.jsonl" 2>"$WORK/run.log" || fail "the run exited with $?"

if ! python3 - "$WORK" "$BOSS" <<'PY'; then
import json, sys
work, boss = sys.argv[1], int(sys.argv[2])
problems = []

def lines(name):
    with open(f"{work}/{name}") as f:
        return [json.loads(line) for line in f if line.strip()]

events = [e["name"] for e in lines("trace.jsonl")]
count = {n: events.count(n) for n in ("PlayerOnGoal", "PlayerDead", "Alive")}
analytics = lines("data/analytics.jsonl")
finished = [a["properties"] for a in analytics if a["event"] == "level_finish"]
won = [p["level_id"] for p in finished if p["result"] == "success"]
print(f"levels won: {won}; deaths {count['PlayerDead']}, continues {count['Alive']}")

if len(won) < 10:
    problems.append(f"{len(won)} level(s) won, not 10 or more")
# The run may end on a victory summary, before the level is reported won.
if count["PlayerOnGoal"] not in (len(won), len(won) + 1):
    problems.append(f"{count['PlayerOnGoal']} PlayerOnGoal for {len(won)} level(s) reported won")
if boss not in won:
    problems.append(f"the first boss level, {boss}, is not among those won")
if count["PlayerDead"] < 1:
    problems.append("the character never died")
if count["Alive"] < 1:
    problems.append("no death was answered by the rewarded continue (no \"Alive\")")

for event, placements in (("rewarded_triggered", {"to_alive", "coins_reward"}),
                          ("interstitial_triggered", {"level_end"})):
    seen = {a["properties"].get("placement") for a in analytics if a["event"] == event}
    if not placements <= seen:
        problems.append(f"\"{event}\" reported placements {sorted(p for p in seen if p)}, "
                        f"not all of {sorted(placements)}")

with open(f"{work}/won", "w") as f:
    f.write(str(len(won)))
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
PY
  echo "the player's last lines:" >&2
  grep "autoplay:" "$WORK/run.log" | tail -n 25 >&2 || true
  fail "the long run fell short"
fi

# The save holds the level after the last one won: the next run starts it.
# (The run began from a fresh save, on level 1.)
won="$(cat "$WORK/won")"
mv "$WORK/data/analytics.jsonl" "$WORK/analytics-run.jsonl"
"$GAME" --headless --autoplay --frames 400 --seed "$SEED" --data-dir "$WORK/data" 2>"$WORK/next.log" ||
  fail "the run after the long one exited with $?"
python3 - "$WORK/data/analytics.jsonl" "$((1 + won))" <<'PY'
import json, sys
starts = [json.loads(l) for l in open(sys.argv[1]) if '"level_start"' in l]
assert starts, "the run after the long one started no level"
level = starts[0]["properties"]["level_id"]
assert level == int(sys.argv[2]), f"the save holds level {level}, not 1 + the levels won = {sys.argv[2]}"
PY
echo "long run ok: $won levels won with seed $SEED"
