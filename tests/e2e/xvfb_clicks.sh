#!/usr/bin/env bash
# The mouse plays the game in a real window: under Xvfb, with Mesa's software
# GL, xdotool clicks the lobby to start level 1, holds the left button and
# drags it up until the character reaches the goal while the guns shoot the
# two zombies in the way, clicks "next level" on the victory summary where the
# Game scene lays it out for the window, and clicks the lobby again; the
# analytics log shows level 1 won and level 2 started, and the bus trace the
# whole cycle. Level 1 is the shipped one: a newcomer who only holds and drags
# toward the goal wins it, in real time and on a loaded machine too, since its
# few slow zombies give the guns seconds where they need a fraction of one.
source "$(dirname "$0")/lib.bash"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/bootstrap installs it)"
done

XVFB_PID="" GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
show_log() { echo "--- game log (last lines)" >&2; tail -n 30 "$WORK/run.log" >&2 || true; }
die() { show_log; fail "$@"; }

# A display of our own: Xvfb picks the first free number and writes it back.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb did not start: $(tail -n 5 "$WORK/xvfb.log")"
export DISPLAY=":$(head -n 1 "$WORK/display")"

# Software GL, as on a machine without a GPU; no sound card needed.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy
# A short house video, so the interstitial after "next level" closes by itself.
export ZS_ADS_VIDEO_SECONDS=1
"$GAME" --assets "$ASSETS" --level 1 --seed 5 --data-dir "$WORK/data" --trace-events "$WORK/trace.jsonl" \
  >"$WORK/run.log" 2>&1 &
GAME_PID=$!

# count NAME: how many times the bus raised NAME so far.
count() {
  local n
  n="$(grep -c "\"name\":\"$1\"" "$WORK/trace.jsonl" 2>/dev/null)" || true
  echo "${n:-0}"
}
alive_or_die() {
  kill -0 "$GAME_PID" 2>/dev/null || die "the game exited before the clicks were done"
  [ "$(count PlayerDead)" -eq 0 ] || die "a zombie caught the character"
}
# wait_for NAME N SECONDS: until NAME was raised N times.
wait_for() {
  local deadline=$((SECONDS + $3))
  while [ "$(count "$1")" -lt "$2" ]; do
    alive_or_die
    [ $SECONDS -lt $deadline ] || die "no \"$1\" (#$2) within $3 s"
    sleep 0.2
  done
}

WID="$(timeout 60 xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1)" || true
[ -n "$WID" ] || die "no window of the game appeared on $DISPLAY"
eval "$(xdotool getwindowgeometry --shell "$WID")"
W="$WIDTH" H="$HEIGHT"
# Positions below are window pixels, origin top left, as xdotool takes them.
at() { xdotool mousemove --window "$WID" "$1" "$2"; }
click() { at "$1" "$2"; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; }

wait_for ShowBanner 1 120
# A tap in the middle of the lobby starts the stage.
click $((W / 2)) $((H / 2))
wait_for InitStage 1 30

# The finger goes down and drags 100 pixels up the screen, and nothing else:
# the character walks the street to its goal while both guns shoot the
# zombies ahead.
x=$((W / 2)) y=$((H / 2))
at "$x" "$y"
xdotool mousedown 1
for step in 1 2 3 4 5; do at "$x" $((y - step * 20)); sleep 0.05; done
wait_for PlayerOnGoal 1 120
xdotool mouseup 1
wait_for PlayerOnGoalEnd 1 30

# "next level" on the victory summary: the Game scene's layout for this window.
read -r NX NY < <(python3 - "$ASSETS/Scenes/Game.json" "$W" "$H" <<'PY'
import json, sys
scene, w, h = json.load(open(sys.argv[1])), float(sys.argv[2]), float(sys.argv[3])

def find(entities, path):
    name, _, rest = path.partition("/")
    for e in entities:
        if e["name"] == name:
            return e if not rest else find(e.get("children", []), rest)
    raise SystemExit(f"no {path} in the Game scene")

def comp(e, kind):
    return next(c for c in e["components"] if c["type"] == kind)

def place(parent, rt):
    # A rect transform inside its parent's rect (x, y, w, h; y up): the pivot
    # sits at the anchors' point plus anchoredPosition.
    px, py, pw, ph = parent
    (ax0, ay0), (ax1, ay1), (vx, vy) = rt["anchorMin"], rt["anchorMax"], rt["pivot"]
    width = pw * (ax1 - ax0) + rt["sizeDelta"][0]
    height = ph * (ay1 - ay0) + rt["sizeDelta"][1]
    x = px + pw * (ax0 + (ax1 - ax0) * vx) + rt["anchoredPosition"][0]
    y = py + ph * (ay0 + (ay1 - ay0) * vy) + rt["anchoredPosition"][1]
    return (x - vx * width, y - vy * height, width, height)

entities = scene["entities"] if isinstance(scene, dict) else scene
canvas = find(entities, "Canvas")
ref = comp(canvas, "Canvas").get("referenceResolution", [1080, 1920])
assert comp(canvas, "Canvas").get("screenMatchMode") == "Shrink", "the layout below assumes Shrink"
scale = min(w / ref[0], h / ref[1])
# The canvas's rect in reference units: the whole window, divided by the scale.
rect = (0, 0, w / scale, h / scale)
path = "Canvas"
for name in ["Stage", "Victory", "Panel", "Buttons"]:
    path += "/" + name
    rect = place(rect, comp(find(entities, path), "RectTransform"))
buttons = find(entities, path)
group = comp(buttons, "VerticalLayoutGroup")
assert group.get("childAlignment", "UpperCenter") == "UpperCenter", group
top = rect[1] + rect[3] - group.get("padding", {}).get("top", 0)
first = next(c for c in buttons["children"] if c.get("active", True))
assert first["name"] == "NextLevel", first["name"]
height = comp(first, "RectTransform")["sizeDelta"][1]
x, y = rect[0] + rect[2] / 2, top - height / 2
print(round(x * scale), round(h - y * scale))
PY
)
[ -n "$NY" ] || die "could not place the next-level button"
sleep 0.5  # the summary lays its buttons out a frame after it opens
click "$NX" "$NY"
wait_for ReloadStage 1 30
# The new level's lobby takes the next tap, once the interstitial has closed.
for _ in $(seq 20); do
  [ "$(count InitStage)" -ge 2 ] && break
  sleep 1
  click $((W / 2)) $((H / 2))
done
wait_for InitStage 2 5

kill -INT "$GAME_PID"
rc=0
wait "$GAME_PID" || rc=$?
GAME_PID=""
[ "$rc" -eq 0 ] || die "the game exited with $rc after Ctrl+C"
python3 - "$WORK/data/analytics.jsonl" "$WORK/trace.jsonl" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
finish = [e["properties"] for e in events if e["event"] == "level_finish"]
assert finish and finish[0]["level_id"] == 1 and finish[0]["result"] == "success", finish
# The click hit "next level" itself: its placement report, not another button's.
placements = [e["properties"]["placement"] for e in events if e["event"] == "interstitial_triggered"]
assert placements[:1] == ["level_end"], placements
starts = [e["properties"]["level_id"] for e in events if e["event"] == "level_start"]
assert starts[:2] == [1, 2], starts
trace = [json.loads(l)["name"] for l in open(sys.argv[2])]
cycle = ["InitTouch", "InitStage", "PlayerOnGoal", "PlayerOnGoalEnd", "EndStage", "ReloadStage",
         "InitTouch", "InitStage"]
at = 0
for n in trace:
    if at < len(cycle) and n == cycle[at]:
        at += 1
assert at == len(cycle), "the clicks stopped after %s" % cycle[:at]
print("xvfb clicks ok: level 1 won by the mouse, level 2 started")
PY
