#!/usr/bin/env bash
# A broken required asset stops the program with status 1 and a message that
# names the file, the entity and the field; the save is not touched.
source "$(dirname "$0")/lib.bash"
cp -r "$ASSETS" "$WORK/assets"
mkdir -p "$WORK/data"
echo '{"useSound":0}' > "$WORK/data/prefs.json"
python3 - "$WORK/assets/Resources/00GameGlobal.json" <<'PY'
import json, sys
p = sys.argv[1]
t = json.load(open(p))
t["components"][0]["nonsense"] = 3
json.dump(t, open(p, "w"))
PY
set +e
"$GAME" --headless --frames 10 --assets "$WORK/assets" --data-dir "$WORK/data" 2>"$WORK/err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
grep -q "00GameGlobal.json" "$WORK/err" || fail "the message does not name the file: $(cat "$WORK/err")"
grep -q "nonsense" "$WORK/err" || fail "the message does not name the field: $(cat "$WORK/err")"
[ "$(grep -c "nonsense" "$WORK/err")" -eq 1 ] || fail "the message is not said once: $(cat "$WORK/err")"
[ "$(cat "$WORK/data/prefs.json")" = '{"useSound":0}' ] || fail "the save was touched"

# A missing scene is as fatal.
cp -r "$ASSETS" "$WORK/assets2"
rm "$WORK/assets2/Scenes/Game.json"
set +e
"$GAME" --headless --frames 10 --assets "$WORK/assets2" --data-dir "$WORK/data" 2>"$WORK/err2"
status=$?
set -e
[ "$status" -eq 1 ] || fail "missing scene: exit status $status, not 1"
grep -qi "game" "$WORK/err2" || fail "the message does not name the scene: $(cat "$WORK/err2")"
[ "$(wc -l < "$WORK/err2")" -eq 1 ] || fail "missing scene: not one line: $(cat "$WORK/err2")"
echo "broken assets ok"
