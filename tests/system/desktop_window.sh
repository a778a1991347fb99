#!/usr/bin/env bash
# The window on a 1366 x 768 screen under Xvfb: it opens at the largest 9:16 size
# that fits, comes back where it was left, takes --size, --fullscreen and
# --windowed, and stands still (no game time, almost no processor) while hidden.
set -euo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
game=$1 assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state"

cat >"$work/checks.sh" <<'INNER'
set -euo pipefail
game=$1 assets=$2 work=$3
fail() { echo "FAIL: $*"; exit 1; }
run() { "$game" --seed 3 --data-dir "$work/data" --assets "$assets" --screenshot "$work/shot.png" --frames 20 "$@" >"$work/out" 2>&1 || { cat "$work/out"; fail "run $*"; }; }
size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$work/shot.png"; }
setting() { sed -n "s/^$1=//p" "$work/data/desktop.ini"; }

run
[ "$(size)" = 432x768 ] || fail "first window $(size), wanted the largest 9:16 that fits: 432x768"
[ "$(setting y)" = 0 ] && [ "$(setting x)" = 467 ] || fail "not centred: $(cat "$work/data/desktop.ini")"
echo "first run: 432x768 at 467,0"

printf 'x=100\ny=50\nwidth=360\nheight=640\nfullscreen=0\n' >"$work/data/desktop.ini"
run
[ "$(size)" = 360x640 ] || fail "remembered size not used: $(size)"
[ "$(setting x),$(setting y)" = 100,50 ] || fail "remembered place not kept: $(cat "$work/data/desktop.ini")"
printf 'x=100\ny=-76\nwidth=540\nheight=960\nfullscreen=0\n' >"$work/data/desktop.ini"
run
[ "$(size)" = 432x768 ] || fail "a remembered window off the screen came back as $(size)"
echo "remembered window kept; one off the screen replaced"

run --size 300x600
[ "$(size)" = 300x600 ] || fail "--size 300x600 gave $(size)"
run --fullscreen
[ "$(size)" = 1366x768 ] || fail "--fullscreen gave $(size)"
[ "$(setting fullscreen)" = 1 ] || fail "fullscreen not remembered"
run
[ "$(size)" = 1366x768 ] || fail "fullscreen not restored: $(size)"
run --windowed
[ "$(size)" = 300x600 ] || fail "--windowed did not return to the last window: $(size)"
echo "--size, --fullscreen, --windowed and their memory work"

# Hidden for three seconds: game time stands still and the loop sleeps.
"$game" --seed 3 --data-dir "$work/data" --assets "$assets" >"$work/out" 2>&1 &
pid=$!
window=$(xdotool search --sync --onlyvisible --name '^townspot$' | head -1)
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no 64 px icon"
sleep 2
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
xdotool windowunmap "$window"
sleep 0.5
before=$(ticks)
sleep 3
after=$(ticks)
xdotool windowmap "$window"
sleep 1
kill -TERM "$pid"
wait "$pid" || { cat "$work/out"; fail "the game did not end cleanly on SIGTERM"; }
game_time=$(sed -n 's/.*(\([0-9.]*\) s of game time).*/\1/p' "$work/out")
hz=$(getconf CLK_TCK)
python3 - "$game_time" "$before" "$after" "$hz" <<'PY'
import sys
game_time, before, after, hz = float(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
busy = (after - before) / hz
print(f"game time {game_time:.1f} s over about 6.5 s of wall time with 3.5 s hidden; processor while hidden {busy:.2f} s in 3 s")
assert game_time < 3.6, "game time ran on while the window was hidden"
assert busy < 0.3, "the hidden game kept the processor busy"
PY

# Framed by a window manager: the title bar and the bottom border stay on the screen too.
rm -f "$work/data/desktop.ini"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$game" --seed 3 --data-dir "$work/data" --assets "$assets" --frames 3600 >"$work/out" 2>&1 &
pid=$!
window=$(xdotool search --sync --onlyvisible --name '^townspot$' | head -1)
sleep 1
frame=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { y = $4 } /Height/ { h = $2 } END { print y, h }')
kill -TERM "$pid"  # measured while it runs: a run of a fixed number of frames could end first
wait "$pid" || { cat "$work/out"; fail "framed run"; }
kill "$wm"
read -r y height <<<"$geometry"
IFS=', ' read -r left right top bottom <<<"$frame"
[ $((y - top)) -ge 0 ] || fail "title bar above the screen: window at y=$y under a $top px title"
[ $((y + height + bottom)) -le 768 ] || fail "frame below the screen: y=$y height=$height border $bottom"
echo "framed: drawing area y=$y height $height inside a frame of $top/$bottom px, all on the 768 px screen"
INNER
xvfb-run -a -s "-screen 0 1366x768x24 -noreset" bash "$work/checks.sh" "$game" "$assets" "$work"
echo "desktop window checks passed"
