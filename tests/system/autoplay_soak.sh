#!/usr/bin/env bash
# A long run: the built-in player finishes 500 levels (the catalogue over and over,
# each wrap reloading every level). The run must end cleanly, with no sanitizer
# report in a sanitizer build, and the memory held after level 500 must be within
# 10% of the memory held after level 50: a leak per level would show as growth.
set -euo pipefail
game=$1 assets=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$game" --headless --seed 11 --autoplay 500 --no-services --data-dir "$data" --assets "$assets" \
  >"$data/out" 2>"$data/err" || { tail -n 20 "$data/out" "$data/err"; exit 1; }
if grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$data/err"; then exit 1; fi
python3 - "$data/out" <<'PY'
import re, sys
pattern = re.compile(r"autoplay: level \d+ complete: .*memory ([\d.]+) MB resident, ([\d.]+) MB heap")
memory = [tuple(map(float, m.groups())) for m in map(pattern.match, open(sys.argv[1])) if m]
assert len(memory) == 500, f"{len(memory)} levels completed"
(resident50, heap50), (resident500, heap500) = memory[49], memory[499]
print(f"after level 50: {resident50} MB resident, {heap50} MB heap; "
      f"after level 500: {resident500} MB resident, {heap500} MB heap")
assert resident500 <= resident50 * 1.10, "resident memory grew by more than 10%"
assert heap500 <= heap50 * 1.10, "heap grew by more than 10%"
PY
