#!/usr/bin/env bash
# A long run: the built-in player finishes 500 levels (the catalogue over and over,
# each wrap reloading every level). The run must end cleanly, with no sanitizer
# report in a sanitizer build (whose leak check runs at exit). How much memory the
# run holds as it goes is measured by bench/soak.sh.
set -euo pipefail
game=$1 assets=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$game" --headless --seed 11 --autoplay 500 --no-services --data-dir "$data" --assets "$assets" \
  >"$data/out" 2>"$data/err" || { tail -n 20 "$data/out" "$data/err"; exit 1; }
if grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$data/err"; then exit 1; fi
completed=$(grep -c '^autoplay: level [0-9]* complete' "$data/out")
[[ $completed -eq 500 ]] || { echo "$completed of 500 levels completed" >&2; exit 1; }
echo "500 levels completed"
