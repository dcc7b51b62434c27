# Shared by the end-to-end scripts: a scratch folder and a checker in Python.
set -euo pipefail
GAME="$1"
ASSETS="${2:-}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The first boss level of the catalogue: the first level past the fixed maps
# that falls on the boss period.
first_boss_level() {
  python3 - "$ASSETS/Resources/Data/MapsLoader.json" <<'PY'
import json, sys
c = json.load(open(sys.argv[1]))
n, level = c["bossFrequency"], len(c["maps"]) + 1
assert n > 0, "the catalogue has no boss period"
while level % n:
    level += 1
print(level)
PY
}