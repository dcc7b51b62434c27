#!/usr/bin/env bash
# The built-in player reaches the goal ("PlayerOnGoal") on the first three
# levels and on the first boss level (the first level past the fixed maps on
# the boss period), within 18000 frames; a second run with the same seed writes the same
# trace byte for byte; and its recorded finger, replayed without it, plays the
# same run again.
source "$(dirname "$0")/lib.bash"
BOSS="$(first_boss_level)"
LEVELS="1 2 3 $BOSS"
FRAMES=18000
SEED=11

play() {  # level, run name, extra flags...
  local level="$1" name="$2"
  shift 2
  "$GAME" --headless --frames "$FRAMES" --seed "$SEED" --level "$level" --data-dir "$WORK/data-$name" \
    --trace-events "$WORK/$name.jsonl" "$@" 2>"$WORK/$name.log"
}

# The runs are independent: four at a time.
pids=()
for level in $LEVELS; do
  play "$level" "a$level" --autoplay --record-input "$WORK/finger$level.jsonl" & pids+=($!)
  play "$level" "b$level" --autoplay & pids+=($!)
  if [ ${#pids[@]} -ge 4 ]; then
    for pid in "${pids[@]}"; do wait "$pid" || fail "a run exited with $?"; done
    pids=()
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || fail "a run exited with $?"; done

for level in $LEVELS; do
  if ! grep -q '"name":"PlayerOnGoal"' "$WORK/a$level.jsonl"; then
    echo "what the player did on level $level (last lines):" >&2
    grep "autoplay:" "$WORK/a$level.log" | tail -n 25 >&2 || true
    fail "the built-in player did not reach the goal of level $level in $FRAMES frames"
  fi
  cmp -s "$WORK/a$level.jsonl" "$WORK/b$level.jsonl" ||
    fail "two runs of level $level with seed $SEED wrote different traces"
done

# Replayed without the player, its finger gives the same trace.
for level in 1 $BOSS; do
  play "$level" "replay$level" --replay-input "$WORK/finger$level.jsonl" ||
    fail "the replay of level $level exited with $?"
  cmp -s "$WORK/a$level.jsonl" "$WORK/replay$level.jsonl" ||
    fail "the replay of the player's finger on level $level differs from its run"
  ! grep -q "autoplay:" "$WORK/replay$level.log" || fail "the replay of level $level ran the player"
done
echo "autoplay levels ok: $LEVELS"
