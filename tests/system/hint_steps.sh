#!/usr/bin/env bash
# A stuck player asks for the three hint steps through real input on the shipped
# town, upright and on its side: taps on the hint button (and the H key), a second
# apart. The snapshot then shows the hinted vehicle glowing inside the part of the
# view the HUD leaves free, of the model whose card comes first, and the clue line
# naming that model and a place.
set -euo pipefail
game=$1 assets=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

run() {  # size, script lines
  local size=$1
  shift
  rm -rf "$data/store" && mkdir "$data/store"
  printf '%s\n' "$@" >"$data/input.txt"
  "$game" --headless --size "$size" --seed 1 --frames 200 --no-services --data-dir "$data/store" \
    --assets "$assets" --input-script "$data/input.txt" --state-out "$data/state_$size.json" >/dev/null
}

# Portrait: the button sits at the end of the top bar's card row, left of the gear.
run 540x960 "60 down 414 871" "62 up 414 871" "120 down 414 871" "122 up 414 871" "180 down 414 871" "182 up 414 871"
# Landscape: at the bottom right, beside the HUD's column.
run 960x540 "60 down 890 35" "62 up 890 35" "120 key hint" "180 key hint"

python3 - "$data"/state_*.json <<'PY'
import json, sys
for path in sys.argv[1:]:
    state = json.load(open(path))
    hint = state["hint"]
    where = path.rsplit("_", 1)[1]
    assert hint["step"] == 3 and hint["pulsing"] and hint["following"], (where, hint)
    assert hint["inView"], (where, "the hinted vehicle is not in the free part of the view", hint)
    assert hint["charges"] == 0, (where, "a hint costs one charge", hint)
    cards = [t["text"] for t in state["hudTexts"] if t["object"] == "Name"]
    assert cards and hint["clue"].startswith(cards[0] + " "), (where, cards, hint["clue"])
    place = hint["clue"][len(cards[0]) + 1:]
    assert place.split()[0] in ("near", "by", "in"), (where, "no place in the clue", hint["clue"])
    assert cards[0].replace(" ", "").lower() in hint["vehicle"].lower(), (where, hint["vehicle"], cards[0])
    clue_lines = [t for t in state["hudTexts"] if t["text"] == hint["clue"]]
    assert clue_lines, (where, "the clue line is not shown")
    assert state["gameTime"] < 10, state["gameTime"]
    print(f"{where}: {hint['vehicle']} glowing in view; clue '{hint['clue']}'")
PY
echo "hint step checks passed"
