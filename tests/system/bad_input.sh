#!/usr/bin/env bash
# Input a player or author can break gets one clear line, never a crash and
# never a lost store: broken scene files, a garbage store, a second game on one
# data folder, a read-only data folder, no usable font, a missing sound.
# Usage: bad_input.sh TOWNSPOT TOWNSPOT_AUTHOR ASSETS
set -euo pipefail
townspot=$1
assets=$3
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# Runs the game; leaves its status in $status, its stderr in $work/err.
run() {
  status=0
  "$@" >"$work/out" 2>"$work/err" || status=$?
}

# The run ended with status 1 and exactly one stderr line that holds every given text.
expect_one_line_exit_1() {
  local what=$1; shift
  [ "$status" -eq 1 ] || { cat "$work/err"; fail "$what: exit status $status, expected 1"; }
  [ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err"; fail "$what: expected one line on stderr"; }
  for text in "$@"; do
    grep -qF -- "$text" "$work/err" || { cat "$work/err"; fail "$what: the line does not name '$text'"; }
  done
  echo "$what: $(cat "$work/err")"
}

# A copy of the content folder whose main scene is changed by a Python statement on `scene`.
broken_scene() {
  local name=$1 change=$2
  cp -r "$assets" "$work/$name"
  python3 - "$work/$name/scenes/main.json" "$change" <<'PY'
import json, sys
path, change = sys.argv[1:]
scene = json.load(open(path))
exec(change)
json.dump(scene, open(path, "w"), indent=1)
PY
}

# ---- Broken scene files: exit 1 with the file, object and field named ----
cp -r "$assets" "$work/bad_json"
printf '{"kind": "scene", "objects": [\n' >"$work/bad_json/scenes/main.json"
run "$townspot" --headless --no-services --frames 5 --assets "$work/bad_json" --data-dir "$work/d_json"
expect_one_line_exit_1 "bad JSON" "bad_json/scenes/main.json" "not valid JSON"

broken_scene unknown_component 'scene["objects"][0]["components"].append({"type": "NoSuchComponent"})'
run "$townspot" --headless --no-services --frames 5 --assets "$work/unknown_component" --data-dir "$work/d_comp"
expect_one_line_exit_1 "unknown component" "unknown_component/scenes/main.json" "object 'Ground'" "NoSuchComponent"

broken_scene missing_asset '
def retarget(node):
    if isinstance(node, dict):
        if node.get("_levelData") == "@data/LevelData":
            node["_levelData"] = "@data/NoSuchLevelData"
        for value in node.values(): retarget(value)
    elif isinstance(node, list):
        for value in node: retarget(value)
retarget(scene)'
run "$townspot" --headless --no-services --frames 5 --assets "$work/missing_asset" --data-dir "$work/d_asset"
expect_one_line_exit_1 "missing asset" "missing_asset/scenes/main.json" "object 'GameManager'" "field '_levelData'" \
  "@data/NoSuchLevelData"

# A scene that fails on its last object runs no hook of the objects before it:
# the social service's start-up (an Awake) must not reach its record.
broken_scene last_object 'scene["objects"][-1]["components"].append({"type": "NoSuchComponent"})'
run "$townspot" --headless --frames 5 --assets "$work/last_object" --data-dir "$work/d_last"
expect_one_line_exit_1 "bad last object" "last_object/scenes/main.json" "NoSuchComponent"
if grep -s "social" "$work/d_last/services.log"; then fail "bad last object: a hook ran before the build failed"; fi

# ---- A store file of garbage: kept aside, one warning, the game plays ----
mkdir "$work/d_garbage"
head -c 8192 /dev/urandom >"$work/d_garbage/prefs.sqlite3"
garbage_sum=$(sha256sum <"$work/d_garbage/prefs.sqlite3")
run "$townspot" --headless --no-services --frames 5 --assets "$assets" --data-dir "$work/d_garbage"
[ "$status" -eq 0 ] || { cat "$work/err"; fail "garbage store: exit status $status"; }
kept=("$work"/d_garbage/prefs.sqlite3.corrupt-*)
[ "${#kept[@]}" -eq 1 ] && [ -f "${kept[0]}" ] || { ls -l "$work/d_garbage"; fail "garbage store: not kept aside once"; }
[ "$(sha256sum <"${kept[0]}")" = "$garbage_sum" ] || fail "garbage store: the kept file differs from the original"
[ "$(grep -c '^\[warning\]' "$work/err")" -eq 1 ] && grep -q "kept it as .*corrupt-" "$work/err" ||
  { cat "$work/err"; fail "garbage store: expected one warning naming the kept file"; }
python3 -c "import sqlite3, sys; sqlite3.connect(sys.argv[1]).execute('SELECT count(*) FROM prefs')" \
  "$work/d_garbage/prefs.sqlite3" || fail "garbage store: no new store was started"
echo "garbage store: $(grep '^\[warning\]' "$work/err")"

# ---- A second game on a data folder in use: one line, exit 1, the first plays on ----
mkdir "$work/d_shared"
"$townspot" --headless --no-services --frames 1000000 --assets "$assets" --data-dir "$work/d_shared" \
  >/dev/null 2>"$work/first_err" &
first=$!
for _ in $(seq 400); do grep -q " polygons from " "$work/first_err" && break; sleep 0.05; done
before=$(sha256sum <"$work/d_shared/prefs.sqlite3")
run "$townspot" --headless --no-services --frames 5 --assets "$assets" --data-dir "$work/d_shared"
kill -0 "$first" 2>/dev/null || fail "second game: the first game stopped"
kill "$first"
wait "$first" || true
expect_one_line_exit_1 "second game on one data folder" "another townspot is already playing" "$work/d_shared"
[ "$before" = "$(sha256sum <"$work/d_shared/prefs.sqlite3")" ] || fail "second game: the store changed"
run "$townspot" --headless --no-services --frames 5 --assets "$assets" --data-dir "$work/d_shared"
[ "$status" -eq 0 ] || { cat "$work/err"; fail "second game: the folder stayed locked after the first ended"; }

# ---- A read-only data folder: one line, exit 1, the store untouched ----
as_nobody=()
if setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
elif runuser -u nobody -- true 2>/dev/null; then
  as_nobody=(runuser -u nobody --)
fi
if [ "${#as_nobody[@]}" -eq 0 ]; then
  echo "read-only data folder: skipped, cannot run as another user (setpriv and runuser both failed)"
elif ! "${as_nobody[@]}" test -x "$townspot" -a -r "$assets/content.json"; then
  echo "read-only data folder: skipped, the game or its content is not readable by nobody"
else
  mkdir "$work/d_readonly"
  run "$townspot" --headless --no-services --frames 5 --assets "$assets" --data-dir "$work/d_readonly"
  [ "$status" -eq 0 ] || { cat "$work/err"; fail "read-only data folder: the first run failed"; }
  chmod -R a+rX "$work"
  for file_mode in 444 666; do  # the store itself read-only, then writable in a read-only folder
    chmod "$file_mode" "$work/d_readonly/prefs.sqlite3"
    chmod 555 "$work/d_readonly"
    before=$(ls -l --time-style=+%s.%N "$work/d_readonly"; sha256sum <"$work/d_readonly/prefs.sqlite3")
    run "${as_nobody[@]}" "$townspot" --headless --no-services --frames 5 --assets "$assets" --data-dir "$work/d_readonly"
    expect_one_line_exit_1 "read-only data folder (store $file_mode)" "$work/d_readonly" "not writable"
    after=$(ls -l --time-style=+%s.%N "$work/d_readonly"; sha256sum <"$work/d_readonly/prefs.sqlite3")
    [ "$before" = "$after" ] || fail "read-only data folder: the folder or the store changed"
    chmod 755 "$work/d_readonly"
  done
fi

# ---- No usable font in a real window: one line, non-zero exit ----
if command -v xvfb-run >/dev/null; then
  cat >"$work/no-fonts.conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig></fontconfig>
XML
  status=0
  # The GL driver keeps allocations until exit, which a sanitizer build would report as ours.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" FONTCONFIG_FILE=$work/no-fonts.conf xvfb-run -a -s "-noreset" "$townspot" --no-services --frames 30 --assets "$assets" \
    --data-dir "$work/d_font" >"$work/out" 2>"$work/err" || status=$?
  expect_one_line_exit_1 "no font" "font DejaVu Sans not found"
else
  echo "no font: skipped, xvfb-run is not installed"
fi

# ---- A missing sound: one warning naming it, the game plays on in silence ----
cp -r "$assets" "$work/no_click"
rm "$work/no_click/sounds/click.wav"
run "$townspot" --headless --no-services --frames 120 --assets "$work/no_click" --data-dir "$work/d_sound"
[ "$status" -eq 0 ] || { cat "$work/err"; fail "missing sound: exit status $status"; }
[ "$(grep -c '^\[warning\]' "$work/err")" -eq 1 ] && grep -q "^\[warning\] sound '@sounds/click' not found.*click.wav" "$work/err" ||
  { cat "$work/err"; fail "missing sound: expected one warning naming the file"; }
grep -q "ran 120 frames" "$work/out" || { cat "$work/out"; fail "missing sound: the game did not play"; }
echo "missing sound: $(grep '^\[warning\]' "$work/err")"
# The author's check still counts it as a problem of the content.
"$2" --assets "$work/no_click" check >"$work/out" 2>&1 || true
grep -q "@sounds/click" "$work/out" || { cat "$work/out"; fail "missing sound: the author's check does not report it"; }
# ---- Content at the edge: every refusal is one line naming the file and the place ----
broken_scene unknown_key 'scene["objects"][0]["postion"] = scene["objects"][0].pop("position", [0, 0, 0])'
run "$townspot" --headless --no-services --frames 5 --assets "$work/unknown_key" --data-dir "$work/d_key"
expect_one_line_exit_1 "unknown key" "unknown_key/scenes/main.json" "object 'Ground'" 'unknown key "postion"'

broken_scene far_away 'scene["objects"][0]["position"] = [1e300, 0, 0]'
run "$townspot" --headless --no-services --frames 5 --assets "$work/far_away" --data-dir "$work/d_far"
expect_one_line_exit_1 "position beyond a float" "far_away/scenes/main.json" "field 'position'" "expected a finite number"

broken_scene many_vehicles '
manager = next(o for o in scene["objects"] if o["id"] == "game")["components"][0]
manager["totalVehicleCount"] = 1000000000000'
run "$townspot" --headless --no-services --frames 5 --assets "$work/many_vehicles" --data-dir "$work/d_many"
expect_one_line_exit_1 "count beyond its type" "field 'totalVehicleCount'" "expected a whole number from -2147483648"

broken_scene newer_format 'scene["format"] = 2'
run "$townspot" --headless --no-services --frames 5 --assets "$work/newer_format" --data-dir "$work/d_format"
expect_one_line_exit_1 "newer format" "newer_format/scenes/main.json" "update the game"

cp -r "$assets" "$work/deep"
python3 -c 'import sys; open(sys.argv[1], "w").write("[" * 70000 + "]" * 70000)' "$work/deep/scenes/main.json"
run "$townspot" --headless --no-services --frames 5 --assets "$work/deep" --data-dir "$work/d_deep"
expect_one_line_exit_1 "nesting 70000 deep" "deep/scenes/main.json" "nested more than 256 deep"

cp -r "$assets" "$work/outside_scene"
printf '{"scenes": ["../../etc/passwd"]}\n' >"$work/outside_scene/content.json"
run "$townspot" --headless --no-services --frames 5 --assets "$work/outside_scene" --data-dir "$work/d_outside"
expect_one_line_exit_1 "scene outside the content folder" "content.json" "is not a path inside the content folder"

cp -r "$assets" "$work/fifo_sound"
rm "$work/fifo_sound/sounds/click.wav"
mkfifo "$work/fifo_sound/sounds/click.wav"
status=0
timeout 60 "$townspot" --headless --no-services --frames 120 --assets "$work/fifo_sound" --data-dir "$work/d_fifo" \
  >"$work/out" 2>"$work/err" || status=$?
expect_one_line_exit_1 "FIFO as a sound" "sounds/click.wav" "not a regular file"

# ---- Options out of range: one line naming the option, exit 2 ----
mkfifo "$work/moves.fifo"
for options in "--frames 99999999999999999999" "--seed -1" "--autoplay 0" "--data-dir=" \
    "--input-script $work/moves.fifo"; do
  status=0
  # shellcheck disable=SC2086  # the options are split on purpose
  timeout 60 "$townspot" --headless --no-services $options >"$work/out" 2>"$work/err" || status=$?
  option=${options%% *}
  option=${option%%=*}
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || { cat "$work/err"; fail "$options: exit status $status"; }
  [ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err"; fail "$options: expected one line on stderr"; }
  grep -qF -- "${option#--input-script}" "$work/err" || { cat "$work/err"; fail "$options: the line does not name it"; }
  echo "$options: $(cat "$work/err")"
done
# A relative XDG_DATA_HOME is ignored, as the base-directory rules say: the store goes under HOME.
mkdir "$work/home"
game=$(realpath "$townspot")
content=$(realpath "$assets")
(cd "$work" && XDG_DATA_HOME=relative HOME="$work/home" "$game" --headless --no-services --frames 2 \
  --assets "$content" >/dev/null 2>&1) || fail "relative XDG_DATA_HOME: the game did not run"
[ -f "$work/home/.local/share/townspot/prefs.sqlite3" ] && [ ! -e "$work/relative" ] ||
  fail "relative XDG_DATA_HOME: the store was not put under HOME"
echo "relative XDG_DATA_HOME: ignored"
echo "every bad input gave its one message"
