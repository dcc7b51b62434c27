#!/usr/bin/env bash
# A file the run was asked to write and could not (a full disk, a folder in
# its place, a frame never reached, a data folder that takes no file) gets one
# error line and a non-zero exit status, never a silent success.
source "$(dirname "$0")/lib.bash"
mkdir -p "$WORK/folder"
echo '{"frame":2,"touches":[{"x":1,"y":1}]}' > "$WORK/finger.jsonl"
check() {  # check "<what the error says>" args...
  local says="$1"
  shift
  set +e
  "$GAME" --headless --frames 100 --seed 3 "$@" 2>"$WORK/err"
  local status=$?
  set -e
  [ "$status" -ne 0 ] || fail "'$*' exited with 0"
  [ "$(grep -c -- "$says" "$WORK/err")" -eq 1 ] || fail "'$*' did not say '$says' once: $(cat "$WORK/err")"
}
data=(--data-dir "$WORK/data")
check "writing the event trace /dev/full failed" "${data[@]}" --trace-events /dev/full
check "cannot write the event trace $WORK/folder" "${data[@]}" --trace-events "$WORK/folder"
check "writing the input recording /dev/full failed" "${data[@]}" --record-input /dev/full \
  --replay-input "$WORK/finger.jsonl"
check "cannot write input recording $WORK/folder" "${data[@]}" --record-input "$WORK/folder"
check "writing the world dump /dev/full failed" "${data[@]}" --dump-world 90:/dev/full
check "cannot write the world dump $WORK/folder" "${data[@]}" --dump-world "90:$WORK/folder"
check "before that frame; nothing was written" "${data[@]}" --dump-world "500:$WORK/late.json"
[ ! -e "$WORK/late.json" ] || fail "a dump for a frame never reached was written"
check "Image \"/dev/full\" could not be written" "${data[@]}" --screenshot /dev/full
check "Image \"$WORK/folder\" could not be written" "${data[@]}" --screenshot "$WORK/folder"
check "/dev/full: cannot write the sound file" "${data[@]}" --audio-out /dev/full
check "$WORK/folder: cannot write the sound file" "${data[@]}" --audio-out "$WORK/folder"
check "$WORK/none/run.wav: cannot write the sound file" "${data[@]}" --audio-out "$WORK/none/run.wav"
# /proc lets no one create a file, root included.
check "cannot take the save" --data-dir /proc
echo "failed outputs ok"
