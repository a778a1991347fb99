#!/usr/bin/env bash
# A headless run on the default content leaves a preference store with its table,
# and the content passes the author's check.
set -euo pipefail
game=$1 author=$2 assets=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$game" --headless --frames 120 --seed 1 --data-dir "$data" --assets "$assets"
python3 - "$data/prefs.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
schema = db.execute("SELECT sql FROM sqlite_master WHERE type='table' AND name='prefs'").fetchone()
assert schema and schema[0] == "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)", schema
print("prefs table present")
PY

"$author" --assets "$assets" check

# --timings: one line per level reload (here the one Next of two levels) and a summary.
"$game" --headless --autoplay 2 --timings --seed 1 --no-services --data-dir "$data" --assets "$assets" >"$data/out"
loads=$(grep -c '^timing: level load [0-9.]* ms = [0-9.]* frames' "$data/out" || true)
[ "$loads" -eq 1 ] && grep -q '^timing: 1 level loads: median [0-9.]* ms' "$data/out" ||
  { echo "--timings: $loads load lines"; grep '^timing:' "$data/out"; exit 1; }

# A bad option and unusable content give one line and a non-zero status, never a crash.
set +e
"$game" --headless --frames -3 2>"$data/err"; status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$data/err")" -eq 1 ] || { echo "bad option: status $status"; cat "$data/err"; exit 1; }
mkdir "$data/empty"
"$game" --headless --frames 1 --data-dir "$data" --assets "$data/empty" 2>"$data/err"; status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$data/err")" -eq 1 ] || { echo "bad content: status $status"; cat "$data/err"; exit 1; }
echo "headless run checks passed"
