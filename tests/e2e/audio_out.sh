#!/usr/bin/env bash
# --audio-out writes the headless run's mixed sound as a 16-bit stereo 48 kHz
# WAV exactly as long as the run (800 frames of sound per 1/60 s frame); a
# window run is refused (status 2), and a flag without a file too.
source "$(dirname "$0")/lib.bash"
cd "$WORK"
"$GAME" --headless --frames 90 --seed 5 --data-dir "$WORK/data" --audio-out run.wav 2>err ||
  fail "the recorded run failed: $(cat err)"
python3 - run.wav <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
assert b[:4] == b"RIFF" and b[8:16] == b"WAVEfmt ", "no RIFF/WAVE header"
assert struct.unpack_from("<I", b, 4)[0] == len(b) - 8, "RIFF length"
fmt, channels, rate, byte_rate, align, bits = struct.unpack_from("<HHIIHH", b, 20)
assert (fmt, channels, rate, byte_rate, align, bits) == (1, 2, 48000, 192000, 4, 16), (fmt, channels, rate, bits)
assert b[36:40] == b"data", "no data chunk"
n = struct.unpack_from("<I", b, 40)[0]
assert n == len(b) - 44, "data length"
assert n == 90 * 800 * 4, f"{n // 4} frames of sound for 90 frames of game, not {90 * 800}"
PY
for args in "--audio-out run2.wav" "--headless --audio-out"; do
  set +e
  # shellcheck disable=SC2086
  "$GAME" --frames 5 --data-dir "$WORK/data" $args 2>err
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "'$args': exit status $status, not 2"
  [ "$(wc -l < err)" -ge 1 ] && grep -q -- "--audio-out" err || fail "'$args': no clear error: $(cat err)"
done
[ ! -e run2.wav ] || fail "a refused run wrote its sound file"
echo "audio out ok"
