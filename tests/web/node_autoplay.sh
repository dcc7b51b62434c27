#!/usr/bin/env bash
# The headless web build under node: the built-in player plays 18,000 frames
# (five minutes of game time) and must win stages. Its bus trace is then set
# beside the native build's for the same seed and frames, and where they
# part the first difference is shown. That is a report, not a failure: the
# desktop's C library and the browser build's round float trigonometry
# differently in the last bit (see engine/math/trig.h), and the desktop links
# Debian's Bullet, built with SSE, where the browser build has a scalar wasm
# build of the same source.
#
#   tests/web/node_autoplay.sh [NATIVE_BINARY]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
node_build="${ZS_WEB_DIR:-$root/build/web}/zombie-sweep-node.js"
native="${1:-}"
seed="${ZS_SEED:-7}"
frames=18000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

node --no-experimental-fetch "$node_build" --headless --autoplay --seed "$seed" --frames "$frames" \
  --data-dir "$work/web-save" --trace-events "$work/web.jsonl" 2>"$work/web.log" || {
  # (a JavaScript error quotes the minified loader: long lines are cut)
  echo "node_autoplay: the node build failed; its log ends:"; tail -20 "$work/web.log" | cut -c1-400; exit 1; }
wins="$(grep -c '"name":"PlayerOnGoal"' "$work/web.jsonl" || true)"
if [ "$wins" -lt 2 ]; then
  echo "node_autoplay: FAILED: $wins stage(s) won in $frames frames under node"
  tail -20 "$work/web.log" | cut -c1-400
  exit 1
fi
echo "node_autoplay: $wins stages won in $frames frames under node"

if [ -n "$native" ]; then
  if ! "$native" --headless --autoplay --seed "$seed" --frames "$frames" --data-dir "$work/native-save" \
    --trace-events "$work/native.jsonl" 2>"$work/native.log"; then
    echo "node_autoplay: the native build ($native) failed, so there is no comparison; its log ends:"
    tail -5 "$work/native.log"
  elif cmp -s "$work/native.jsonl" "$work/web.jsonl"; then
    echo "node_autoplay: the trace equals the native build's ($(wc -l <"$work/web.jsonl") events, seed $seed)"
  else
    echo "node_autoplay: the trace differs from the native build's (seed $seed); first difference:"
    diff <(cat "$work/native.jsonl") <(cat "$work/web.jsonl") | head -6 || true
  fi
fi
