# Shared by the end-to-end scripts: a scratch folder and a checker in Python.
set -euo pipefail
GAME="$1"
ASSETS="${2:-}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
