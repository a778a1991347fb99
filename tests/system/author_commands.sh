#!/usr/bin/env bash
# townspot-author's editing commands on a copy of the default content: road
# authoring restores what was broken and leaves every other value alone, the
# level catalogue is rebuilt in both files and played, the generator prints its
# grid, a vehicle drives to its destination, and author errors give one line.
set -euo pipefail
game=$1 author=$2 assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/content
cp -r "$assets" "$copy"
scene=$copy/scenes/main.json
cp "$scene" "$work/main.original.json"
cp "$copy/data/LevelData.json" "$work/LevelData.original.json"

fail() { echo "FAIL: $*"; exit 1; }

# Break the road data the way an author's edits would.
python3 - "$scene" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
paths = next(o for o in doc["objects"] if o["id"] == "paths")
paths["components"][0]["paths"] = paths["components"][0]["paths"][:3]
children = {c["id"]: c for c in paths["children"]}
children["path3"]["name"] = "north lane"
children["path5"]["components"][0]["pathPoints"].reverse()
children["path9"]["components"][0]["pathPoints"] = []
json.dump(doc, open(path, "w"), indent=1)
PY

"$author" --assets "$copy" rename-child scenes/main paths
"$author" --assets "$copy" get-child scenes/main Path9    # by name
python3 - "$scene" <<'PY'
import json, sys
paths = next(o for o in json.load(open(sys.argv[1]))["objects"] if o["id"] == "paths")
children = {c["id"]: c for c in paths["children"]}
assert children["path3"]["name"] == "Path3", children["path3"]["name"]
assert len(paths["components"][0]["paths"]) == 80
assert children["path9"]["components"][0]["pathPoints"] == ["#path9_p%d" % i for i in range(5)]
assert children["path5"]["components"][0]["pathPoints"][0] == "#path5_p4", "get-child touched another path"
PY
"$author" --assets "$copy" get-child-all "$scene"          # by file path

python3 - "$scene" "$work/main.original.json" <<'PY'
import json, sys
text = open(sys.argv[1]).read()
assert text.endswith("}\n") and text.startswith('{\n  "kind"'), "2-space indentation and a final newline"
now, before = json.loads(text), json.load(open(sys.argv[2]))
assert now == before, "after the repairs the scene equals the original in every value"
assert list(now) == list(before), "key order kept"
print("road authoring: repaired, everything else unchanged")
PY
"$author" --assets "$copy" check

# Author errors: one line, non-zero, nothing written.
expect_error() {
  local what=$1; shift
  set +e; "$author" --assets "$copy" "$@" >"$work/out" 2>"$work/err"; local status=$?; set -e
  [ "$status" -ne 0 ] || fail "$what: exit status 0"
  [ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err"; fail "$what: not one line"; }
  echo "error as expected ($what): $(cat "$work/err")"
}
# A bad command line: status 2 and one line, whatever CLI11 would have chosen.
for usage in "" "no-such-command" "check --no-such-flag" "rename-child" "start-movement scenes/main car --seconds 0"; do
  set +e; "$author" --assets "$copy" $usage >"$work/out" 2>"$work/err"; status=$?; set -e
  [ "$status" -eq 2 ] || fail "'$usage' exits $status, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err"; fail "'$usage': not one line"; }
done
"$author" --help | awk 'length($0) > 80 { bad = 1 } END { exit bad }' || fail "author help wider than 80 columns"
echo "bad command lines exit 2 with one line"
cp "$scene" "$work/before-errors.json"
expect_error "unknown object" rename-child scenes/main no_such_object
expect_error "object without the component" get-child scenes/main ground
expect_error "unknown scene" get-child-all scenes/nowhere
echo '{"kind": "scene", "objects": [' >"$work/broken.json"
expect_error "bad file" get-child-all "$work/broken.json"
cmp -s "$scene" "$work/before-errors.json" || fail "a failed command changed the scene file"

# Create Level: both catalogues rebuilt, the same seed replays, nothing else changes.
cp "$scene" "$work/before-create.json"
"$author" --assets "$copy" create-level scenes/main --seed 5
python3 - "$copy" "$work/main.original.json" "$work/LevelData.original.json" <<'PY'
import json, sys
copy = sys.argv[1]
scene, scene0 = json.load(open(copy + "/scenes/main.json")), json.load(open(sys.argv[2]))
data, data0 = json.load(open(copy + "/data/LevelData.json")), json.load(open(sys.argv[3]))
gm = next(o for o in scene["objects"] if o["id"] == "game")["components"][0]
gm0 = next(o for o in scene0["objects"] if o["id"] == "game")["components"][0]
templates, catalogue = gm["vehicleList_prefab"], gm["_levelList"]
assert sorted(templates) == sorted(gm0["vehicleList_prefab"]), "the templates are a reordering"
assert catalogue == data["fields"]["levelsList"], "both catalogues hold the same levels"
levels = catalogue["levels"]
assert len(levels) == gm["levelCount"] >= 30, len(levels)
# Models are dealt in turn from position 1, round and round; position 0 is traffic only.
dealt = [e["itemType"] for level in levels for e in level["items"]]
assert dealt == [1 + k % (len(templates) - 1) for k in range(len(dealt))], dealt
assert levels[0]["items"][0]["itemTotalCount"] == gm["perLevelItemCount"]
for i, level in enumerate(levels):
    models = [e["itemType"] for e in level["items"]]
    assert len(set(models)) == len(models) <= 4, (i, models)
    for e in level["items"]:
        prefab = templates[e["itemType"]]
        assert e["itemPrefab"] == prefab, "the template at position t has model t"
        vehicle = next(c for c in json.load(open(copy + "/" + prefab[1:] + ".json"))["object"]["components"]
                       if c["type"] == "Vehicle")
        assert e["itemImage"] == vehicle["vehicleImage"], (e["itemImage"], vehicle["vehicleImage"])
        assert e["item_list"] == []
    if i:
        before = levels[i - 1]
        assert len(level["items"]) >= len(before["items"]), i
        assert level["items"][0]["itemTotalCount"] >= before["items"][0]["itemTotalCount"], i
        assert level["fillerCount"] >= before["fillerCount"], i
        assert level["lookalikeFillers"] >= before["lookalikeFillers"], i
assert not levels[0]["lookalikeFillers"] and levels[-1]["lookalikeFillers"]
assert levels[-1]["fillerCount"] > levels[0]["fillerCount"]
# Nothing but the two fields and the asset's catalogue changed.
for key in ("_levelList", "vehicleList_prefab"):
    gm[key] = gm0[key]
assert scene == scene0, "create-level changed more than the catalogue and the template order"
data["fields"]["levelsList"] = data0["fields"]["levelsList"]
assert data == data0, "create-level changed more of the asset than its catalogue"
print("create-level: %d levels, harder level by level, in both catalogues" % len(levels))
PY
cp "$scene" "$work/seed5.json"
cp "$work/before-create.json" "$scene"   # the shuffle starts from the file's order
"$author" --assets "$copy" create-level scenes/main --seed 5 >/dev/null
cmp -s "$scene" "$work/seed5.json" || fail "the same seed on the same files gave another catalogue"
"$author" --assets "$copy" check
"$game" --headless --frames 120 --seed 3 --assets "$copy" --data-dir "$work/data"

# The generator scene: exactly one player unless every cell is a wall, on the
# first non-wall cell in drawing order.
for seed in 1 2 3 4 5 6; do
  "$author" --assets "$copy" generate-level --seed "$seed" >"$work/grid"
  python3 - "$work/grid" <<'PY'
import re, sys
rows = [line.strip() for line in open(sys.argv[1]) if re.fullmatch(r"[#P.]+\n?", line)]
assert len(rows) == 6 and all(len(r) == 6 for r in rows), rows
cells = "".join(rows)
players = cells.count("P")
assert players == (0 if set(cells) == {"#"} else 1), cells
if players:
    assert cells.lstrip("#")[0] == "P", "the player stands on the first non-wall cell"
PY
done
cat "$work/grid"

# StartMovement: a vehicle standing on a lane drives to its destionation.
python3 - "$scene" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["objects"].append({"id": "test_car", "name": "TestCar", "position": [-67, 0.05, -73.75], "rotation": [0, 90, 0],
  "components": [{"type": "Vehicle", "agent": "#test_car", "destionation": "#path0_p4"},
                 {"type": "NavMeshAgent", "speed": 4}, {"type": "BoxCollider"}, {"type": "Rigidbody"}]})
json.dump(doc, open(path, "w"), indent=1)
PY
cp "$scene" "$work/before-drive.json"
"$author" --assets "$copy" start-movement scenes/main TestCar --seconds 12 | tee "$work/drive"
grep -q "^arrived after" "$work/drive" || fail "the vehicle did not arrive"
[ "$(grep -c ' s: (' "$work/drive")" -eq 12 ] || fail "expected one position a second"
cmp -s "$scene" "$work/before-drive.json" || fail "start-movement changed the scene file"
expect_error "not a vehicle" start-movement scenes/main ground
echo "author command checks passed"
