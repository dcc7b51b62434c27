#!/usr/bin/env bash
# The save outlives what is done to the game from outside:
# - an output file (trace, recording, dump, screenshot, sound) that is the
#   save, its backup, a temporary file of a save or a copy set aside, under
#   any name, is refused with status 2 and the save stays byte for byte;
# - a run killed with -9 after a stage ended keeps that stage;
# - --print-save shows what the game would load, from the backup when the
#   main file's record cannot be read, and says which file that was;
# - a replay that is a folder gives one line and status 1.
source "$(dirname "$0")/lib.bash"
cd "$WORK"
data="$WORK/data"
"$GAME" --headless --frames 5 --data-dir "$data" || fail "the first run exited with $?"
"$GAME" --headless --frames 5 --data-dir "$data" || fail "the second run exited with $?"
[ -f "$data/prefs.json.bak" ] || fail "two runs left no backup"
ln -s "$data/prefs.json" link.json
ln "$data/prefs.json.bak" hard.json
mkdir sub
sums() { md5sum "$data"/prefs.json* link.json hard.json; }
before="$(sums)"

refused() {  # refused <output flag> <path> [more args]
  local flag="$1" path="$2"
  shift 2
  local value="$path"
  [ "$flag" = --dump-world ] && value="1:$path"
  set +e
  "$GAME" --headless --frames 5 "$@" "$flag" "$value" 2>err
  local status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$flag $value $*: exit status $status, not 2"
  grep -q "is a file of the save in" err || fail "$flag $value: no clear error: $(cat err)"
  [ "$(sums)" = "$before" ] || fail "$flag $value changed the save"
}
for flag in --trace-events --record-input --dump-world --screenshot --audio-out; do
  for path in "$data/prefs.json" "$data/./prefs.json" sub/../data/prefs.json link.json hard.json \
              "$data/prefs.json.bak" "$data/prefs.json.tmp-a1B2c3" "$data/prefs.json.bad-20270101T000000Z"; do
    refused "$flag" "$path" --data-dir "$data"
  done
done
# The default folder, also for a trial run that writes no save of its own.
mv "$data" "$WORK/zombie-sweep"
export XDG_DATA_HOME="$WORK"
data="$WORK/zombie-sweep"
rm link.json && ln -s "$data/prefs.json" link.json
before="$(sums)"
refused --screenshot "$data/prefs.json"
refused --trace-events link.json --level 3
unset XDG_DATA_HOME

# A file beside the save is no file of it.
"$GAME" --headless --frames 5 --data-dir "$data" --trace-events "$data/trace.jsonl" ||
  fail "a trace beside the save was refused"

# Killed with -9 after the first stage ended: that stage is saved.
fresh="$WORK/fresh"
"$GAME" --headless --autoplay --frames 200000 --seed 3 --data-dir "$fresh" \
  --trace-events "$WORK/trace.jsonl" 2>/dev/null &
pid=$!
for _ in $(seq 600); do
  grep -q '"EndStage"' "$WORK/trace.jsonl" 2>/dev/null && break
  sleep 0.2
done
kill -9 "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -q '"EndStage"' "$WORK/trace.jsonl" || fail "no stage ended within two minutes"
"$GAME" --print-save --data-dir "$fresh" >save.json 2>err || fail "--print-save exited with $?: $(cat err)"
python3 - "$WORK/trace.jsonl" save.json "$fresh" <<'PY'
import json, sys
events = [json.loads(l)["name"] for l in open(sys.argv[1]) if l.strip()]
wins = events[:events.index("EndStage")].count("PlayerOnGoalEnd")
save = json.load(open(sys.argv[2]))
assert save["from"] == sys.argv[3] + "/prefs.json", save["from"]
assert save["currentLevel"] >= 1 + wins, (save["currentLevel"], wins)
PY

# A record that cannot be read, beside a good backup: the game plays the
# backup's, and --print-save says so.
python3 - "$fresh" <<'PY'
import json, sys
d = sys.argv[1]
p = json.load(open(f"{d}/prefs.json"))
json.dump(p, open(f"{d}/prefs.json.bak", "w"))
p["progress"] = None
p["useSound"] = 0
json.dump(p, open(f"{d}/prefs.json", "w"))
PY
"$GAME" --print-save --data-dir "$fresh" >save2.json 2>err || fail "--print-save exited with $?: $(cat err)"
python3 - save.json save2.json "$fresh" <<'PY'
import json, sys
first, second = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
assert second["from"] == sys.argv[3] + "/prefs.json.bak", second["from"]
for key in ("currentLevel", "currency1", "skins", "pets", "habilities"):
    assert second[key] == first[key], key
assert second["settings"]["useSound"] == 0, second["settings"]
assert set(second["settings"]) >= {"useVibration", "useSound", "useControll", "disableAdds",
                                   "musicVolume", "effectsVolume", "reduceCameraShake"}
PY
ls "$fresh" | grep -q "bad-" && fail "--print-save moved a file"

# A replay that is a folder.
set +e
"$GAME" --headless --frames 5 --data-dir "$data" --replay-input sub 2>err
status=$?
set -e
[ "$status" -eq 1 ] || fail "--replay-input sub: exit status $status, not 1"
[ "$(wc -l <err)" -eq 1 ] && grep -q "cannot read input replay sub (it is a folder)" err ||
  fail "--replay-input sub: $(cat err)"
echo "save guards ok"
