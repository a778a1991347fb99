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
scene_shipped=$assets/scenes/main.json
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
open(path, "w").write(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")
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

# The tool writes the generator's layout, so the repaired file is the original byte for byte.
diff -u "$work/main.original.json" "$scene" | head -20
cmp -s "$work/main.original.json" "$scene" || fail "after the repairs the scene differs from the original"
echo "road authoring: repaired, the file is the original again"
"$author" --assets "$copy" check

# Author errors: one line, non-zero, nothing written.
expect_error() {
  local what=$1; shift
  set +e; "$author" --assets "${copy}" "$@" >"$work/out" 2>"$work/err"; local status=$?; set -e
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
# Each help names its values plainly (no parser types or ranges) in 80 columns.
for command in "" check rename-child get-child get-child-all create-level start-movement generate-level \
    new-asset export-catalogue import-catalogue; do
  "$author" $command --help >"$work/help"
  awk 'length($0) > 80 { bad = 1 } END { exit bad }' "$work/help" || fail "'$command --help' wider than 80 columns"
  ! grep -Eq 'TEXT|INT|FLOAT| in \[|([A-Z]+) \1 ' "$work/help" || { cat "$work/help"; fail "'$command --help' names internal types"; }
  grep -q "^Usage: townspot-author " "$work/help" || { cat "$work/help"; fail "'$command --help' lacks the program's name"; }
done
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
def model(item_type):  # written as its name ("type0" is model 1) or its number
    return item_type if isinstance(item_type, int) else 0 if item_type == "none" else int(item_type[4:]) + 1
# Models are dealt in turn from position 1, round and round; position 0 is traffic only.
dealt = [model(e["itemType"]) for level in levels for e in level["items"]]
assert dealt == [1 + k % (len(templates) - 1) for k in range(len(dealt))], dealt
assert levels[0]["items"][0]["itemTotalCount"] == gm["perLevelItemCount"]
for i, level in enumerate(levels):
    models = [model(e["itemType"]) for e in level["items"]]
    assert len(set(models)) == len(models) <= 4, (i, models)
    for e in level["items"]:
        prefab = templates[model(e["itemType"])]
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

# StartMovement: a vehicle standing on a lane drives to its destionation; in the
# level's traffic it queues behind others and waits its turn at the junction.
python3 - "$scene" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["objects"].append({"id": "test_car", "name": "TestCar", "position": [-67, 0.05, -73.75], "rotation": [0, 90, 0],
  "components": [{"type": "Vehicle", "agent": "#test_car", "destionation": "#path0_p4"},
                 {"type": "NavMeshAgent", "speed": 4}, {"type": "BoxCollider"}, {"type": "Rigidbody"}]})
open(path, "w").write(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")
PY
cp "$scene" "$work/before-drive.json"
"$author" --assets "$copy" start-movement scenes/main TestCar --seconds 60 | tee "$work/drive"
grep -q "^arrived after" "$work/drive" || fail "the vehicle did not arrive"
[ "$(grep -c ' s: (' "$work/drive")" -eq 60 ] || fail "expected one position a second"
cmp -s "$scene" "$work/before-drive.json" || fail "start-movement changed the scene file"
expect_error "not a vehicle" start-movement scenes/main ground
# Edits change only the lines they mean to: on a fresh copy of the shipped content
# a no-op rename-child leaves the file as it was, get-child on one path whose points
# were reversed changes only the lines of that list, and create-level changes only
# the catalogue and template order of the scene and the catalogue of the asset.
fresh=$work/fresh
cp -r "$assets" "$fresh"
fscene=$fresh/scenes/main.json
"$author" --assets "$fresh" rename-child scenes/main paths >/dev/null
cmp -s "$scene_shipped" "$fscene" || fail "a no-op rename-child rewrote the scene"
python3 - "$fscene" <<'PY'
import sys
lines = open(sys.argv[1]).read().split("\n")
at = lines.index('     "id": "path5",')
start = next(i for i in range(at, len(lines)) if lines[i].endswith('"pathPoints": ['))
points = lines[start + 1:start + 6]
assert all('"#path5_p' in p for p in points), points
stripped = [p.rstrip(",") for p in points][::-1]
lines[start + 1:start + 6] = [p + "," for p in stripped[:-1]] + [stripped[-1]]
open(sys.argv[1], "w").write("\n".join(lines))
PY
"$author" --assets "$fresh" get-child scenes/main path5 >/dev/null
cmp -s "$scene_shipped" "$fscene" || fail "get-child changed more than the path's points"
"$author" --assets "$fresh" create-level scenes/main --seed 11 >/dev/null
changed_outside() {  # lines changed in $2 against $1 outside the lines from $3 to $4 of the old file
  diff --unchanged-line-format= --old-line-format='%dn
' --new-line-format= "$1" "$2" | awk -v from="$3" -v to="$4" '$1 < from || $1 > to' | wc -l
}
first=$(grep -n '"id": "game",' "$scene_shipped" | cut -d: -f1)
last=$(grep -n '"id": "services",' "$scene_shipped" | cut -d: -f1)
changed=$(diff "$scene_shipped" "$fscene" | grep -c '^[<>]' || true)
[ "$changed" -gt 0 ] || fail "create-level changed nothing"
[ "$(changed_outside "$scene_shipped" "$fscene" "$first" "$last")" -eq 0 ] ||
  fail "create-level changed scene lines outside the GameManager"
[ "$(changed_outside "$assets/data/LevelData.json" "$fresh/data/LevelData.json" 7 100000)" -eq 0 ] ||
  fail "create-level changed the asset's lines before its catalogue"
echo "minimal diffs: create-level changed $changed scene lines, all inside the GameManager"

# The file itself: permission bits kept, a symlinked scene edited through its link,
# a read-only scene refused with one line and left alone.
chmod 640 "$fscene"
"$author" --assets "$fresh" rename-child scenes/main paths >/dev/null
[ "$(stat -c %a "$fscene")" = 640 ] || fail "the scene lost its permission bits: $(stat -c %a "$fscene")"
real=$fresh/scenes/real_main.json   # a link inside the content folder; one that leaves it is refused
mv "$fscene" "$real" && ln -s real_main.json "$fscene"
"$author" --assets "$fresh" get-child-all scenes/main >/dev/null
[ -L "$fscene" ] || fail "the symlinked scene was replaced by a file"
chmod 444 "$real"
cp "$real" "$work/readonly.json"
copy=$fresh expect_error "read-only scene" rename-child scenes/main paths
grep -q "read-only" "$work/err" || fail "the message does not say the scene is read-only"
cmp -s "$real" "$work/readonly.json" || fail "the read-only scene was changed"
chmod 644 "$real"

# check finds a scene whose catalogue disagrees with its catalogue asset, as a run
# killed between the two renames of create-level would leave it.
cp "$fresh/data/LevelData.json" "$work/LevelData.fresh.json"
cp "$assets/data/LevelData.json" "$fresh/data/LevelData.json"
set +e; "$author" --assets "$fresh" check 2>"$work/err"; status=$?; set -e
[ "$status" -ne 0 ] && grep -q "_levelList' disagrees with @data/LevelData" "$work/err" ||
  { cat "$work/err"; fail "check did not find the catalogues disagreeing"; }
cp "$work/LevelData.fresh.json" "$fresh/data/LevelData.json"

# New assets and the catalogue's stored text.
"$author" --assets "$fresh" new-asset SoundData data/MoreSounds
"$author" --assets "$fresh" new-asset LevelData data/Spare
"$author" --assets "$fresh" new-asset ScriptableObjectFormat data/Data
copy=$fresh expect_error "asset that exists" new-asset LevelData data/Spare
copy=$fresh expect_error "unknown asset type" new-asset Vehicle data/Nope
copy=$fresh expect_error "id outside the folder" new-asset LevelData ../outside
"$author" --assets "$fresh" export-catalogue >"$work/catalogue.txt"
[ "$(wc -l <"$work/catalogue.txt")" -eq 1 ] || fail "the stored text is not one compact line"
"$author" --assets "$fresh" import-catalogue --asset data/Spare "$work/catalogue.txt"
"$author" --assets "$fresh" export-catalogue --asset data/Spare | cmp -s - "$work/catalogue.txt" ||
  fail "a catalogue imported and exported again differs"
python3 - "$fresh" <<'PY'
import json, sys
spare = json.load(open(sys.argv[1] + "/data/Spare.json"))
shipped = json.load(open(sys.argv[1] + "/data/LevelData.json"))
assert spare["format"] == 1 and spare["type"] == "LevelData", spare
assert spare["fields"]["levelsList"] == shipped["fields"]["levelsList"], "the imported catalogue differs"
sounds = json.load(open(sys.argv[1] + "/data/MoreSounds.json"))
assert sounds == {"format": 1, "kind": "data", "type": "SoundData", "fields": {"AudioDatas": []}}, sounds
PY
echo '{"levels": [{"items": 3}]}' >"$work/bad.txt"
cp "$fresh/data/Spare.json" "$work/Spare.before.json"
copy=$fresh expect_error "text that is not a catalogue" import-catalogue --asset data/Spare "$work/bad.txt"
cmp -s "$fresh/data/Spare.json" "$work/Spare.before.json" || fail "a refused import changed the asset"
"$author" --assets "$fresh" check
echo "new assets and the stored catalogue text: made, moved both ways, checked"
echo "author command checks passed"
