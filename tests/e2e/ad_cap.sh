#!/usr/bin/env bash
# Twenty minutes of game time (72000 frames) played by the novice from a
# fresh save, with ads on and the shipped network settings: the house
# network's frequency cap holds in analytics.jsonl. No interstitial starts
# before the third stage end of the run, and no two start within 90 s of
# each other (a headless run stamps its analytics with its own clock).
source "$(dirname "$0")/lib.bash"
FRAMES=72000
SEED=7

"$GAME" --headless --autoplay novice --frames "$FRAMES" --seed "$SEED" --data-dir "$WORK/data" \
  --trace-events "$WORK/trace.jsonl" 2>"$WORK/run.log" || fail "the run exited with $?"

python3 - "$WORK" "$ASSETS/Resources/Data/AdNetwork.json" <<'PY' || fail "the interstitial cap was broken"
import datetime, json, sys
work, settings = sys.argv[1], json.load(open(sys.argv[2]))
skip, gap = settings["interstitialSkipFirst"], settings["interstitialGapSeconds"]
assert skip == 2 and gap == 90, f"the shipped cap is {skip} requests and {gap} s, not 2 and 90"

def lines(name):
    with open(f"{work}/{name}") as f:
        return [json.loads(line) for line in f if line.strip()]

# The stage ends and the interstitial starts in the analytics' order. The
# novice leaves every stage through "level_finish" (next level after a win,
# giving up after a death), and the game asks for an interstitial just before
# it reports it: one shown at the third stage end follows two reports.
ends = sum(1 for e in lines("trace.jsonl") if e["name"] == "EndStage")
analytics = lines("data/analytics.jsonl")
left = 0
starts = []  # (stage ends reported before it, seconds)
for a in analytics:
    if a["event"] == "ad_impression" and a["properties"]["ad_format"] == "interstitial":
        t = datetime.datetime.fromisoformat(a["time"].replace("Z", "+00:00")).timestamp()
        starts.append((left, t))
    elif a["event"] == "level_finish":
        left += 1
requests = sum(1 for a in analytics if a["event"] == "interstitial_triggered")
print(f"{ends} stage ends, {requests} interstitial opportunities, {len(starts)} interstitials shown")
problems = []
if ends < 10:
    problems.append(f"only {ends} stage ends in the run: too few to test the cap")
if len(starts) < 2:
    problems.append(f"{len(starts)} interstitial(s) shown: the cap let none through twice")
for before, _ in starts[:1]:
    if before < 2:
        problems.append(f"an interstitial started after {before} stage end(s), before the third")
for (_, a), (_, b) in zip(starts, starts[1:]):
    if b - a < gap - 0.01:
        problems.append(f"two interstitials {b - a:.1f} s apart")
for p in problems:
    print("problem:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "ad cap ok"
