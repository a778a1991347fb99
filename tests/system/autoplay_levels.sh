#!/usr/bin/env bash
# The built-in player plays the shipped catalogue as a player would, tapping every
# wanted vehicle through the real pointer path:
#   - twelve levels from a fresh store, each with wanted vehicles to tap (level 11
#     asks again for models found in the first levels, which start from zero);
#   - stopped halfway through the next level and started again, that level keeps
#     what was found and shows it;
#   - past the last level the first opens with its vehicles to find again, even
#     from a store in which every model was found before.
set -euo pipefail
game=$1 assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data

play() {  # play OUT ARGS...: runs the game headless on the shared data folder
  local out=$1
  shift
  "$game" --headless --no-services --data-dir "$data" --assets "$assets" "$@" >"$out" 2>"$work/err" ||
    { cat "$out" "$work/err"; exit 1; }
}

cat >"$work/check.py" <<'PY'
import json, re, sys

def levels_of(state):
    return json.load(open(state))

def completed(out):
    return [(int(m.group(1)), int(m.group(2)))
            for m in re.finditer(r"^autoplay: level (\d+) complete: (\d+) taps", open(out).read(), re.M)]

def level_list(scene):
    for o in json.load(open(scene))["objects"]:
        for c in o.get("components", []):
            if c["type"] == "GameManager":
                return c["_levelList"]["levels"]

def key(entry):  # the model is written by name ("type0") or by number (1)
    model = entry["itemType"]
    return (model if isinstance(model, str) else "type%d" % (model - 1)) + "ItemCount"
PY

catalogue=$assets/scenes/main.json

# Twelve levels from a fresh store.
play "$work/first" --seed 7 --autoplay 12 --state-out "$work/first.json"
grep '^autoplay:' "$work/first"
python3 - "$work/check.py" "$work/first" "$work/first.json" "$catalogue" <<'PY'
import sys
exec(open(sys.argv[1]).read())
levels = level_list(sys.argv[4])
assert len(levels) >= 30, "the catalogue has %d levels" % len(levels)
played = completed(sys.argv[2])
assert [level for level, _ in played] == list(range(12)), played
for level, taps in played:
    finds = sum(e["itemTotalCount"] for e in levels[level]["items"])
    assert taps >= finds, "level %d complete after %d taps, it asks for %d vehicles" % (level, taps, finds)
first_models = {e["itemType"] for l in levels[:11] for e in l["items"]}
assert first_models & {e["itemType"] for e in levels[11]["items"]}, "level 11 asks again for earlier models"
state = levels_of(sys.argv[3])
assert state["currentLevel"] == 12 and state["timeScale"] == 0, (state["currentLevel"], state["timeScale"])
counts = state["storedCounts"]
for e in levels[11]["items"]:
    assert counts[key(e)] == e["itemTotalCount"], (key(e), counts[key(e)])
for e in levels[12]["items"]:
    assert counts[key(e)] == 0, "level 12's %s starts from zero, not %d" % (key(e), counts[key(e)])
print("twelve levels played with taps on every one; level 12 waits with its models at zero")
PY

# Halfway through level 12, then a restart: what was found stays found.
# The player is stopped by the frame limit before it finishes, which the game reports.
if "$game" --headless --no-services --data-dir "$data" --assets "$assets" --seed 8 --autoplay 1 --frames 150 \
  --state-out "$work/half.json" >"$work/half" 2>"$work/err"; then
  echo "level 12 was finished within 150 frames; the check needs a level stopped halfway"; exit 1
fi
grep -q 'autoplay completed 0 of 1 levels' "$work/err" || { cat "$work/half" "$work/err"; exit 1; }
play "$work/again" --seed 9 --frames 2 --state-out "$work/again.json"
python3 - "$work/check.py" "$work/half.json" "$work/again.json" "$catalogue" <<'PY'
import sys
exec(open(sys.argv[1]).read())
levels = level_list(sys.argv[4])
half, again = levels_of(sys.argv[2]), levels_of(sys.argv[3])
assert half["currentLevel"] == again["currentLevel"] == 12, (half["currentLevel"], again["currentLevel"])
entries = levels[12]["items"]
found = {key(e): half["storedCounts"][key(e)] for e in entries}
total = sum(e["itemTotalCount"] for e in entries)
assert 0 < sum(found.values()) < total, "stopped halfway: %s of %d" % (found, total)
assert {k: again["storedCounts"][k] for k in found} == found, (again["storedCounts"], found)
wanted = [v for v in again["vehicles"] if v["itemType"] != 0]
assert len(wanted) == total - sum(found.values()), "%d wanted vehicles, %d left to find" % (len(wanted), total - sum(found.values()))
texts = [t["text"] for t in again["hudTexts"]]
for e in entries:
    assert "%d" % found[key(e)] in texts, "the HUD shows %s found: %s" % (key(e), texts)
print("the restart kept %d of %d finds of level 12 and spawned only the rest" % (sum(found.values()), total))
PY

# A store left by a game that wrapped before counts were reset: on the last level,
# every model found in full. The first level must still have vehicles to tap.
python3 - "$data/prefs.sqlite3" "$catalogue" <<'PY'
import json, sqlite3, sys
for o in json.load(open(sys.argv[2]))["objects"]:
    for c in o.get("components", []):
        if c["type"] == "GameManager":
            levels = c["_levelList"]["levels"]
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs VALUES ('currentLevel', 'int', ?)", (len(levels) - 1,))
for level in levels:
    for e in level["items"]:
        model = e["itemType"]  # by name ("type0") or by number (1)
        name = model if isinstance(model, str) else "type%d" % (model - 1)
        db.execute("INSERT OR REPLACE INTO prefs VALUES (?, 'int', 99)", (name + "ItemCount",))
db.commit()
PY
play "$work/wrap" --seed 10 --autoplay 2 --state-out "$work/wrap.json"
grep '^autoplay:' "$work/wrap"
python3 - "$work/check.py" "$work/wrap" "$work/wrap.json" "$catalogue" <<'PY'
import sys
exec(open(sys.argv[1]).read())
levels = level_list(sys.argv[4])
played = completed(sys.argv[2])
last = len(levels) - 1
assert [level for level, _ in played] == [last, 0], played
assert played[0][1] == 0, "the last level opened complete from the old store"
assert played[1][1] >= sum(e["itemTotalCount"] for e in levels[0]["items"]), "the first level was played with taps"
state = levels_of(sys.argv[3])
assert state["currentLevel"] == 1
for e in levels[1]["items"]:
    assert state["storedCounts"][key(e)] == 0, key(e)
print("after the last level the first was played again with %d taps" % played[1][1])
PY
