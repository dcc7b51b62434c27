#!/usr/bin/env bash
# Instructions per measured frame of one zs_stage_bench run under callgrind,
# for a machine too busy for wall-clock figures:
#   bench/stage/callgrind_frames.sh BENCH --zombies 1000 --frames 100 [--raw]
# Prints the bench's own JSON line, then "instructions_per_frame N" (every
# thread) and "frame_thread_instructions_per_frame N" (the thread that plays
# the frames alone: a music track read ahead on a worker is not the frame's).
# The warm-up runs uninstrumented, so a long one (a pile-up) costs little.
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
valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes --dump-before=none \
  --callgrind-out-file="$WORK/cg.%p" "$BENCH" "$@" 2>"$WORK/log"
mapfile -t dumps < <(grep -l '^desc: Trigger: Client Request: measured' "$WORK"/cg.* | sort)
[ "${#dumps[@]}" -gt 0 ] || { echo "callgrind_frames.sh: no measured dump (built without valgrind/callgrind.h?)" >&2; exit 1; }
total=0
for d in "${dumps[@]}"; do total=$((total + $(sed -n 's/^summary: //p' "$d"))); done
# Thread 1 is the one that runs main, and with it every frame.
frame="$(sed -n 's/^summary: //p' "${dumps[0]}")"
echo "instructions_per_frame $((total / frames))"
echo "frame_thread_instructions_per_frame $((frame / frames))"
[ -z "${KEEP_DUMP:-}" ] || cp "${dumps[0]}" "$KEEP_DUMP"
