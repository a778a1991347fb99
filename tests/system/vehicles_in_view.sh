#!/usr/bin/env bash
# What a player sees of the traffic, from state files of headless runs: no vehicle
# in view is hidden by an opaque building, tree or balloon, at the opening view of
# five seeded starts nor after drags and wheel turns that pan and zoom the camera;
# cars drive faster than trucks and buses; the streets are lively: a median of at
# least twelve vehicles in view at the opening zoom.
set -euo pipefail
game=$1 assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # seed frames state-file [input-script]
  local data; data=$(mktemp -d -p "$work")
  "$game" --headless --seed "$1" --frames "$2" --no-services --data-dir "$data" --assets "$assets" \
    --state-out "$3" ${4:+--input-script "$4"} >/dev/null 2>"$data/err" || { cat "$data/err"; exit 1; }
}

for seed in 1 2 3 4 5; do
  run "$seed" 600 "$work/seed$seed.json"
  run "$seed" 660 "$work/seed${seed}_later.json"  # one second on, for the speeds
done

# Pan and zoom as a player does: drag the town, turn the wheel, drag again.
cat >"$work/pan.txt" <<'SCRIPT'
100 down 270 480
101 move 300 440
102 move 330 400
103 move 360 360
110 up 360 360
130 move 270 480
131 wheel -3
160 down 270 480
161 move 240 540
162 move 210 600
163 move 180 660
170 up 180 660
190 move 270 480
191 wheel 6
SCRIPT
sed 's/^\([0-9]*\) wheel 6$/\1 wheel -6/' "$work/pan.txt" >"$work/pan_out.txt"
run 2 320 "$work/pan_in.json" "$work/pan.txt"
run 3 320 "$work/pan_out.json" "$work/pan_out.txt"

python3 - "$work" <<'PY'
import json, math, os, statistics, sys
work = sys.argv[1]
def state(name):
    with open(os.path.join(work, name)) as f:
        return json.load(f)

faults = []
in_view = []
for seed in range(1, 6):
    s = state(f"seed{seed}.json")
    in_view.append(s["vehiclesInView"])
    if s["hiddenVehicles"]:
        faults.append(f"seed {seed}: {s['hiddenVehicles']} of {s['vehiclesInView']} vehicles in view hidden")
median = statistics.median(in_view)
print(f"vehicles in view at the opening zoom, seeds 1-5: {in_view}, median {median}")
if median < 12:
    faults.append(f"a median of {median} vehicles in view at the opening zoom: the streets look empty")

seen_after_panning = 0
for name in ("pan_in.json", "pan_out.json"):
    s = state(name)
    print(f"{name}: field of view {s['camera']['fieldOfView']:.1f}, {s['vehiclesInView']} in view, "
          f"{s['hiddenVehicles']} hidden")
    seen_after_panning += s["vehiclesInView"]
    if s["hiddenVehicles"]:
        faults.append(f"{name}: {s['hiddenVehicles']} hidden of {s['vehiclesInView']} in view")
if seen_after_panning == 0:
    faults.append("no vehicle in view after panning: the check saw nothing")

# Ground speed of every vehicle that moved over the second, by kind of model.
speeds = {"car": [], "heavy": []}
heavy = ("Bus", "Truck", "Engine", "Mixer", "Tanker", "Flatbed", "Tractor")
for seed in range(1, 6):
    before = {v["name"]: v for v in state(f"seed{seed}.json")["vehicles"] if v["active"]}
    after = {v["name"]: v for v in state(f"seed{seed}_later.json")["vehicles"] if v["active"]}
    for name, v in before.items():
        if name in after:
            speed = math.dist(v["position"], after[name]["position"])
            if speed > 1.0:
                speeds["heavy" if any(word in name for word in heavy) else "car"].append(speed)
moving = speeds["car"] + speeds["heavy"]
print(f"moving vehicles: {len(moving)}, {min(moving):.2f} to {max(moving):.2f} m/s; median cars "
      f"{statistics.median(speeds['car']):.2f}, trucks and buses {statistics.median(speeds['heavy']):.2f} m/s")
if not speeds["heavy"] or statistics.median(speeds["car"]) <= statistics.median(speeds["heavy"]) * 1.1:
    faults.append("cars do not drive faster than trucks and buses")

if faults:
    sys.exit("\n".join(faults))
PY
