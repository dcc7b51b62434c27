#!/usr/bin/env bash
# The sound of a stage, as the sound card would get it: twenty seconds of
# level 1 played by the built-in player (--audio-out, headless). With sound on
# the mix holds music from the lobby on and, once the guns fire, effects on
# top of it: the same run with the effects turned down to nothing is quieter
# in the stage but not in the lobby. No stretch clips. A save whose sound
# switch is off gives silence from the first frame, music included.
source "$(dirname "$0")/lib.bash"
cd "$WORK"
FRAMES=1500  # the lobby, then about 20 s of the stage

run() {  # run NAME PREFS: one recorded run from a fresh data folder
  mkdir -p "data-$1"
  echo "$2" > "data-$1/prefs.json"
  "$GAME" --headless --autoplay --level 1 --seed 3 --frames "$FRAMES" --data-dir "data-$1" \
    --trace-events "$1.jsonl" --audio-out "$1.wav" 2>"$1.log" || fail "the $1 run failed: $(tail -n 5 "$1.log")"
}
run full '{"useSound":1}'
run music '{"useSound":1,"effectsVolume":0}'
run silent '{"useSound":0}'

python3 - <<'PY'
import json, struct, sys

def samples(name):
    b = open(name + ".wav", "rb").read()
    n = struct.unpack_from("<I", b, 40)[0] // 2
    return struct.unpack_from(f"<{n}h", b, 44)

def first_frame(name, event):
    for line in open(name + ".jsonl"):
        e = json.loads(line)
        if e["name"] == event:
            return e["frame"]
    sys.exit(f"FAIL: the {name} run raised no {event}")

def rms(s, a, b):  # over game frames a..b (800 stereo sound frames each)
    part = s[a * 1600:b * 1600]
    return (sum(x * x for x in part[::7]) / max(1, len(part[::7]))) ** 0.5

full, music, silent = samples("full"), samples("music"), samples("silent")
start = first_frame("full", "InitStage")
shots = first_frame("full", "EnemyDie")  # the guns have been firing by then
assert first_frame("music", "InitStage") == start, "the two runs started the stage on different frames"
problems = []
if any(silent):
    problems.append("sound switched off, yet %d samples are not silent" % sum(1 for x in silent if x))
lobby_full, lobby_music = rms(full, 30, start), rms(music, 30, start)
stage_full, stage_music = rms(full, shots, len(full) // 1600), rms(music, shots, len(music) // 1600)
print(f"rms: lobby {lobby_full:.0f} (music only {lobby_music:.0f}); "
      f"stage {stage_full:.0f} (music only {stage_music:.0f})")
if lobby_music < 300:
    problems.append(f"the lobby's music is all but silent (rms {lobby_music:.0f})")
if stage_music < 100:
    problems.append(f"no music under the stage (rms {stage_music:.0f} with the effects off)")
if stage_full < stage_music * 1.2:
    problems.append(f"the stage's effects add nothing to the music (rms {stage_full:.0f} vs {stage_music:.0f})")
clipped = sum(1 for x in full if x in (32767, -32768))
if clipped > len(full) // 10000:
    problems.append(f"{clipped} samples at full scale: the mix clips")
if problems:
    sys.exit("FAIL: " + "; ".join(problems))
PY
echo "stage sound ok"
