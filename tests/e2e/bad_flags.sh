#!/usr/bin/env bash
# Bad flags get the usage text and exit status 2; nothing runs.
source "$(dirname "$0")/lib.bash"
for args in "--bogus" "--frames" "--frames -3" "--frames ten" "--size 12x" "--size 50x50" \
            "--level 0" "--level 1000001" "--level 2147483647" "--stages 0" "--stages" "--dump-world 10" \
            "--dump-world 0:f" "--seed x" \
            "--autoplay --replay-input r.jsonl" "--autoplay Novice" "--autoplay bogus" "--autoplay --view-map InitialMaps/Map1" \
            "--language French" "--language spanish" "--frame-times frames.txt"; do
  set +e
  # shellcheck disable=SC2086
  "$GAME" --headless $args >"$WORK/out" 2>"$WORK/err"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "'$args' exited with $status, not 2"
  grep -q "usage: zombie-sweep" "$WORK/err" || fail "'$args' printed no usage text"
done
echo "bad flags ok"
