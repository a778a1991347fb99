#!/usr/bin/env bash
# The game in a real window under Xvfb: after some frames the picture shows the
# town (grass and road), traffic in several colours and the HUD, and the run ends
# with status 0.
set -euo pipefail
# In a sanitizer build: the GL driver and D-Bus keep allocations until the process
# ends, which the leak checker would report as ours; every other check stays on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
game=$1 assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" \
  "$game" --frames 180 --seed 3 --data-dir "$work" --assets "$assets" --screenshot "$work/shot.png" >"$work/out" 2>&1 \
  || { cat "$work/out"; exit 1; }
convert "$work/shot.png" -resize 270x480\! -depth 8 txt:- >"$work/pixels.txt"
python3 - "$work/pixels.txt" <<'PY'
import colorsys, re, sys
pixels = []
for line in open(sys.argv[1]):
    m = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", line)
    if m:
        pixels.append(tuple(int(v) for v in m.groups()))
width = max(p[0] for p in pixels) + 1
height = max(p[1] for p in pixels) + 1
assert (width, height) == (270, 480), (width, height)
town = [p for p in pixels if p[1] > height * 0.3]  # below the HUD's top bar
def share(test):
    return sum(1 for p in town if test(*p[2:])) / len(town)
grass = share(lambda r, g, b: g > r + 25 and g > b + 25)
road = share(lambda r, g, b: b - r < 32 and b >= r and abs(r - g) < 12 and 35 < g < 110)  # blue-grey asphalt
hues = set()
for p in town:
    h, l, s = colorsys.rgb_to_hls(*(c / 255 for c in p[2:]))
    if s > 0.55 and 0.2 < l < 0.75 and not (0.2 < h < 0.45):  # saturated, not the grass
        hues.add(int(h * 12))
print(f"grass {grass:.2f}, road {road:.2f}, saturated hue buckets {sorted(hues)}")
assert grass > 0.05, "no grass"
assert road > 0.05, "no road"
assert len(hues) >= 4, "too few colours for a town with traffic"
distinct = len(set(p[2:] for p in pixels))
assert distinct > 500, f"a nearly blank picture ({distinct} colours)"
PY
echo "window picture checks passed"
