#!/usr/bin/env bash
# The settings switches survive a restart: a headless run opens the settings
# panel and turns the music off through the real pointer path; the store then
# holds Music 1 with SFX and Haptic 0, and a second run on the same data folder
# keeps them.
# Usage: settings_persist.sh TOWNSPOT TOWNSPOT_AUTHOR ASSETS
set -euo pipefail
townspot=$1
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Screen points of the authored layout (tools/make_content.py), given against the
# 540 x 960 reference in canvas units, y up; the headless view is 540 x 960 pixels.
read -r gear_x gear_y music_x music_y language_y < <(python3 - <<'PY'
view_w, view_h = 540, 960
scale = (view_w / 540) ** 0.5 * (view_h / 960) ** 0.5   # matchWidthOrHeight 0.5
gear = (492, 912)                   # settings button centre, anchored to the top-right corner
card_center, music_row, language_row = (270, 480), 25, -159  # card anchored to the middle; rows above its centre
gx = view_w - (540 - gear[0]) * scale
gy = view_h - (960 - gear[1]) * scale
mx = view_w / 2 + (card_center[0] - 270) * scale
my = view_h / 2 + (card_center[1] - 480 + music_row) * scale
ly = view_h / 2 + (card_center[1] - 480 + language_row) * scale
print(round(gx), round(gy), round(mx), round(my), round(ly))
PY
)

cat > "$work/script.txt" <<SCRIPT
# open the settings panel, then flip the music switch
10 down $gear_x $gear_y
12 up $gear_x $gear_y
20 down $music_x $music_y
22 up $music_x $music_y
# and the language: English to German
30 down $music_x $language_y
32 up $music_x $language_y
SCRIPT

stored() {
  python3 - "$work/data/prefs.sqlite3" <<'PY'
import sqlite3, sys
rows = dict(sqlite3.connect(sys.argv[1]).execute(
    "SELECT key, value FROM prefs WHERE key IN ('SFX', 'Music', 'Haptic', 'Language')"))
print(" ".join(f"{key}={rows.get(key)}" for key in ("SFX", "Music", "Haptic", "Language")))
PY
}

expect="SFX=0 Music=1 Haptic=0 Language=de"
mkdir -p "$work/data"
"$townspot" --headless --frames 40 --seed 1 --no-services --assets "$assets" --data-dir "$work/data" \
  --input-script "$work/script.txt" > "$work/first.log" 2>&1 || { cat "$work/first.log"; exit 1; }
first=$(stored)
if [[ "$first" != "$expect" ]]; then
  echo "after the first run: $first (expected $expect)"; cat "$work/first.log"; exit 1
fi

# The stored language wins over the system's: the model names read German.
env -u LC_ALL -u LC_MESSAGES LANGUAGE=en LANG=en_US.UTF-8 \
  "$townspot" --headless --frames 20 --seed 2 --no-services --assets "$assets" --data-dir "$work/data" \
  --state-out "$work/state.json" > "$work/second.log" 2>&1 || { cat "$work/second.log"; exit 1; }
python3 - "$work/state.json" "$assets/strings" <<'PY' || exit 1
import json, sys
names = [t["text"] for t in json.load(open(sys.argv[1]))["hudTexts"] if t["object"] == "Name"]
german = set(json.load(open(sys.argv[2] + "/de.json"))["strings"].values())
if not names or not set(names) <= german:
    sys.exit(f"the task cards read {names}, not German names, after German was chosen")
PY
second=$(stored)
if [[ "$second" != "$expect" ]]; then
  echo "after the second run: $second (expected $expect)"; cat "$work/second.log"; exit 1
fi
echo "settings kept across runs: $second"
