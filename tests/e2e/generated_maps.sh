#!/usr/bin/env bash
# The generated maps in assets/ are what tools/maps/make_maps.py lays out
# today, and every layout there passes its own placement check.
source "$(dirname "$0")/lib.bash"
python3 "$ASSETS/../tools/maps/make_maps.py" --check >"$WORK/out" || fail "the generated maps are stale or misplaced"
echo "generated maps ok: $(wc -l <"$WORK/out") maps"
