#!/usr/bin/env bash
# A level played with keys alone, from a fresh store: the script zooms out with
# the zoom key, then, again and again, steps the cursor to the next vehicle
# (Tab), taps it (Enter) and presses Back (Esc, which closes the settings should
# the cursor have gone on to the gear), with a pan by the arrow keys between
# rounds. No pointer event is played. The first level must be completed and its
# panel's Next pressed by the keys, so the game ends on a later level with the
# finds of the levels before it stored.
set -euo pipefail
game=$1 assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/keys.txt" <<'PY'
import sys
lines = ["10 key-down zoom-out", "100 key-up zoom-out"]
frame, pans = 110, ["right", "down", "left", "left", "up", "up", "right", "right"]
for round_number in range(16):
    for _ in range(25):
        lines += [f"{frame} key next", f"{frame + 2} key activate", f"{frame + 4} key back"]
        frame += 6
    pan = pans[round_number % len(pans)]
    lines += [f"{frame} key-down {pan}", f"{frame + 40} key-up {pan}"]
    frame += 45
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
if grep -vE '^[0-9]+ (key|key-down|key-up) ' "$work/keys.txt"; then
  echo "the script plays something other than keys"; exit 1
fi

"$game" --headless --no-services --seed 3 --data-dir "$work/data" --assets "$assets" --frames 3300 \
  --input-script "$work/keys.txt" --state-out "$work/state.json" >"$work/out" 2>&1 || { cat "$work/out"; exit 1; }

python3 - "$work/state.json" "$assets/scenes/main.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
levels = next(c["_levelList"]["levels"] for o in json.load(open(sys.argv[2]))["objects"]
              for c in o.get("components", []) if c["type"] == "GameManager")
# Quick keys may finish a second level in the time too; each finished one counts.
finished = state["currentLevel"]
assert finished >= 1, f"the keys did not finish level 1 and press Next: on level index {finished}"
texts = [t["text"] for t in state["hudTexts"]]
assert f"Level {finished + 1}" in texts, texts
for level in levels[:finished]:
    for entry in level["items"]:
        found = state["storedCounts"][entry["itemType"] + "ItemCount"]
        assert found >= entry["itemTotalCount"], f"{entry['itemType']}: {found} of {entry['itemTotalCount']} stored"
print("keyboard play: level 1 completed and Next pressed with keys alone; now on", texts[0])
PY
