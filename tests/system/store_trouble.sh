#!/usr/bin/env bash
# The store in trouble during play never loses a find: the built-in player plays
# while the store is locked by another program, while the disk is full, and after
# the store file is deleted. Each time the game plays on, says so once, and at exit
# the store holds exactly the level and counts the game ended with. A game started
# on a full disk says so in one line.
# Usage: store_trouble.sh TOWNSPOT TOWNSPOT_AUTHOR ASSETS
set -euo pipefail
townspot=$1
assets=$3
work=$(mktemp -d)
disk=$work/disk
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  mountpoint -q "$disk" && umount "$disk"
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# start_game DATA: plays six levels in the background, its pid in $game.
start_game() {
  "$townspot" --headless --no-services --seed 7 --autoplay 6 --assets "$assets" --data-dir "$1" \
    --state-out "$work/state.json" >"$work/out" 2>"$work/err" &
  game=$!
}

# wait_for_line TEXT: until the running game has printed TEXT.
wait_for_line() {
  for _ in $(seq 600); do
    cat "$work/out" "$work/err" | grep -qF -- "$1" && return 0
    kill -0 "$game" 2>/dev/null || break
    sleep 0.05
  done
  cat "$work/err"; fail "the game never said '$1'"
}

# finish WHAT DATA: the game ended well, and its store holds what it ended with.
finish() {
  local status=0
  wait "$game" || status=$?
  game=
  [ "$status" -eq 0 ] || { cat "$work/out" "$work/err"; fail "$1: exit status $status"; }
  python3 - "$2/prefs.sqlite3" "$work/state.json" "$1" <<'PY' || exit 1
import json, sqlite3, sys
store, state_file, what = sys.argv[1:]
state = json.load(open(state_file))
rows = dict(sqlite3.connect(store).execute("SELECT key, value FROM prefs WHERE kind = 'int'"))
counts = {k: v for k, v in rows.items() if k.endswith("ItemCount")}
if rows.get("currentLevel") != state["currentLevel"] or counts != state["storedCounts"]:
    sys.exit("FAIL: %s: stored level %r counts %r, the game ended with level %r counts %r"
             % (what, rows.get("currentLevel"), counts, state["currentLevel"], state["storedCounts"]))
print("%s: stored level %d, %d finds" % (what, state["currentLevel"], sum(counts.values())))
PY
}

# ---- Another program holds the store's lock for a while ----
data=$work/locked
"$townspot" --headless --no-services --frames 1 --assets "$assets" --data-dir "$data" >/dev/null 2>&1
python3 - "$data/prefs.sqlite3" "$work/locked.ready" <<'PY' &
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
open(sys.argv[2], "w").close()
time.sleep(1.5)
db.execute("ROLLBACK")
PY
holder=$!
while [ ! -e "$work/locked.ready" ]; do sleep 0.02; done
start_game "$data"
wait "$holder"
finish "locked store" "$data"
[ "$(grep -c 'progress cannot be saved: the store is locked by another program' "$work/err")" -eq 1 ] ||
  { cat "$work/err"; fail "locked store: expected the player to be told once"; }

# ---- The store file is deleted during play ----
data=$work/deleted
start_game "$data"
wait_for_line "autoplay: level 0 complete"
# The three files go at once, as for a player deleting the store: a game that
# wrote between the unlinks would make a new store whose log the next unlink took.
kill -STOP "$game" || fail "deleted store: the game ended before its store was deleted"
rm -f "$data"/prefs.sqlite3 "$data"/prefs.sqlite3-wal "$data"/prefs.sqlite3-shm
kill -CONT "$game"
finish "deleted store" "$data"
[ "$(grep -c 'was deleted while the game ran' "$work/err")" -eq 1 ] ||
  { cat "$work/err"; fail "deleted store: expected one warning"; }

# ---- The disk is full, then has room again ----
mkdir "$disk"
if ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  echo "full disk: skipped, cannot mount a small tmpfs here"
  exit 0
fi
# The disk is filled before the game starts but for room to open the store and a
# little more, so that the writes of play run out of it. Filled during play, it
# only ran out where the store's log had not yet grown to the size it is cut back
# to: the log reuses that room, so a later fill let every write through.
free_kb=$(df --output=avail -k "$disk" | tail -1)
dd if=/dev/zero of="$disk/filler" bs=1k count=$((free_kb - 96)) 2>/dev/null
start_game "$disk"
wait_for_line "progress cannot be saved: disk full"
wait_for_line "autoplay: level 1 complete"
rm "$disk/filler"
finish "full disk" "$disk"
# Told once per spell of trouble: a write may slip through while the disk is nearly
# full, so a second spell can start before the disk is freed; each ends saved again.
told=$(grep -c 'progress cannot be saved: disk full' "$work/err" || true)
saved=$(grep -c 'progress saved again' "$work/err" || true)
[ "$told" -ge 1 ] && [ "$told" -eq "$saved" ] ||
  { cat "$work/err"; fail "full disk: expected each spell told once and ended saved again ($told told, $saved saved)"; }
grep -q "progress saved again" "$work/err" || { cat "$work/err"; fail "full disk: the waiting writes were not stored"; }

# ---- A full disk at start: one line, exit 1, the store untouched ----
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
before=$(sha256sum <"$disk/prefs.sqlite3")
status=0
"$townspot" --headless --no-services --frames 5 --assets "$assets" --data-dir "$disk" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "prefs.sqlite3: .*(the disk is full)" "$work/err" ||
  { cat "$work/err"; fail "full disk at start: expected one line naming the full disk, exit 1 (status $status)"; }
[ "$before" = "$(sha256sum <"$disk/prefs.sqlite3")" ] || fail "full disk at start: the store changed"
echo "full disk at start: $(cat "$work/err")"
