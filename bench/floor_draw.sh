#!/usr/bin/env bash
# The window frame against its floor, in one run under one Xvfb server (Mesa
# software GL): BM_WindowFrame (bench/FrameBench, the whole frame as the game
# draws it) at the default traffic and at 1000 vehicles writes its last frame's
# geometry; bench/floor_draw/FloorDraw then draws that same geometry with the
# plainest instanced GL loop, once bare and once flushing every 40,000 triangles
# as the game does on software GL. Alternately, ROUNDS times; medians of the rounds.
# Usage: bench/floor_draw.sh BUILD_DIR [ROUNDS]   (BUILD_DIR built with -DTOWNSPOT_BENCH=ON)
set -euo pipefail
build_dir=${1:?usage: bench/floor_draw.sh BUILD_DIR [ROUNDS]}
rounds=${2:-3}
frame_bench=$build_dir/bench/FrameBench
floor=$build_dir/bench/floor_draw/FloorDraw
for program in "$frame_bench" "$floor"; do
  [[ -x "$program" ]] || { echo "floor_draw.sh: $program is missing (build with -DTOWNSPOT_BENCH=ON)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" python3 - "$frame_bench" "$floor" "$rounds" "$work" <<'PY'
import os, re, statistics, subprocess, sys

frame_bench, floor, rounds, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
env = dict(os.environ, SDL_AUDIODRIVER="dummy")
window = {0: [], 1000: []}
floors = {0: [], 1000: []}
flushed = {0: [], 1000: []}
counts = {}
for _ in range(rounds):
    for vehicles in (0, 1000):
        dump = os.path.join(work, f"frame-{vehicles}.bin")
        done = subprocess.run([frame_bench, f"--benchmark_filter=BM_WindowFrame/vehicles:{vehicles}/"],
                              capture_output=True, text=True, env=dict(env, TOWNSPOT_FRAME_DUMP=dump))
        match = re.search(r"frame_ms=([\d.]+).*instances=([\d.]+k?).*triangles=([\d.]+k?)", done.stdout)
        if done.returncode != 0 or not match or not os.path.exists(dump):
            sys.exit(f"floor_draw.sh: FrameBench failed: {done.stdout[-400:]} {done.stderr[-400:]}")
        window[vehicles].append(float(match.group(1)))
        counts[vehicles] = (match.group(2), match.group(3))
        for flush, results in (("0", floors), ("40000", flushed)):
            done = subprocess.run([floor, dump, "60", flush], capture_output=True, text=True, env=env)
            match = re.search(r"median ([\d.]+) ms", done.stdout)
            if done.returncode != 0 or not match:
                sys.exit(f"floor_draw.sh: FloorDraw failed: {done.stderr.strip()}")
            results[vehicles].append(float(match.group(1)))
        print(f"vehicles {vehicles}: window frame {window[vehicles][-1]:.2f} ms, {done.stdout.strip()}, "
              f"bare {floors[vehicles][-1]:.2f} ms, flushed {flushed[vehicles][-1]:.2f} ms", flush=True)
for vehicles in (0, 1000):
    w, f, g = (statistics.median(x[vehicles]) for x in (window, floors, flushed))
    print(f"vehicles {vehicles}: window frame {w:.2f} ms, floor {f:.2f} ms, window / floor {w / f:.2f}; "
          f"floor flushed as the game {g:.2f} ms, window / that {w / g:.2f} "
          f"(instances {counts[vehicles][0]}, triangles {counts[vehicles][1]})")
print(f"1000-vehicle / default-traffic window frame: "
      f"{statistics.median(window[1000]) / statistics.median(window[0]):.2f}")
PY
