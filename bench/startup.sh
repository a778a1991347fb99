#!/usr/bin/env bash
# Start-up of the game in a window against a bare SDL2 + OpenGL 3.3 core window:
# from exec to the first presented frame, median of RUNS starts of each, taken
# alternately under one Xvfb server (Mesa software GL). Each program prints the
# steady clock right after its first buffer swap; the launcher reads the same
# clock (CLOCK_MONOTONIC) just before it starts the program. The game runs twice:
# with a warm cache folder (the navigation mesh kept from the warm-up start) and
# with a cold one (emptied before each start, so the mesh is built).
# Usage: bench/startup.sh BUILD_DIR [RUNS]   (BUILD_DIR built with -DTOWNSPOT_BENCH=ON)
set -euo pipefail
build_dir=${1:?usage: bench/startup.sh BUILD_DIR [RUNS]}
runs=${2:-10}
game=$build_dir/src/townspot
bare=$build_dir/bench/bare_window/BareWindow
for program in "$game" "$bare"; do
  [[ -x "$program" ]] || { echo "startup.sh: $program is missing (build with -DTOWNSPOT_BENCH=ON)" >&2; exit 1; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" python3 - "$game" "$bare" "$runs" "$data" <<'PY'
import os, shutil, statistics, subprocess, sys, time

game, bare, runs, data = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
game_command = [game, "--timings", "--frames", "1", "--seed", "1", "--no-services", "--data-dir", data,
                "--size", "540x960"]  # the bare window's size: the same pixels to show
commands = {"game": game_command, "game, cold cache": game_command, "bare window": [bare]}
cache = os.path.join(data, "cache")
env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_CACHE_HOME=cache)

steps = {}  # the game's own start-up steps (--timings), name -> ms of each start

def start_ms(command, cold=False):
    if cold:
        shutil.rmtree(cache, ignore_errors=True)
    began = time.monotonic_ns()
    done = subprocess.run(command, capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit(f"startup.sh: {command[0]} failed ({done.returncode}): {done.stderr.strip()}")
    presented = None
    for line in done.stdout.splitlines():
        if line.startswith("timing: first frame presented at "):
            presented = (int(line.split()[5]) - began) / 1e6
        if line.startswith("timing: start-up: ") and not cold:
            for step in line[len("timing: start-up: "):].split(", "):
                name, figure, _ = step.rsplit(" ", 2)
                steps.setdefault(name, []).append(float(figure))
    if presented is None:
        sys.exit(f"startup.sh: {command[0]} printed no first-frame line")
    return presented

for command in commands.values():  # warm the file cache and create the store
    start_ms(command)
steps.clear()
times = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        times[name].append(start_ms(command, cold=name.endswith("cold cache")))
        if name.endswith("cold cache"):
            start_ms(game_command)  # leave the cache warm for the next warm start
for name, values in times.items():
    print(f"{name}: median {statistics.median(values):.1f} ms, min {min(values):.1f}, max {max(values):.1f} "
          f"over {len(values)} starts")
print("game steps, warm cache (medians): " + ", ".join(f"{name} {statistics.median(v):.1f} ms" for name, v in steps.items()))
for name in ("game", "game, cold cache"):
    print(f"{name} / bare window: {statistics.median(times[name]) / statistics.median(times['bare window']):.2f}")
PY
