#!/usr/bin/env bash
# zs_stage_bench still runs both ways and prints its one line of valid JSON
# with every figure; bad flags get one line and exit 2. Nothing is timed.
set -euo pipefail
BENCH="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for mode in "" "--raw"; do
  # shellcheck disable=SC2086
  "$BENCH" --zombies 24 --frames 5 --warmup 2 $mode >"$WORK/out" || fail "'$mode' run failed"
  python3 - "$WORK/out" "$mode" <<'PY' || fail "'$mode' printed no valid figures"
import json, sys
lines = open(sys.argv[1]).read().splitlines()
assert len(lines) == 1, lines
f = json.loads(lines[0])
assert f["zombies"] == 24 and f["frames"] == 5, f
for key in ("ms_per_frame", "physics_ms", "navigation_ms", "game_ms", "allocs_per_frame", "mean_distance"):
    assert isinstance(f[key], (int, float)) and f[key] >= 0, key
assert f.get("raw", False) == (sys.argv[2] == "--raw"), f
PY
done

for args in "" "--zombies 10" "--zombies 0 --frames 5" "--zombies ten --frames 5" \
            "--zombies 10 --frames" "--zombies 10 --frames 5 --fast"; do
  set +e
  # shellcheck disable=SC2086
  "$BENCH" $args >"$WORK/out" 2>"$WORK/err"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "'$args' exited with $status, not 2"
  [ ! -s "$WORK/out" ] || fail "'$args' printed figures"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "'$args' did not give one error line"
done
echo "stage bench ok"
