#!/usr/bin/env bash
# A replay file is only ever read: a recording that names it by another path,
# a symbolic link or a hard link is refused (status 2) and the replay stays as
# it was; a file without line breaks is refused by name and line (status 1).
source "$(dirname "$0")/lib.bash"
cd "$WORK"
echo '{"frame":300,"touches":[{"x":270,"y":480}]}' > f.jsonl
ln -s f.jsonl link.jsonl
ln f.jsonl hard.jsonl
mkdir sub
for other in ./f.jsonl "$WORK/f.jsonl" sub/../f.jsonl link.jsonl hard.jsonl; do
  for flag in --record-input --trace-events; do
    set +e
    "$GAME" --headless --frames 5 --data-dir "$WORK/data" --replay-input f.jsonl "$flag" "$other" \
      2>err
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "$flag $other: exit status $status, not 2"
    grep -q "is the file of --replay-input" err || fail "$flag $other: no clear error: $(cat err)"
    [ "$(cat f.jsonl)" = '{"frame":300,"touches":[{"x":270,"y":480}]}' ] || fail "$flag $other truncated the replay"
  done
done

set +e
"$GAME" --headless --frames 5 --data-dir "$WORK/data" --replay-input /dev/zero 2>err
status=$?
set -e
[ "$status" -eq 1 ] || fail "/dev/zero: exit status $status, not 1"
grep -q "/dev/zero:1: line longer than 65536 bytes" err || fail "/dev/zero: $(cat err)"
echo "replay guards ok"
