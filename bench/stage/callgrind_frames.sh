#!/usr/bin/env bash
# Instructions per measured frame of one zs_stage_bench run under callgrind,
# for a machine too busy for wall-clock figures:
#   bench/stage/callgrind_frames.sh BENCH --zombies 1000 --frames 100 [--raw]
# Prints the bench's own JSON line, then "instructions_per_frame N".
set -euo pipefail
BENCH="$1"; shift
frames=""
args=("$@")
for ((i = 0; i < ${#args[@]}; ++i)); do
  [ "${args[$i]}" = "--frames" ] && frames="${args[$((i + 1))]}"
done
[ -n "$frames" ] || { echo "callgrind_frames.sh: --frames is required" >&2; exit 2; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
valgrind --tool=callgrind --dump-before=none --callgrind-out-file="$WORK/cg.%p" "$BENCH" "$@" 2>"$WORK/log"
dump="$(grep -l '^desc: Trigger: Client Request: measured' "$WORK"/cg.* | head -1)"
[ -n "$dump" ] || { echo "callgrind_frames.sh: no measured dump (built without valgrind/callgrind.h?)" >&2; exit 1; }
total="$(sed -n 's/^summary: //p' "$dump")"
echo "instructions_per_frame $((total / frames))"
[ -z "${KEEP_DUMP:-}" ] || cp "$dump" "$KEEP_DUMP"
