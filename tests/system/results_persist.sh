#!/usr/bin/env bash
# Results and the daily town survive restarts on the SQLite store: a first run
# finishes level 1 with the built-in player; a second opens the level list by a
# tap and finds level 1 listed with its stars and time, then taps Today; a third
# resumes the daily town where the second left it and finishes it, with a streak
# of one day stored; a fourth is back at level 2.
# Usage: results_persist.sh TOWNSPOT TOWNSPOT_AUTHOR ASSETS
set -euo pipefail
townspot=$1
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
run() {
  local name=$1
  shift
  "$townspot" --headless --no-services --seed 3 --date 2026-05-01 --assets "$assets" --data-dir "$work/data" \
    --state-out "$work/$name.json" "$@" > "$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
}
# The list button sits under the gear (492, 852), the Today row 122 units under the
# top of the 520-unit card centred on the screen; the headless view is the 540 x 960 reference.
cat > "$work/today.txt" <<'SCRIPT'
10 down 492 852
12 up 492 852
20 down 270 618
22 up 270 618
SCRIPT
cat > "$work/list.txt" <<'SCRIPT'
10 down 492 852
12 up 492 852
SCRIPT

run first --autoplay 1
run second --frames 16 --input-script "$work/list.txt"
run third --frames 30 --input-script "$work/today.txt"
run fourth --autoplay 1
run fifth --frames 3

python3 - "$work" <<'PY'
import json, sqlite3, sys
work = sys.argv[1]
def texts(name):
    state = json.load(open(f"{work}/{name}.json"))
    return {t["object"]: t["text"] for t in state["hudTexts"]}, state
listed, _ = texts("second")
row = listed.get("Caption", "")
assert row.startswith("Level 1") and "\u2605" in row, f"level 1 is not listed after a restart: {listed}"
third, _ = texts("third")
assert third.get("LevelNumber") == "Today", f"Today did not open: {third.get('LevelNumber')}"
fourth, _ = texts("fourth")
assert fourth.get("LevelNumber") == "Today", f"the built-in player did not play Today: {fourth.get('LevelNumber')}"
fifth, _ = texts("fifth")
rows = dict(sqlite3.connect(f"{work}/data/prefs.sqlite3").execute("SELECT key, value FROM prefs"))
assert rows.get("daily.streak") == 1, f"streak {rows.get('daily.streak')}"
assert rows.get("currentLevel") == 1, f"the daily town moved the player's place: {rows.get('currentLevel')}"
assert fifth.get("LevelNumber") == "Level 2", f"not back at level 2: {fifth.get('LevelNumber')}"
day_keys = [k for k in rows if k.startswith("best.day")]
assert len(day_keys) == 3, f"the daily result is not stored: {sorted(rows)}"
print("level 1 listed after a restart:", row, "| daily town finished on the next run, streak 1, back at level 2")
PY
