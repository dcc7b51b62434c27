#!/usr/bin/env bash
# An hour of game time (216000 frames) played by the built-in player in one
# run from a fresh save, store visits included. The run buys at least one
# skin, one pet and one ability, and the save it leaves (--print-save) is
# what its logs account for: every item owned beyond the first of its kind was
# bought exactly once ("item_acquired"), the item in use of each kind is the
# last one bought, and the coins are those credited less those spent. A coin
# is credited by each "AddProp" of the trace; the coin video adds the rest of
# its bonus at once, just before its own "AddProp" in the frame that leaves
# the stage, so each such bonus is 2 x the coins of its stage - 1.
source "$(dirname "$0")/lib.bash"
FRAMES=216000
SEED="${ZS_HOUR_RUN_SEED:-0}"

"$GAME" --headless --autoplay --frames "$FRAMES" --seed "$SEED" --data-dir "$WORK/data" \
  --trace-events "$WORK/trace.jsonl" 2>"$WORK/run.log" || fail "the run exited with $?"
"$GAME" --print-save --data-dir "$WORK/data" >"$WORK/save.json" 2>"$WORK/print.log" ||
  fail "--print-save exited with $?: $(cat "$WORK/print.log")"

if ! python3 - "$WORK" <<'PY'; then
import json, sys
work = sys.argv[1]
problems = []

def lines(name):
    with open(f"{work}/{name}") as f:
        return [json.loads(line) for line in f if line.strip()]

save = json.load(open(f"{work}/save.json"))
analytics = lines("data/analytics.jsonl")
trace = lines("trace.jsonl")

# Coins credited: one per "AddProp", and the coin video's bonus. A bonus is
# the "AddProp" raised in the frame of an "EndStage", just before it; the
# stage's coins are the "AddProp"s since its "InitStage".
addprops = 0
stage_coins = 0
bonuses = []
for i, e in enumerate(trace):
    name = e["name"]
    if name == "InitStage":
        stage_coins = 0
    elif name == "AddProp":
        following = trace[i + 1] if i + 1 < len(trace) else None
        if following and following["name"] == "EndStage" and following["frame"] == e["frame"]:
            bonuses.append(stage_coins)
        else:
            stage_coins += 1
        addprops += 1
credited = addprops + sum(2 * p - 1 for p in bonuses)

# The coin videos' reports agree: each bonus stage reported its coins.
coin_finishes = []
after_coin_video = False
for a in analytics:
    if a["event"] == "rewarded_triggered":
        after_coin_video = a["properties"].get("placement") == "coins_reward"
    elif a["event"] == "level_finish":
        if after_coin_video:
            coin_finishes.append(int(a["properties"]["currency_obtained"]))
        after_coin_video = False
# In order; a video that was not watched to the end gives no bonus.
reported = iter(p for p in coin_finishes if p > 0)
if not all(any(p == r for r in reported) for p in bonuses):
    problems.append(f"coin video bonuses for stages of {bonuses} coins, but the coin video "
                    f"reported stages of {coin_finishes} coins")

bought = [a["properties"] for a in analytics if a["event"] == "item_acquired"]
spent = sum(b["price"] for b in bought)
if save["currency1"] < 0:
    problems.append(f"{save['currency1']} coins")
if save["currency1"] != credited - spent:
    problems.append(f"{save['currency1']} coins saved, but {credited} credited ({addprops} \"AddProp\", "
                    f"coin video bonuses for stages of {bonuses} coins) - {spent} spent = {credited - spent}")

kinds = {"skin": ("skins", "currentSkin"), "pet": ("pets", "currentPet"),
         "hability": ("habilities", "currentHability")}
for kind, (owned_key, current_key) in kinds.items():
    owned = save[owned_key]
    of_kind = [b for b in bought if b["type"] == kind]
    ids = [b["type_id"] for b in of_kind]
    if not of_kind:
        problems.append(f"no {kind} was bought")
    for i, flag in enumerate(owned):
        if i == 0:
            continue
        n = ids.count(i)
        if flag == 1 and n != 1:
            problems.append(f"{kind} {i} is owned but was bought {n} time(s)")
        if flag != 1 and n:
            problems.append(f"{kind} {i} was bought but is not owned ({owned_key}[{i}] = {flag})")
    for i in ids:
        if not 0 < i < len(owned):
            problems.append(f"{kind} {i} was bought but has no place in {owned_key}")
    current = save[current_key]
    if not 0 <= current < len(owned) or owned[current] != 1:
        problems.append(f"the {kind} in use, {current}, is not owned")
    elif of_kind and current != of_kind[-1]["type_id"]:
        problems.append(f"the {kind} in use is {current}, not the last bought, {of_kind[-1]['type_id']}")

finished = [a["properties"] for a in analytics if a["event"] == "level_finish"]
won = [p["level_id"] for p in finished if p["result"] == "success"]
by_kind = {k: len([b for b in bought if b["type"] == k]) for k in kinds}
print(f"levels won: {len(won)} (last {won[-1] if won else None}); bought {by_kind} for {spent} coins; "
      f"credited {credited} ({addprops} \"AddProp\", {len(bonuses)} coin video bonus(es)); "
      f"coins at the end {save['currency1']}")
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
PY
  echo "the player's last lines:" >&2
  grep "autoplay:" "$WORK/run.log" | tail -n 25 >&2 || true
  fail "the hour run's save does not add up"
fi
echo "hour run ok with seed $SEED"
