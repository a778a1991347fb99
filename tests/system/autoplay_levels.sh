#!/usr/bin/env bash
# The built-in player finishes every level of the default catalogue and wraps to
# the first: after 12 completed levels of 10, the first two (already found in
# full) complete at once, and the stored index points at the third.
set -euo pipefail
game=$1 assets=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$game" --headless --seed 7 --autoplay 12 --data-dir "$data" --assets "$assets" --state-out "$data/state.json" \
  >"$data/out" 2>"$data/err" || { cat "$data/out" "$data/err"; exit 1; }
grep '^autoplay:' "$data/out"
python3 - "$data/out" "$data/state.json" <<'PY'
import json, re, sys
lines = [l for l in open(sys.argv[1]) if l.startswith("autoplay:")]
levels = [int(re.match(r"autoplay: level (\d+) complete", l).group(1)) for l in lines]
assert levels == list(range(10)) + [0, 1], levels
state = json.load(open(sys.argv[2]))
assert state["currentLevel"] == 2, state["currentLevel"]
counts = state["storedCounts"]
assert len(counts) == 30 and all(v == 3 for v in counts.values()), counts
assert state["timeScale"] == 0, "the last level ended on its panel"
print("autoplay wrapped after the last level with every count stored")
PY
