#!/usr/bin/env bash
# Memory over a long run: the built-in player finishes LEVELS levels (default 500)
# and prints, after each, the process's resident memory and the allocator's live
# heap. Reports both after level 50 and after the last level, and whether the last
# is within 10% of level 50. Run it on a sanitizer build to soak under
# AddressSanitizer: bench/soak.sh build/asan/src/townspot
# Fails on a sanitizer report or a run that does not finish every level.
# Usage: bench/soak.sh TOWNSPOT_BINARY [LEVELS] [ASSETS_DIR]
set -euo pipefail
game=${1:?usage: bench/soak.sh TOWNSPOT_BINARY [LEVELS] [ASSETS_DIR]}
levels=${2:-500}
assets=${3:-$(cd "$(dirname "$0")/../assets" && pwd)}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

start=$(date +%s.%N)
"$game" --headless --seed 11 --autoplay "$levels" --no-services --data-dir "$data" --assets "$assets" \
  >"$data/out" 2>"$data/err" || { tail -n 20 "$data/out" "$data/err"; exit 1; }
end=$(date +%s.%N)
if grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$data/err"; then exit 1; fi
python3 - "$data/out" "$levels" "$start" "$end" <<'PY'
import re, sys
pattern = re.compile(r"autoplay: level \d+ complete: .*memory ([\d.]+) MB resident, ([\d.]+) MB heap")
memory = [tuple(map(float, m.groups())) for m in map(pattern.match, open(sys.argv[1])) if m]
levels = int(sys.argv[2])
if len(memory) != levels or levels < 50:
    sys.exit(f"{len(memory)} of {levels} levels completed (at least 50 are needed)")
(resident50, heap50), (residentLast, heapLast) = memory[49], memory[-1]
print(f"{levels} levels in {float(sys.argv[4]) - float(sys.argv[3]):.0f} s")
for name, at50, last in (("resident", resident50, residentLast), ("heap", heap50, heapLast)):
    ratio = last / at50
    verdict = "within 10%" if ratio <= 1.10 else "MORE than 10% above"
    print(f"{name}: {at50:.1f} MB after level 50, {last:.1f} MB after level {levels}: x{ratio:.3f}, {verdict}")
PY
