#!/usr/bin/env bash
# --level against the player's own data folder reads the save but writes
# nothing; pointed at a folder of its own with --data-dir it saves as usual.
source "$(dirname "$0")/lib.bash"
export XDG_DATA_HOME="$WORK/xdg"
home="$XDG_DATA_HOME/zombie-sweep"
"$GAME" --headless --frames 5 --data-dir "$home" --level 7 || fail "the --data-dir run exited with $?"
cp "$home/prefs.json" "$WORK/saved.json"
"$GAME" --headless --frames 5 --level 3 2>"$WORK/err" || fail "the --level run exited with $?"
cmp -s "$home/prefs.json" "$WORK/saved.json" || fail "--level without --data-dir changed the save"
grep -q "is read but not written" "$WORK/err" || fail "the run did not say that it keeps the save: $(cat "$WORK/err")"
# The stored level is still the one saved with --data-dir: a tap starts level 7.
for f in $(seq 300 305); do echo "{\"frame\":$f,\"touches\":[{\"x\":270,\"y\":480}]}"; done > "$WORK/tap.jsonl"
rm -f "$home/analytics.jsonl"
"$GAME" --headless --frames 400 --replay-input "$WORK/tap.jsonl" || fail "the plain run exited with $?"
python3 - "$home/analytics.jsonl" <<'PY'
import json, sys
starts = [json.loads(l) for l in open(sys.argv[1]) if '"level_start"' in l]
assert len(starts) == 1 and starts[0]["properties"]["level_id"] == 7, starts
print("level keeps save ok")
PY
