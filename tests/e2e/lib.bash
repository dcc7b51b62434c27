# Shared by the end-to-end scripts: a scratch folder and a checker in Python.
set -euo pipefail
GAME="$1"
ASSETS="${2:-}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The first boss level of the catalogue: the first level past the fixed maps
# that falls on the boss period. With "unscaled", the first of them that no
# row of Data/Difficulty.json covers, whose map plays as it is made.
first_boss_level() {
  python3 - "$ASSETS/Resources/Data/MapsLoader.json" "$ASSETS/Resources/Data/Difficulty.json" "${1:-}" <<'PY'
import json, sys
c = json.load(open(sys.argv[1]))
rows = json.load(open(sys.argv[2]))["rows"] if sys.argv[3] == "unscaled" else []
n, level = c["bossFrequency"], len(c["maps"]) + 1
assert n > 0, "the catalogue has no boss period"
while level % n or any(r["from"] <= level <= r["to"] for r in rows):
    level += 1
print(level)
PY
}
