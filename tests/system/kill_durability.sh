#!/usr/bin/env bash
# Progress survives SIGKILL at any moment. Twenty runs of the built-in player on
# one data folder, each killed a random 0.05-0.6 s after start-up; after every kill the
# store must pass SQLite's integrity check and hold at least what the run's log
# says was stored before the kill:
#   - the run's levels follow on from the stored level, one after another;
#   - no found count is lower than after the previous kill, except those of the
#     levels the run moved on to, which start from zero;
#   - after "autoplay: level N complete" every count of level N is at least its
#     total, and the stored level index is N + 1 (0 after the last level) or,
#     if the kill fell between the next completion's write and its log line,
#     one further; a run that logged no completion keeps the previous index or
#     is one further.
# No store may ever be moved aside as unreadable. Last, a run of one level must
# start at the stored index.
# Usage: kill_durability.sh TOWNSPOT TOWNSPOT_AUTHOR ASSETS
set -euo pipefail
townspot=$1
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
store=$data/prefs.sqlite3

cat >"$work/check.py" <<'PY'
import json, os, re, sqlite3, sys

store, scene_file, log_file, memory_file = sys.argv[1:5]

def find_level_list(node):
    if isinstance(node, dict):
        if "_levelList" in node:
            return node["_levelList"]["levels"]
        node = list(node.values())
    if isinstance(node, list):
        for child in node:
            found = find_level_list(child)
            if found is not None:
                return found
    return None

levels = find_level_list(json.load(open(scene_file)))
assert levels, "no GameManager level list in " + scene_file
# The store's key of a model's found count: model N is "type{N-1}".
def count_key(entry):
    model = entry["itemType"]  # its name ("type0") or its number (1)
    return (model if isinstance(model, str) else "type%d" % (model - 1)) + "ItemCount"

memory = json.load(open(memory_file)) if os.path.exists(memory_file) else {"counts": {}, "level": 0}

values = {}
if os.path.exists(store):
    db = sqlite3.connect(store)
    integrity = db.execute("PRAGMA integrity_check").fetchall()
    assert integrity == [("ok",)], "integrity_check: %r" % integrity
    has_table = db.execute("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'").fetchone()[0]
    if has_table:
        values = dict(db.execute("SELECT key, value FROM prefs WHERE kind = 'int'"))
    db.close()

counts = {k: v for k, v in values.items() if k.endswith("ItemCount")}
level = values.get("currentLevel", 0)
# Moving on to a level starts its models from zero: only their counts may fall.
moved_onto = set()
step = memory["level"]
while step != level:
    step = (step + 1) % len(levels)
    moved_onto.add(step)
restarted = {count_key(e) for n in moved_onto for e in levels[n]["items"]}
for key, before in memory["counts"].items():
    if key not in restarted:
        assert counts.get(key, 0) >= before, "%s fell from %d to %r" % (key, before, counts.get(key))

completed = [int(m.group(1)) for m in re.finditer(r"^autoplay: level (\d+) complete", open(log_file).read(), re.M)]
if completed:
    # A run plays on from the stored level, one level after another.
    expected = [(memory["level"] + i) % len(levels) for i in range(len(completed))]
    assert completed == expected, "levels logged %s, expected %s" % (completed, expected)
    last = completed[-1]
    for entry in levels[last]["items"]:
        if count_key(entry) in restarted:
            continue  # the next level asks for it too and started it from zero
        got = counts.get(count_key(entry), 0)
        assert got >= entry["itemTotalCount"], "level %d logged complete but %s is %d" % (last, count_key(entry), got)
    base = (last + 1) % len(levels)
else:
    base = memory["level"]
allowed = {base, (base + 1) % len(levels)}
assert level in allowed, "stored level %d, expected one of %s (log: %s)" % (level, sorted(allowed), completed)

json.dump({"counts": counts, "level": level}, open(memory_file, "w"))
print("levels logged %s, stored level %d, %d counts, total found %d" % (completed, level, len(counts), sum(counts.values())))
PY

# The kill moment counts from the end of start-up, which a sanitizer build makes
# many times longer; otherwise such a build would be killed before it plays.
start=$(date +%s.%N)
"$townspot" --headless --no-services --frames 1 --data-dir "$work/startup" --assets "$assets" >/dev/null 2>&1
startup=$(python3 -c "import sys; print('%.3f' % (float(sys.argv[2]) - float(sys.argv[1])))" "$start" "$(date +%s.%N)")
echo "start-up takes $startup s"

for run in $(seq 1 20); do
  delay=$(python3 -c "import random, sys; print('%.3f' % (float(sys.argv[1]) + random.uniform(0.05, 0.6)))" "$startup")
  "$townspot" --headless --no-services --autoplay 50 --seed "$run" --data-dir "$data" --assets "$assets" \
    >"$work/out" 2>"$work/err" &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo -n "run $run killed after $delay s: "
  python3 "$work/check.py" "$store" "$assets/scenes/main.json" "$work/out" "$work/memory.json" ||
    { cat "$work/out" "$work/err"; exit 1; }
  if ls "$data" | grep -q corrupt; then
    echo "the store was moved aside as unreadable:"; ls -l "$data"; cat "$work/err"; exit 1
  fi
done

stored_level=$(python3 -c "import json, sys; print(json.load(open(sys.argv[1]))['level'])" "$work/memory.json")
"$townspot" --headless --no-services --autoplay 1 --seed 99 --data-dir "$data" --assets "$assets" \
  >"$work/out" 2>"$work/err" || { cat "$work/out" "$work/err"; exit 1; }
first=$(sed -n 's/^autoplay: level \([0-9]*\) complete.*/\1/p' "$work/out" | head -1)
if [ "$first" != "$stored_level" ]; then
  echo "resumed at level '$first', the store said $stored_level"; cat "$work/out"; exit 1
fi
echo "resumed at the stored level $stored_level after 20 kills"
