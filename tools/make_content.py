#!/usr/bin/env python3
"""Writes townspot's default content into assets/: the town scene, the vehicle
templates, their icons and the level catalogue.

Everything is generated from fixed seeds, so running it twice gives the same
bytes. Usage: python3 tools/make_content.py [--out DIR]
"""
import argparse
import json
import math
import os
import random
import re
import sys

# ---------------------------------------------------------------------------
# Town layout (metres; x east, z north, y up; vehicles face +z)

GRID = 5                  # intersections per side
PITCH = 36.0              # distance between neighbouring intersections
ROAD_WIDTH = 7.0          # two 3.5 m lanes
LANE_OFFSET = 1.75        # lane centre from the road's centre line
HALF_ROAD = ROAD_WIDTH / 2
BLOCK = PITCH - ROAD_WIDTH  # side of a block between road edges
SIDEWALK = 2.5
PLOT = BLOCK - 2 * SIDEWALK  # buildable square inside the sidewalk

ROAD_TOP = 0.05           # driving surface height
MARK_TOP = 0.06
SIDEWALK_TOP = 0.18
PLOT_TOP = 0.19

POINT_OFFSETS = (1.5, 8.0, 14.5, 21.0, 27.5)  # path points from a segment's entry edge

LEVEL_COUNT = 36
PER_LEVEL_ITEM_COUNT = 2  # of each model in the first level; later levels ask for more
TOTAL_VEHICLE_COUNT = 90  # spawn passes of a level that has no filler count of its own
SHUFFLE_SEED = 20240611
SCENERY_SEED = 7

COLORS = {
    "grass": "#8fd16a", "grass_dark": "#6fbf5a", "asphalt": "#565b64", "asphalt_lot": "#62666e",
    "sidewalk": "#dcd8cf", "curb": "#c4bfb5", "white": "#f4f4f0", "yellow": "#ffd23f",
    "water": "#4fb3e8", "path": "#ecd9a8", "paving": "#eadfc8", "paving_dark": "#d8c9aa",
    "trunk": "#8a5a36", "bench": "#9c6b3f", "hedge": "#4fa94a", "glass": "#2d4257",
    "window": "#3a6b8f", "roof": "#b9b4ad", "stone": "#bdb6aa",
}
BUILDING_COLORS = ["#f6c28b", "#f4a6a6", "#a8d8ea", "#f9e79f", "#c3aed6", "#b5e2b4", "#ffd1a9",
                   "#e8e1d5", "#f7b7d2", "#9fd4c9", "#ffe3a3", "#d6c1a8"]
ROOF_COLORS = ["#c9645a", "#7e8c99", "#a4624a", "#5d7d9a", "#8f6c58"]
FLAT_ROOF_COLORS = ["#ece7df", "#d5e0e6", "#f3dcc9", "#dbe8d3", "#e4daef", "#f1ecc8"]
TREE_COLORS = ["#3fa34d", "#5cbf4f", "#2f8f46", "#76c75a", "#4caf68"]


# ---------------------------------------------------------------------------
# Shapes

def shape(kind, center, size, color, rotation=None, shininess=0.0):
    out = {"kind": kind, "center": list(center), "size": list(size)}
    if rotation and any(rotation):
        out["rotation"] = list(rotation)
    out["color"] = color
    if shininess:
        out["shininess"] = shininess
    return out


def box(center, size, color, rotation=None, shininess=0.0):
    return shape(0, center, size, color, rotation, shininess)


def cylinder(center, size, color, shininess=0.0):
    return shape(1, center, size, color, None, shininess)


def sphere(center, size, color):
    return shape(2, center, size, color)


def cone(center, size, color):
    return shape(3, center, size, color)


def wheel(x, z, diameter, width=0.28, color="#222326"):
    return shape(4, (x, diameter / 2, z), (width, diameter, diameter), color)


def flat(x, z, size_x, size_z, top, color, thickness=0.01, rotation_y=0.0):
    """A thin slab whose top face is at `top` (paint, paving)."""
    return box((x, top - thickness / 2, z), (size_x, thickness, size_z), color, (0, rotation_y, 0))


def occluder(shapes):
    """Marks the shapes of one building, tree or balloon: the game fades it while it
    stands between the camera and a vehicle (see fade_groups)."""
    global OCCLUDER_COUNT
    OCCLUDER_COUNT += 1
    for s in shapes:
        s["occluder"] = OCCLUDER_COUNT
    return shapes


OCCLUDER_COUNT = 0


def renderer(shapes, casts_shadow=True):
    out = {"type": "ShapeRenderer", "shapes": shapes}
    if not casts_shadow:
        out["castsShadow"] = False
    return out


def tree(x, z, top, rng, scale=1.0):
    height = scale * rng.uniform(2.0, 2.8)
    crown = scale * rng.uniform(2.6, 3.6)
    color = rng.choice(TREE_COLORS)
    shapes = [cylinder((x, top + height / 2, z), (0.35 * scale, height, 0.35 * scale), COLORS["trunk"])]
    if rng.random() < 0.3:
        shapes.append(cone((x, top + height + crown * 0.6, z), (crown, crown * 1.6, crown), color))
    else:
        shapes.append(sphere((x, top + height + crown * 0.35, z), (crown, crown * 0.9, crown), color))
    return occluder(shapes)


def bench(x, z, top, along_x):
    length, depth = (1.8, 0.6) if along_x else (0.6, 1.8)
    return [box((x, top + 0.45, z), (length, 0.1, depth), COLORS["bench"]),
            box((x, top + 0.2, z), (length * 0.9, 0.4, depth * 0.5), "#6d6f73")]


def lamp(x, z, top):
    return [cylinder((x, top + 2.2, z), (0.15, 4.4, 0.15), "#5f6670"),
            sphere((x, top + 4.5, z), (0.45, 0.35, 0.45), "#fff4c2")]


# ---------------------------------------------------------------------------
# Roads: segments between intersections, with their drivable boxes

def coord(index):
    return (index - (GRID - 1) / 2) * PITCH


def nav_source(size_x, size_z):
    return {"type": "NavMeshSource", "center": [0, ROAD_TOP / 2, 0], "size": [size_x, ROAD_TOP, size_z]}


def segment_markings(length):
    """Paint of a road segment running along local x, centred on the origin."""
    half = length / 2
    shapes = []
    for sign in (-1, 1):  # crosswalks and stop lines at both ends
        centre_u = sign * (half - 2.0)
        for k in range(7):
            v = -3.0 + k
            shapes.append(flat(centre_u, v, 3.0, 0.5, MARK_TOP, COLORS["white"]))
        # the stop line is on the lane that arrives at this end (right-hand traffic)
        stop_v = LANE_OFFSET if sign < 0 else -LANE_OFFSET
        shapes.append(flat(sign * (half - 4.0), stop_v, 0.4, 3.2, MARK_TOP, COLORS["white"]))
    inner = length - 2 * 4.4
    for v in (-0.12, 0.12):
        shapes.append(flat(0, v, inner, 0.1, MARK_TOP, COLORS["yellow"]))
    for v in (-3.25, 3.25):
        shapes.append(flat(0, v, inner, 0.12, MARK_TOP, COLORS["white"]))
    return shapes


def rotate_shapes_xz(shapes):
    """Turns shapes laid out along x a quarter turn so they run along z
    (local x becomes z, local z becomes -x); the shapes are not rotated themselves."""
    out = []
    for s in shapes:
        t = dict(s)
        cx, cy, cz = s["center"]
        sx, sy, sz = s["size"]
        t["center"] = [-cz, cy, cx]
        t["size"] = [sz, sy, sx]
        out.append(t)
    return out


def road_objects():
    objects = []
    for j in range(GRID):
        for i in range(GRID):
            shapes = [box((0, ROAD_TOP / 2, 0), (ROAD_WIDTH, ROAD_TOP, ROAD_WIDTH), COLORS["asphalt"])]
            objects.append({"id": f"crossing_{i}_{j}", "name": f"Crossing_{i}_{j}",
                            "position": [coord(i), 0, coord(j)],
                            "components": [renderer(shapes, False), nav_source(ROAD_WIDTH, ROAD_WIDTH)]})
    for along_x in (True, False):
        for line in range(GRID):
            for k in range(GRID - 1):
                mid = (coord(k) + coord(k + 1)) / 2
                shapes = [box((0, ROAD_TOP / 2, 0), (BLOCK, ROAD_TOP, ROAD_WIDTH), COLORS["asphalt"])]
                shapes += segment_markings(BLOCK)
                size = (BLOCK, ROAD_WIDTH)
                position = [mid, 0, coord(line)]
                name = f"StreetX_{k}_{line}"
                if not along_x:
                    shapes = rotate_shapes_xz(shapes)
                    size = (ROAD_WIDTH, BLOCK)
                    position = [coord(line), 0, mid]
                    name = f"StreetZ_{line}_{k}"
                objects.append({"id": name.lower(), "name": name, "position": position,
                                "components": [renderer(shapes, False), nav_source(*size)]})
    return objects


# ---------------------------------------------------------------------------
# Lanes as one-way paths

def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz)) % 360


def lanes():
    """Every directed lane between two neighbouring intersections, in path order.
    A lane is (start crossing, end crossing)."""
    out = []
    for j in range(GRID):
        for i in range(GRID - 1):
            out.append(((i, j), (i + 1, j)))
            out.append(((i + 1, j), (i, j)))
    for i in range(GRID):
        for j in range(GRID - 1):
            out.append(((i, j), (i, j + 1)))
            out.append(((i, j + 1), (i, j)))
    return out


def lane_points(start, end):
    dx, dz = end[0] - start[0], end[1] - start[1]
    right_x, right_z = dz, -dx  # drive on the right
    sx, sz = coord(start[0]), coord(start[1])
    yaw = yaw_of(dx, dz)
    points = []
    for offset in POINT_OFFSETS:
        along = HALF_ROAD + offset
        points.append((sx + dx * along + right_x * LANE_OFFSET, ROAD_TOP, sz + dz * along + right_z * LANE_OFFSET, yaw))
    return points


def connections(all_lanes):
    """Lanes a vehicle may take at the end of each lane: every lane leaving that
    crossing except the way back, which is only offered when nothing else is."""
    result = []
    for start, end in all_lanes:
        leaving = [n for n, (s, e) in enumerate(all_lanes) if s == end and e != start]
        if not leaving:
            leaving = [n for n, (s, e) in enumerate(all_lanes) if s == end]
        result.append(leaving)
    return result


def path_objects():
    all_lanes = lanes()
    links = connections(all_lanes)
    paths = []
    for n, (start, end) in enumerate(all_lanes):
        children = []
        for k, (x, y, z, yaw) in enumerate(lane_points(start, end)):
            children.append({"id": f"path{n}_p{k}", "name": f"Point{k}", "position": [x, y, z], "rotation": [0, yaw, 0]})
        paths.append({"id": f"path{n}", "name": f"Path{n}",
                      "components": [{"type": "NavigationPath",
                                      "connectingPaths": [f"#path{m}" for m in links[n]],
                                      "pathPoints": ["#" + c["id"] for c in children]}],
                      "children": children})
    return {"id": "paths", "name": "Paths",
            "components": [{"type": "RenameChild", "paths": [f"#path{n}" for n in range(len(paths))]}],
            "children": paths}


# ---------------------------------------------------------------------------
# Blocks

def sidewalk_shapes(rng):
    half = BLOCK / 2
    shapes = [box((0, SIDEWALK_TOP / 2, 0), (BLOCK, SIDEWALK_TOP, BLOCK), COLORS["sidewalk"])]
    for sign in (-1, 1):  # curbs
        shapes.append(box((sign * (half - 0.15), SIDEWALK_TOP / 2 + 0.01, 0), (0.3, SIDEWALK_TOP + 0.02, BLOCK), COLORS["curb"]))
        shapes.append(box((0, SIDEWALK_TOP / 2 + 0.01, sign * (half - 0.15)), (BLOCK, SIDEWALK_TOP + 0.02, 0.3), COLORS["curb"]))
    return shapes


def street_trees(rng, skip_side=None):
    shapes = []
    edge = BLOCK / 2 - SIDEWALK / 2
    for side in ("n", "s", "e", "w"):
        if side == skip_side:
            continue
        for u in (-7.0, 7.0):
            x, z = {"n": (u, edge), "s": (u, -edge), "e": (edge, u), "w": (-edge, u)}[side]
            shapes += tree(x, z, SIDEWALK_TOP, rng, 0.8)
    for x, z in ((-edge, -edge), (edge, edge)):
        shapes += lamp(x, z, SIDEWALK_TOP)
    return shapes


def darker(color, factor):
    channels = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{int(c * factor):02x}" for c in channels)


def building(cx, cz, sx, sz, rng):
    height = rng.choice([6, 9, 9, 12, 12, 15, 18, 21, 24, 30])
    color = rng.choice(BUILDING_COLORS)
    shapes = [box((cx, PLOT_TOP + height / 2, cz), (sx, height, sz), color)]
    floors = int(height // 3)
    for f in range(floors):
        y = PLOT_TOP + 1.7 + 3 * f
        for sign in (-1, 1):
            shapes.append(box((cx, y, cz + sign * sz / 2), (sx - 1.4, 1.3, 0.12), COLORS["window"], shininess=0.8))
            shapes.append(box((cx + sign * sx / 2, y, cz), (0.12, 1.3, sz - 1.4), COLORS["window"], shininess=0.8))
    top = PLOT_TOP + height
    if height <= 9 and rng.random() < 0.7:  # pitched roof made of two tilted slabs
        roof = rng.choice(ROOF_COLORS)
        rise = min(sx, sz) * 0.28
        if sx >= sz:
            slab = math.hypot(sz / 2, rise) + 0.3
            angle = math.degrees(math.atan2(rise, sz / 2))
            for sign in (-1, 1):
                shapes.append(box((cx, top + rise / 2, cz + sign * sz / 4), (sx + 0.4, 0.25, slab), roof, (sign * angle, 0, 0)))
        else:
            slab = math.hypot(sx / 2, rise) + 0.3
            angle = math.degrees(math.atan2(rise, sx / 2))
            for sign in (-1, 1):
                shapes.append(box((cx + sign * sx / 4, top + rise / 2, cz), (slab, 0.25, sz + 0.4), roof, (0, 0, -sign * angle)))
    else:  # flat roof with a parapet and rooftop plant
        shapes.append(box((cx, top + 0.15, cz), (sx + 0.3, 0.3, sz + 0.3), darker(color, 0.8)))
        shapes.append(box((cx, top + 0.32, cz), (sx - 0.6, 0.06, sz - 0.6), rng.choice(FLAT_ROOF_COLORS)))
        if rng.random() < 0.25:  # roof garden
            shapes.append(box((cx, top + 0.4, cz), (sx * 0.5, 0.12, sz * 0.5), COLORS["grass_dark"]))
        for _ in range(rng.randint(1, 3)):
            ux = cx + rng.uniform(-sx / 3, sx / 3)
            uz = cz + rng.uniform(-sz / 3, sz / 3)
            if rng.random() < 0.4:
                shapes.append(cylinder((ux, top + 1.1, uz), (1.6, 1.6, 1.6), "#9aa3ad"))
            else:
                shapes.append(box((ux, top + 0.75, uz), (1.8, 0.9, 1.4), "#aeb4ba"))
    door_z = cz - sz / 2 if cz < 0 else cz + sz / 2
    shapes.append(box((cx, PLOT_TOP + 1.1, door_z), (1.4, 2.2, 0.16), "#6b4f3a"))
    return occluder(shapes)


def buildings_block(rng):
    """Buildings round a courtyard: a 3 x 3 grid of cells, the middle one green."""
    shapes = sidewalk_shapes(rng) + street_trees(rng)
    cells = [9.0, 7.0, 9.0]
    edges = [-PLOT / 2, -PLOT / 2 + 9.0, PLOT / 2 - 9.0, PLOT / 2]
    shapes.append(flat(0, 0, PLOT, PLOT, PLOT_TOP, COLORS["paving"], 0.02))
    gap = 0.6
    taken = set()
    for a in range(3):
        for b in range(3):
            if (a, b) == (1, 1) or (a, b) in taken:
                continue
            span_a, span_b = 1, 1
            if a < 2 and (a + 1, b) not in taken and (a + 1, b) != (1, 1) and rng.random() < 0.35:
                span_a = 2
            elif b < 2 and (a, b + 1) not in taken and (a, b + 1) != (1, 1) and rng.random() < 0.35:
                span_b = 2
            for da in range(span_a):
                for db in range(span_b):
                    taken.add((a + da, b + db))
            x0, x1 = edges[a], edges[a + span_a]
            z0, z1 = edges[b], edges[b + span_b]
            shapes += building((x0 + x1) / 2, (z0 + z1) / 2, x1 - x0 - gap, z1 - z0 - gap, rng)
    shapes.append(flat(0, 0, cells[1] - 1, cells[1] - 1, PLOT_TOP + 0.02, COLORS["grass_dark"], 0.02))
    shapes += tree(0, 0, PLOT_TOP, rng, 1.0)
    return shapes


def park_block(rng):
    shapes = sidewalk_shapes(rng) + street_trees(rng)
    half = PLOT / 2
    shapes.append(flat(0, 0, PLOT, PLOT, PLOT_TOP, COLORS["grass"], 0.02))
    path_top = PLOT_TOP + 0.02
    shapes.append(flat(0, 0, PLOT, 2.2, path_top, COLORS["path"], 0.02))
    shapes.append(flat(0, 0, 2.2, PLOT, path_top, COLORS["path"], 0.02))
    for r in (-1, 1):  # ring walk round the middle
        shapes.append(flat(0, r * 8.0, 16.0, 1.6, path_top, COLORS["path"], 0.02))
        shapes.append(flat(r * 8.0, 0, 1.6, 16.0, path_top, COLORS["path"], 0.02))
    # pond in the north-east quarter
    px, pz = 6.2, 6.2
    shapes.append(cylinder((px, PLOT_TOP + 0.05, pz), (7.8, 0.1, 6.4), COLORS["stone"]))
    shapes.append(cylinder((px, PLOT_TOP + 0.08, pz), (7.0, 0.1, 5.6), COLORS["water"], 0.9))
    for k in range(3):  # ducks
        a = k * 2.1
        shapes.append(sphere((px + 1.6 * math.cos(a), PLOT_TOP + 0.25, pz + 1.2 * math.sin(a)), (0.4, 0.3, 0.5), "#fff8e0"))
    # fountain in the middle
    shapes.append(cylinder((0, PLOT_TOP + 0.25, 0), (4.0, 0.5, 4.0), COLORS["stone"]))
    shapes.append(cylinder((0, PLOT_TOP + 0.45, 0), (3.4, 0.1, 3.4), COLORS["water"], 0.9))
    shapes.append(cylinder((0, PLOT_TOP + 1.0, 0), (0.5, 1.2, 0.5), COLORS["stone"]))
    shapes.append(sphere((0, PLOT_TOP + 1.8, 0), (1.0, 0.8, 1.0), "#9fdcff"))
    for x, z, along_x in ((-4.5, 1.8, True), (4.5, -1.8, True), (1.8, -4.5, False), (-1.8, 4.5, False)):
        shapes += bench(x, z, PLOT_TOP, along_x)
    for x, z in ((-8, -4), (-4, -9), (-10, -10), (-9.5, 9.5), (-5, 10), (10, -9.5), (5, -10), (-10.5, 3.5),
                 (10.5, -4), (3.5, 10.5), (-4, -5), (4.5, -5)):
        shapes += tree(x, z, PLOT_TOP, rng, 1.1)
    for x, z, color in ((-6, 6, "#ff6f91"), (-3.6, 6.4, "#ffd23f"), (6, -6.5, "#c77dff")):
        shapes.append(cylinder((x, PLOT_TOP + 0.15, z), (1.8, 0.3, 1.8), color))
    del half
    return shapes


def plaza_block(rng):
    shapes = sidewalk_shapes(rng)
    shapes.append(flat(0, 0, PLOT, PLOT, PLOT_TOP, COLORS["paving"], 0.02))
    for k in range(-3, 4):  # tile pattern
        shapes.append(flat(k * 3.4, 0, 0.12, PLOT, PLOT_TOP + 0.005, COLORS["paving_dark"], 0.02))
        shapes.append(flat(0, k * 3.4, PLOT, 0.12, PLOT_TOP + 0.005, COLORS["paving_dark"], 0.02))
    shapes.append(cylinder((0, PLOT_TOP + 0.35, 0), (9.0, 0.7, 9.0), COLORS["stone"]))
    shapes.append(cylinder((0, PLOT_TOP + 0.62, 0), (8.2, 0.1, 8.2), COLORS["water"], 0.9))
    shapes.append(cylinder((0, PLOT_TOP + 1.2, 0), (2.4, 1.0, 2.4), COLORS["stone"]))
    shapes.append(cylinder((0, PLOT_TOP + 1.75, 0), (2.0, 0.1, 2.0), COLORS["water"], 0.9))
    shapes.append(cylinder((0, PLOT_TOP + 2.4, 0), (0.4, 1.4, 0.4), COLORS["stone"]))
    shapes.append(sphere((0, PLOT_TOP + 3.2, 0), (0.9, 0.7, 0.9), "#a8e4ff"))
    for x, z in ((-9, -9), (9, -9), (-9, 9), (9, 9)):  # planters
        shapes.append(box((x, PLOT_TOP + 0.3, z), (2.6, 0.6, 2.6), "#c98f5a"))
        shapes += tree(x, z, PLOT_TOP + 0.6, rng, 1.0)
    for x, z, along_x in ((0, -7, True), (0, 7, True), (-7, 0, False), (7, 0, False)):
        shapes += bench(x, z, PLOT_TOP, along_x)
    # a kiosk with a striped awning and a few cafe tables
    shapes.append(box((-8.5, PLOT_TOP + 1.3, 2.5), (3.0, 2.6, 2.4), "#fff1d6"))
    for k in range(4):
        shapes.append(box((-9.625 + 0.75 * k, PLOT_TOP + 2.75, 2.5), (0.75, 0.15, 3.0), "#e84a5f" if k % 2 == 0 else "#ffffff"))
    for x, z, color in ((-5.5, 4.5, "#ff8c42"), (-5.5, -4.0, "#4ecdc4"), (5.5, 4.5, "#ffd23f")):
        shapes.append(cylinder((x, PLOT_TOP + 0.75, z), (1.0, 0.06, 1.0), "#ffffff"))
        shapes.append(cone((x, PLOT_TOP + 2.4, z), (2.4, 0.6, 2.4), color))
        shapes.append(cylinder((x, PLOT_TOP + 1.2, z), (0.08, 2.3, 0.08), "#777777"))
    shapes += street_trees(rng)
    return shapes


LOT_BAYS = 7
BAY_WIDTH = 3.4
BAY_DEPTH = 6.0
LOT_ROWS_NORTH = 2.2     # the median's offset from the lot's middle
LOT_LANE = 2.0           # the driveway's lanes from its middle: out on the west, in on the east


def parking_lot_block(rng, block_center, spot_prefix):
    """Two back-to-back rows of bays in the middle, a driveway on the south side.
    Returns the shapes and the spots as (x, z, yaw) in world coordinates."""
    shapes = sidewalk_shapes(rng) + street_trees(rng, skip_side="s")
    half = PLOT / 2
    shapes.append(flat(0, 0, PLOT, PLOT, PLOT_TOP, COLORS["asphalt_lot"], 0.02))
    shapes.append(flat(0, -(BLOCK / 2 - SIDEWALK / 2), 8.0, SIDEWALK + 0.4, PLOT_TOP, COLORS["asphalt_lot"], 0.02))
    for sign in (-1, 1):  # hedges along three sides, gap for the driveway
        shapes.append(box((sign * (half - 0.5), PLOT_TOP + 0.5, 0), (1.0, 1.0, PLOT), COLORS["hedge"]))
        shapes.append(box((sign * (4.0 + (half - 4.0) / 2), PLOT_TOP + 0.5, -(half - 0.5)), (half - 4.0, 1.0, 1.0), COLORS["hedge"]))
    shapes.append(box((0, PLOT_TOP + 0.5, half - 0.5), (PLOT, 1.0, 1.0), COLORS["hedge"]))
    paint_top = PLOT_TOP + 0.01
    row_length = LOT_BAYS * BAY_WIDTH
    spots = []
    mid = LOT_ROWS_NORTH  # the rows stand north of the middle: the aisle by the driveway is wide enough to turn in
    shapes.append(flat(0, mid, row_length, 0.9, paint_top, "#9aa0a8", 0.02))  # median strip
    for row in (-1, 1):
        near, far = mid + row * 0.45, mid + row * (0.45 + BAY_DEPTH)
        shapes.append(flat(0, far, row_length, 0.12, paint_top, COLORS["white"]))
        for k in range(LOT_BAYS + 1):
            x = -row_length / 2 + k * BAY_WIDTH
            shapes.append(flat(x, (near + far) / 2, 0.12, BAY_DEPTH, paint_top, COLORS["white"]))
        for k in range(LOT_BAYS):
            x = -row_length / 2 + (k + 0.5) * BAY_WIDTH
            z = mid + row * (0.45 + BAY_DEPTH / 2)
            yaw = 180.0 if row > 0 else 0.0  # nose towards the median
            spots.append((block_center[0] + x, block_center[1] + z, yaw))
    for x in (-half + 2.0, half - 2.0):
        shapes += lamp(x, 0, PLOT_TOP)
    shapes.append(box((0, PLOT_TOP + 2.2, mid), (0.6, 0.6, 0.08), "#2f6fe0"))
    shapes.append(cylinder((0, PLOT_TOP + 1.0, mid), (0.1, 2.0, 0.1), "#5f6670"))
    del spot_prefix
    return shapes, spots


def block_plan():
    """What each of the 4 x 4 blocks holds."""
    plan = {}
    for bi in range(GRID - 1):
        for bj in range(GRID - 1):
            plan[(bi, bj)] = "buildings"
    plan[(2, 1)] = "park"
    plan[(1, 2)] = "plaza"
    for lot in ((0, 0), (3, 2), (1, 3)):
        plan[lot] = "parking"
    return plan


def block_objects():
    rng = random.Random(SCENERY_SEED)
    blocks, spots = [], []
    for (bi, bj), kind in sorted(block_plan().items(), key=lambda item: (item[0][1], item[0][0])):
        center = ((coord(bi) + coord(bi + 1)) / 2, (coord(bj) + coord(bj + 1)) / 2)
        if kind == "park":
            shapes = park_block(rng)
        elif kind == "plaza":
            shapes = plaza_block(rng)
        elif kind == "parking":
            shapes, lot_spots = parking_lot_block(rng, center, f"lot_{bi}_{bj}")
            spots += lot_spots
        else:
            shapes = buildings_block(rng)
        blocks.append({"id": f"block_{bi}_{bj}", "name": f"Block_{bi}_{bj}_{kind.capitalize()}",
                       "position": [center[0], 0, center[1]], "components": [renderer(shapes)]})
    return blocks, spots


def lot_objects():
    """What vehicles drive on in each parking lot: a drivable ground over the aisle,
    the bays and the driveway, and the marks they steer by: `Aisle` on the middle
    line of the aisle by the driveway, `Exit` in the driveway's out lane just
    inside the curb, facing the road (one leaving waits with its nose there), and
    `Entry` in its in lane, facing in."""
    lots = []
    half_plot = PLOT / 2
    aisle_z = (-(half_plot - 1.0) + LOT_ROWS_NORTH - 0.45 - BAY_DEPTH) / 2  # between hedge and bay ends
    mouth_z = -BLOCK / 2 + 0.3  # just inside the curb: where a nose waits
    for (bi, bj), kind in sorted(block_plan().items(), key=lambda item: (item[0][1], item[0][0])):
        if kind != "parking":
            continue
        cx, cz = (coord(bi) + coord(bi + 1)) / 2, (coord(bj) + coord(bj + 1)) / 2
        ground_top = PLOT_TOP
        marks = [
            {"id": f"lot_{bi}_{bj}_aisle", "name": "Aisle", "position": [cx, ground_top, cz + aisle_z], "rotation": [0, 90, 0]},
            {"id": f"lot_{bi}_{bj}_exit", "name": "Exit", "position": [cx - LOT_LANE, ground_top, cz + mouth_z], "rotation": [0, 180, 0]},
            {"id": f"lot_{bi}_{bj}_entry", "name": "Entry", "position": [cx + LOT_LANE, ground_top, cz + mouth_z], "rotation": [0, 0, 0]},
            {"id": f"lot_{bi}_{bj}_driveway", "name": "Driveway", "position": [cx, 0, cz - BLOCK / 2 + SIDEWALK / 2 + 0.5],
             "components": [{"type": "NavMeshSource", "center": [0, ground_top / 2, 0],
                             "size": [8.0, ground_top, SIDEWALK + 1.0]}]},
        ]
        lots.append({"id": f"lot_{bi}_{bj}", "name": f"Lot_{bi}_{bj}", "position": [0, 0, 0],
                     "components": [{"type": "NavMeshSource", "center": [cx, ground_top / 2, cz],
                                     "size": [PLOT - 2.0, ground_top, PLOT - 2.0]}],
                     "children": marks})
    return {"id": "lots", "name": "Lots", "children": lots}


def outskirts_object():
    """Sidewalk, trees and small houses round the outer ring road."""
    rng = random.Random(SCENERY_SEED + 1)
    edge = coord(GRID - 1) + HALF_ROAD
    span = 2 * edge + 2 * SIDEWALK
    shapes = []
    for sign in (-1, 1):
        shapes.append(box((sign * (edge + SIDEWALK / 2), SIDEWALK_TOP / 2, 0), (SIDEWALK, SIDEWALK_TOP, span), COLORS["sidewalk"]))
        shapes.append(box((0, SIDEWALK_TOP / 2, sign * (edge + SIDEWALK / 2)), (span, SIDEWALK_TOP, SIDEWALK), COLORS["sidewalk"]))
    ring = edge + SIDEWALK + 3.0
    u = -ring
    while u <= ring:
        for x, z in ((u, ring), (u, -ring), (ring, u), (-ring, u)):
            shapes += tree(x + rng.uniform(-0.8, 0.8), z + rng.uniform(-0.8, 0.8), 0.0, rng, 1.1)
        u += 9.0
    houses_at = edge + SIDEWALK + 12.0
    for k in range(-3, 4):
        u = k * PITCH / 1.5
        for x, z, sx, sz in ((u, houses_at, 8, 7), (u, -houses_at, 8, 7), (houses_at, u, 7, 8), (-houses_at, u, 7, 8)):
            shapes += building(x, z, sx, sz, rng)
    return {"id": "outskirts", "name": "Outskirts", "components": [renderer(shapes)]}


def ground_object():
    size = 600.0
    shapes = [box((0, -0.05, 0), (size, 0.1, size), COLORS["grass"])]
    return {"id": "ground", "name": "Ground", "components": [renderer(shapes, False)]}


# ---------------------------------------------------------------------------
# Vehicles (local space: origin on the ground under the middle, +z forward)

GLASS = COLORS["glass"]
TYRE = "#232428"
CHROME = "#c9ced4"


class Model:
    def __init__(self, model_id, name, length, width, height):
        self.id, self.name = model_id, name
        self.length, self.width, self.height = length, width, height
        self.shapes = []

    def add(self, *shapes):
        self.shapes.extend(shapes)
        return self


def lights(m, y, front_color="#fff6c8", rear_color="#e0302a"):
    half_l, x = m.length / 2, m.width / 2 - 0.3
    for sx in (-x, x):
        m.add(box((sx, y, half_l), (0.34, 0.16, 0.06), front_color, shininess=0.9))
        m.add(box((sx, y, -half_l), (0.34, 0.14, 0.06), rear_color, shininess=0.6))


def wheels(m, diameter, axles):
    x = m.width / 2 - 0.14
    for z in axles:
        for sx in (-x, x):
            m.add(wheel(sx, z, diameter, 0.3, TYRE))


def car(model_id, name, color, length=4.2, width=1.8, height=1.5, cabin=2.1, cabin_z=-0.15,
        body_height=0.65, clearance=0.25, wheel_d=0.64, roof_color=None, glass=GLASS):
    m = Model(model_id, name, length, width, height)
    body_top = clearance + body_height
    cabin_h = height - body_top - 0.06
    m.add(box((0, clearance + body_height / 2, 0), (width, body_height, length), color, shininess=0.6))
    m.add(box((0, clearance + 0.12, 0), (width + 0.04, 0.22, length + 0.06), "#3a3c40"))  # bumpers and sills
    m.add(box((0, body_top + cabin_h / 2, cabin_z), (width - 0.16, cabin_h, cabin), glass, shininess=0.9))
    m.add(box((0, body_top + cabin_h + 0.03, cabin_z), (width - 0.22, 0.08, cabin - 0.45), roof_color or color, shininess=0.6))
    lights(m, clearance + body_height * 0.62)
    wheels(m, wheel_d, (length / 2 - 0.85, -(length / 2 - 0.85)))
    return m


def roof_top(m):
    """Height of the roof panel of a car made by `car`."""
    return m.height + 0.01


def van(model_id, name, color, length=5.0, width=2.0, height=2.3, cab_glass_z=None, wheel_d=0.72):
    """A one-box van: tall body, windscreen band at the front."""
    m = Model(model_id, name, length, width, height)
    clearance = 0.3
    m.add(box((0, clearance + (height - clearance) / 2, -0.15), (width, height - clearance, length - 0.3), color, shininess=0.5))
    m.add(box((0, clearance + 0.45, length / 2 - 0.35), (width, 0.9, 0.7), color, shininess=0.5))  # bonnet
    z = cab_glass_z if cab_glass_z is not None else length / 2 - 0.45
    m.add(box((0, height - 0.65, z), (width - 0.1, 0.75, 0.5), GLASS, (-20, 0, 0), 0.9))
    for sx in (-1, 1):
        m.add(box((sx * (width / 2 + 0.01), height - 0.7, length / 2 - 1.2), (0.04, 0.6, 0.9), GLASS, shininess=0.9))
    m.add(box((0, clearance + 0.12, 0), (width + 0.04, 0.22, length + 0.06), "#3a3c40"))
    lights(m, clearance + 0.55)
    wheels(m, wheel_d, (length / 2 - 0.9, -(length / 2 - 1.0)))
    return m


def truck(model_id, name, cab_color, length, width=2.4, cab_length=2.2, cab_height=2.9, wheel_d=0.95, rear_axles=1):
    """A cab at the front and a chassis behind it; callers add the load."""
    m = Model(model_id, name, length, width, cab_height)
    clearance = 0.5
    cab_z = length / 2 - cab_length / 2
    m.add(box((0, clearance + (cab_height - clearance) / 2, cab_z), (width, cab_height - clearance, cab_length), cab_color, shininess=0.5))
    m.add(box((0, cab_height - 0.8, length / 2 + 0.01), (width - 0.3, 0.8, 0.06), GLASS, shininess=0.9))
    for sx in (-1, 1):
        m.add(box((sx * (width / 2 + 0.01), cab_height - 0.8, cab_z + 0.2), (0.04, 0.7, 1.0), GLASS, shininess=0.9))
    m.add(box((0, cab_height + 0.03, cab_z), (width - 0.3, 0.06, cab_length - 0.4), cab_color))
    m.add(box((0, clearance + 0.1, -cab_length / 2), (width - 0.4, 0.35, length - cab_length), "#34363a"))  # chassis
    m.add(box((0, clearance + 0.2, length / 2 + 0.05), (width, 0.3, 0.12), "#3a3c40"))
    lights(m, clearance + 0.5)
    axles = [length / 2 - 1.2] + [-(length / 2 - 1.3) + 1.25 * k for k in range(rear_axles)]
    wheels(m, wheel_d, axles)
    return m


def stripe_along(m, y, color, width=0.06, z_from=None, z_to=None):
    z_from = -m.length / 2 if z_from is None else z_from
    z_to = m.length / 2 if z_to is None else z_to
    for sx in (-1, 1):
        m.add(box((sx * (m.width / 2 + 0.01), y, (z_from + z_to) / 2), (0.03, width, z_to - z_from), color))


def light_bar(m, y, z=0.0):
    m.add(box((0, y + 0.06, z), (1.2, 0.12, 0.3), "#333333"))
    m.add(box((-0.32, y + 0.16, z), (0.5, 0.12, 0.26), "#ff2a2a", shininess=0.9))
    m.add(box((0.32, y + 0.16, z), (0.5, 0.12, 0.26), "#2a6bff", shininess=0.9))


# The three sedans share a body; from above each is told by its own roof or boot.
def sedan_red():
    m = car("sedan_red", "SedanRed", "#e23b3b")
    m.add(box((0, 1.08, -1.95), (1.7, 0.07, 0.4), "#1c1c1c"))  # rear wing on two posts
    for sx in (-0.6, 0.6):
        m.add(box((sx, 0.98, -1.95), (0.08, 0.16, 0.12), "#1c1c1c"))
    return m


def sedan_blue():
    m = car("sedan_blue", "SedanBlue", "#2f6fe0")
    m.add(box((0, roof_top(m) + 0.01, -0.15), (0.36, 0.02, 1.6), "#ffffff"))  # a white stripe over the roof
    m.add(box((0, 0.91, 1.45), (0.36, 0.02, 1.2), "#ffffff"))
    return m


def sedan_green():
    m = car("sedan_green", "SedanGreen", "#2e9e5b")
    top = roof_top(m)
    for sx in (-0.62, 0.62):  # a roof rack: two rails and three bars
        m.add(box((sx, top + 0.08, -0.15), (0.06, 0.1, 1.6), CHROME, shininess=0.8))
    for z in (-0.8, -0.15, 0.5):
        m.add(box((0, top + 0.14, z), (1.3, 0.05, 0.08), "#3a3c40"))
    return m


def hatchback(model_id, name, color):
    return car(model_id, name, color, length=3.8, height=1.5, cabin=2.0, cabin_z=-0.45, wheel_d=0.6)


def hatchback_coral():
    m = hatchback("hatchback_coral", "HatchbackCoral", "#ff6f61")
    m.add(box((0, roof_top(m) + 0.01, -0.45), (1.2, 0.02, 1.1), "#f4f1ea"))  # a white roof
    return m


def hatchback_lilac():
    m = hatchback("hatchback_lilac", "HatchbackLilac", "#a070e0")
    m.add(box((0, roof_top(m) + 0.02, -0.3), (0.8, 0.03, 0.7), GLASS, shininess=0.9))  # a sunroof
    m.add(box((0, 1.0, -1.75), (1.5, 0.06, 0.3), "#3a3c40"))  # a roof spoiler over the hatch
    return m


def taxi():
    m = car("taxi", "Taxi", "#ffc400")
    for k in range(8):  # checker band
        z = -1.75 + k * 0.5
        stripe_along(m, 0.6, "#1c1c1c" if k % 2 == 0 else "#ffffff", 0.14, z - 0.25, z + 0.25)
    top = roof_top(m)
    m.add(box((0, top + 0.15, -0.15), (0.9, 0.26, 0.32), "#ffffff"), box((0, top + 0.15, -0.1), (0.7, 0.14, 0.34), "#1c1c1c"))
    return m


def police_car():
    m = car("police_car", "PoliceCar", "#f5f5f5", roof_color="#f5f5f5")
    m.add(box((0, 0.91, 1.55), (1.82, 0.04, 1.1), "#1a1a2e"), box((0, 0.91, -1.6), (1.82, 0.04, 1.0), "#1a1a2e"))
    stripe_along(m, 0.55, "#1a1a2e", 0.3, -1.0, 1.0)
    light_bar(m, roof_top(m), -0.15)
    return m


def ambulance():
    m = van("ambulance", "Ambulance", "#fbfbfb", length=5.6, width=2.1, height=2.6)
    stripe_along(m, 1.3, "#e53935", 0.3)
    m.add(box((0, 2.61, -0.6), (0.9, 0.04, 0.3), "#e53935"), box((0, 2.61, -0.6), (0.3, 0.04, 0.9), "#e53935"))
    light_bar(m, 2.6, 1.7)
    return m


def fire_engine():
    m = truck("fire_engine", "FireEngine", "#d62828", 8.8, 2.5, 2.6, 3.0, 1.0, 2)
    m.add(box((0, 1.8, -1.3), (2.5, 2.5, 6.0), "#d62828", shininess=0.5))
    stripe_along(m, 1.2, "#ffffff", 0.18)
    for sx in (-0.55, 0.55):  # ladder rails
        m.add(box((sx, 3.25, -0.9), (0.12, 0.12, 7.0), CHROME, shininess=0.8))
    for k in range(12):
        m.add(box((0, 3.25, -4.2 + k * 0.6), (1.1, 0.08, 0.08), CHROME))
    light_bar(m, 3.0, 3.3)
    return m


def bus(model_id, name, color, roof_color, length, band_color=None):
    m = Model(model_id, name, length, 2.55, 3.1)
    m.add(box((0, 1.75, 0), (2.55, 2.7, length), color, shininess=0.5))
    m.add(box((0, 3.12, 0), (2.35, 0.06, length - 0.6), roof_color))
    for sx in (-1, 1):
        m.add(box((sx * 1.285, 2.2, -0.3), (0.03, 0.9, length - 2.0), GLASS, shininess=0.9))
    m.add(box((0, 2.1, length / 2 + 0.01), (2.3, 1.4, 0.04), GLASS, shininess=0.9))
    if band_color:
        stripe_along(m, 1.35, band_color, 0.25)
    lights(m, 0.8)
    wheels(m, 1.0, (length / 2 - 2.0, -(length / 2 - 2.2)))
    return m


def city_bus():
    m = bus("city_bus", "CityBus", "#11a3a3", "#f2f2f2", 10.5, "#f2f2f2")
    for k in range(3):  # roof vents
        m.add(box((0, 3.22, -3.0 + 3.0 * k), (1.0, 0.16, 1.2), "#cfd6d6"))
    return m


def school_bus():
    m = bus("school_bus", "SchoolBus", "#ffb400", "#ffb400", 9.6)
    stripe_along(m, 1.3, "#1c1c1c", 0.1)
    stripe_along(m, 1.6, "#1c1c1c", 0.1)
    m.add(box((0, 1.1, 5.3), (2.3, 1.2, 1.2), "#ffb400"))  # bonnet
    m.add(box((0, 3.16, 2.0), (1.6, 0.04, 0.5), "#1c1c1c"), box((0, 3.16, -2.0), (1.6, 0.04, 0.5), "#1c1c1c"))
    return m


def delivery_van():
    m = van("delivery_van", "DeliveryVan", "#8b5a2b", length=5.4, height=2.5)
    m.add(box((0, 2.51, -0.5), (1.6, 0.04, 2.2), "#f4c430"))
    return m


def ice_cream_van():
    m = van("ice_cream_van", "IceCreamVan", "#ff8fc8", length=5.2, height=2.5)
    stripe_along(m, 1.1, "#ffffff", 0.5)
    m.add(box((1.01, 1.8, -0.6), (0.04, 0.8, 1.8), "#fff3c4"))  # serving hatch
    m.add(cone((0, 3.05, -0.8), (0.8, 1.0, 0.8), "#e0a55a"), sphere((0, 3.5, -0.8), (0.9, 0.8, 0.9), "#fff8f0"),
          sphere((0, 3.9, -0.8), (0.3, 0.3, 0.3), "#e8363c"))
    return m


def pickup():
    m = Model("pickup", "Pickup", 5.2, 1.95, 1.85)
    color = "#b22222"
    m.add(box((0, 0.7, 0), (1.95, 0.8, 5.2), color, shininess=0.6))
    m.add(box((0, 1.45, 0.6), (1.8, 0.7, 1.6), GLASS, shininess=0.9), box((0, 1.83, 0.6), (1.74, 0.06, 1.2), color))
    m.add(box((0, 1.13, -1.3), (1.75, 0.06, 2.3), "#2b2b2b"))  # bed floor
    m.add(box((0, 0.34, 0), (2.0, 0.22, 5.26), "#3a3c40"))
    m.add(box((0, 1.35, -1.05), (0.8, 0.4, 0.6), "#c69c6d"))  # a crate in the bed
    lights(m, 0.85)
    wheels(m, 0.78, (1.65, -1.65))
    return m


def suv():
    m = car("suv", "SUV", "#4a4f57", length=4.7, width=1.95, height=1.8, cabin=2.8, cabin_z=-0.35,
            body_height=0.8, clearance=0.32, wheel_d=0.76)
    for sx in (-0.6, 0.6):
        m.add(box((sx, roof_top(m) + 0.05, -0.35), (0.08, 0.08, 2.2), CHROME))
    return m


def sports_car():
    m = car("sports_car", "SportsCar", "#9be000", length=4.4, width=1.9, height=1.2, cabin=1.6, cabin_z=-0.4,
            body_height=0.5, clearance=0.18, wheel_d=0.62)
    m.add(box((0, 1.0, -2.05), (1.8, 0.06, 0.4), "#1c1c1c"))
    for sx in (-0.7, 0.7):
        m.add(box((sx, 0.85, -2.05), (0.08, 0.3, 0.2), "#1c1c1c"))
    m.add(box((0, 0.69, 1.2), (0.8, 0.02, 1.6), "#1c1c1c"))  # bonnet vent
    return m


def convertible():
    m = Model("convertible", "Convertible", 4.4, 1.85, 1.2)
    color = "#4fc3f7"
    m.add(box((0, 0.6, 0), (1.85, 0.7, 4.4), color, shininess=0.6), box((0, 0.37, 0), (1.9, 0.22, 4.46), "#3a3c40"))
    m.add(box((0, 0.96, -0.3), (1.55, 0.04, 1.9), "#8a5a3a"))  # open interior
    for sx in (-0.42, 0.42):
        m.add(box((sx, 1.15, -0.1), (0.55, 0.45, 0.18), "#f0d9b5"), box((sx, 1.15, -1.0), (0.55, 0.45, 0.18), "#f0d9b5"))
    m.add(box((0, 1.18, 0.75), (1.7, 0.38, 0.06), GLASS, (-30, 0, 0), 0.9))
    lights(m, 0.65)
    wheels(m, 0.64, (1.35, -1.35))
    return m


def limousine():
    m = car("limousine", "Limousine", "#15161a", length=6.6, width=1.9, height=1.5, cabin=4.2, cabin_z=-0.5)
    stripe_along(m, 0.55, CHROME, 0.05)
    return m


def garbage_truck():
    m = truck("garbage_truck", "GarbageTruck", "#3c8d2f", 8.0, 2.5, 2.2, 2.9, 1.0, 2)
    m.add(box((0, 1.8, -1.2), (2.5, 2.6, 5.6), "#8f9aa3", shininess=0.3))
    m.add(box((0, 1.6, -3.9), (2.4, 2.2, 0.4), "#3c8d2f"))
    stripe_along(m, 1.0, "#ffd23f", 0.2, -4.0, 1.6)
    return m


def tow_truck():
    m = truck("tow_truck", "TowTruck", "#ff7f00", 6.2, 2.2, 2.2, 2.5, 0.85)
    m.add(box((0, 1.0, -1.3), (2.1, 0.25, 3.6), "#444444"))
    m.add(box((0, 1.9, -2.2), (0.3, 0.3, 2.6), "#2b2b2b", (-30, 0, 0)))  # boom
    m.add(box((0, 1.1, -3.15), (1.6, 0.3, 0.3), "#2b2b2b"))
    m.add(box((-0.3, 2.6, 0.95), (0.45, 0.14, 0.26), "#ffb300", shininess=0.9), box((0.3, 2.6, 0.95), (0.45, 0.14, 0.26), "#ffb300", shininess=0.9))
    return m


def cement_mixer():
    m = truck("cement_mixer", "CementMixer", "#f2f2f2", 8.0, 2.5, 2.2, 2.9, 1.0, 2)
    for k in range(5):  # drum: bands of orange and white, wider in the middle
        width = [1.5, 2.1, 2.3, 2.1, 1.5][k]
        m.add(shape(4, (0, 2.1, -3.3 + k * 1.0), (1.0, width, width), "#ff8a1f" if k % 2 == 0 else "#ffffff"))
    m.add(box((0, 2.1, -0.3), (0.4, 0.4, 1.0), "#777777"), box((0, 1.3, -4.0), (0.6, 0.2, 1.0), "#777777", (30, 0, 0)))
    return m


def tanker():
    m = truck("tanker", "Tanker", "#c62828", 9.0, 2.5, 2.3, 2.9, 1.0, 2)
    m.add(shape(1, (0, 1.95, -1.2), (2.2, 6.2, 2.2), "#cfd6dd", (90, 0, 0), 0.9))
    m.add(box((0, 3.07, -1.2), (0.5, 0.1, 5.6), "#8f989f"))  # catwalk
    for z in (-3.0, -1.2, 0.6):
        m.add(cylinder((0, 3.1, z), (0.6, 0.12, 0.6), "#8f989f"))
    return m


def mail_van():
    m = van("mail_van", "MailVan", "#23408e", length=4.9, height=2.2)
    stripe_along(m, 1.0, "#ffd23f", 0.35)
    m.add(box((0, 2.21, -0.5), (1.2, 0.04, 1.2), "#ffd23f"), box((0, 2.23, -0.5), (0.8, 0.04, 0.5), "#23408e"))
    return m


def camper_van():
    m = van("camper_van", "CamperVan", "#f3e6c4", length=5.6, height=2.4)
    stripe_along(m, 1.0, "#2a9d8f", 0.45)
    m.add(box((0, 2.55, -0.6), (1.6, 0.3, 3.0), "#2a9d8f"), box((0, 2.72, -0.6), (0.9, 0.04, 0.9), "#333f4a", shininess=0.9))
    m.add(shape(4, (0, 1.2, -2.82), (0.25, 0.7, 0.7), TYRE))  # spare wheel on the back
    return m


def tractor():
    m = Model("tractor", "Tractor", 3.8, 2.0, 2.8)
    green = "#2e8b3a"
    m.add(box((0, 1.2, 0.7), (1.0, 0.9, 2.2), green, shininess=0.5))  # bonnet
    m.add(box((0, 1.55, -0.8), (1.3, 1.6, 1.4), green))
    m.add(box((0, 2.1, -0.8), (1.3, 1.0, 1.42), GLASS, shininess=0.9), box((0, 2.65, -0.8), (1.6, 0.12, 1.6), "#f2c230"))
    m.add(cylinder((0.3, 2.3, 1.3), (0.14, 1.1, 0.14), "#333333"))  # exhaust
    for sx in (-0.85, 0.85):
        m.add(wheel(sx, -1.0, 1.6, 0.5, TYRE), shape(4, (sx * 1.01, 0.8, -1.0), (0.52, 0.8, 0.8), "#f2c230"))
        m.add(wheel(sx * 0.8, 1.3, 0.9, 0.35, TYRE), shape(4, (sx * 0.81, 0.45, 1.3), (0.37, 0.45, 0.45), "#f2c230"))
    m.add(box((-0.3, 1.5, 1.82), (0.2, 0.14, 0.06), "#fff6c8"), box((0.3, 1.5, 1.82), (0.2, 0.14, 0.06), "#fff6c8"))
    return m


def mini_car():
    m = Model("mini_car", "MiniCar", 2.6, 1.5, 1.5)
    pink = "#ff9ecf"
    m.add(box((0, 0.65, 0), (1.5, 0.8, 2.6), pink, shininess=0.6), box((0, 0.32, 0), (1.54, 0.2, 2.66), "#3a3c40"))
    m.add(sphere((0, 1.1, -0.1), (1.4, 0.9, 1.9), GLASS), box((0, 1.46, -0.1), (1.1, 0.06, 1.1), "#ffffff"))
    lights(m, 0.75)
    wheels(m, 0.5, (0.85, -0.85))
    return m


def jeep():
    m = Model("jeep", "Jeep", 4.0, 1.85, 1.9)
    olive = "#6b7d2a"
    m.add(box((0, 0.85, 0), (1.85, 0.8, 4.0), olive, shininess=0.3), box((0, 0.42, 0), (1.95, 0.2, 4.1), "#2b2b2b"))
    m.add(box((0, 1.25, 0.1), (1.6, 0.02, 2.4), "#3b3b2b"))  # open floor
    for sx in (-0.8, 0.8):  # roll bar
        m.add(box((sx, 1.6, -0.6), (0.08, 0.7, 0.08), "#222222"))
    m.add(box((0, 1.95, -0.6), (1.68, 0.08, 0.08), "#222222"))
    m.add(box((0, 1.55, 0.95), (1.7, 0.5, 0.05), GLASS, shininess=0.9))
    m.add(shape(4, (0, 1.0, -2.15), (0.3, 0.8, 0.8), TYRE))
    lights(m, 1.0, "#fff6c8")
    wheels(m, 0.82, (1.3, -1.3))
    return m


def race_car():
    m = car("race_car", "RaceCar", "#1565c0", length=4.5, width=1.95, height=1.1, cabin=1.2, cabin_z=-0.5,
            body_height=0.45, clearance=0.15, wheel_d=0.66)
    for sx in (-0.22, 0.22):  # twin stripes nose to tail, over the cabin
        m.add(box((sx, 0.61, 0), (0.22, 0.02, 4.52), "#ffffff"), box((sx, 1.11, -0.5), (0.22, 0.02, 0.8), "#ffffff"))
    m.add(box((0, 1.05, -2.15), (2.0, 0.06, 0.45), "#ffffff"))
    for sx in (-0.8, 0.8):
        m.add(box((sx, 0.85, -2.15), (0.08, 0.4, 0.3), "#1c1c1c"))
    m.add(cylinder((0.95, 0.45, 0.2), (0.02, 0.5, 0.5), "#ffffff"), cylinder((-0.95, 0.45, 0.2), (0.02, 0.5, 0.5), "#ffffff"))
    return m


def box_truck():
    m = truck("box_truck", "BoxTruck", "#1e88e5", 7.0, 2.4, 2.2, 2.8, 0.9)
    m.add(box((0, 2.0, -1.1), (2.45, 2.9, 4.8), "#f0f0ee", shininess=0.2))
    stripe_along(m, 2.0, "#1e88e5", 0.6, -3.4, 1.2)
    return m


def flatbed():
    m = truck("flatbed", "Flatbed", "#7b1fa2", 7.2, 2.4, 2.2, 2.8, 0.9, 2)
    m.add(box((0, 1.0, -1.1), (2.4, 0.2, 5.0), "#8d6e63"))
    m.add(box((-0.55, 1.55, -0.5), (1.0, 0.9, 1.0), "#d7a86e"), box((0.55, 1.45, -0.5), (1.0, 0.7, 1.0), "#c58b4a"))
    m.add(box((0, 1.55, -2.3), (1.9, 0.9, 1.4), "#d7a86e"), box((0, 2.05, -2.3), (1.9, 0.08, 0.2), "#7b1fa2"))
    return m


def minibus():
    m = van("minibus", "Minibus", "#26c6da", length=5.9, width=2.0, height=2.5)
    m.add(box((0, 2.51, -0.4), (1.85, 0.04, 4.6), "#ffffff"))
    for sx in (-1, 1):
        m.add(box((sx * 1.01, 1.9, -0.8), (0.04, 0.6, 3.4), GLASS, shininess=0.9))
    return m


def vintage_car():
    m = Model("vintage_car", "VintageCar", 4.3, 1.8, 1.7)
    cream = "#e9cf8f"
    m.add(box((0, 0.75, 0.4), (1.1, 0.7, 3.2), cream, shininess=0.6))  # long narrow body
    m.add(box((0, 1.35, -0.6), (1.5, 0.7, 1.7), "#4a2f1d"), box((0, 1.72, -0.6), (1.5, 0.06, 1.5), "#1c1c1c"))
    for sx in (-0.7, 0.7):  # round mudguards
        m.add(shape(4, (sx, 0.6, 1.35), (0.42, 0.9, 1.1), "#1c1c1c"), shape(4, (sx, 0.6, -1.2), (0.42, 0.9, 1.1), "#1c1c1c"))
    m.add(box((0, 0.6, -1.8), (1.5, 0.2, 0.5), "#1c1c1c"))
    m.add(sphere((-0.45, 1.0, 2.05), (0.3, 0.3, 0.2), "#fff6c8"), sphere((0.45, 1.0, 2.05), (0.3, 0.3, 0.2), "#fff6c8"))
    for sx in (-0.76, 0.76):
        for z in (1.35, -1.2):
            m.add(wheel(sx, z, 0.72, 0.22, TYRE))
    return m


def dump_truck():
    m = truck("dump_truck", "DumpTruck", "#5d6d7e", 7.4, 2.5, 2.2, 2.9, 1.0, 2)
    m.add(box((0, 2.0, -1.4), (2.5, 1.6, 4.6), "#f9a825", (-6, 0, 0), 0.3))
    m.add(box((0, 2.9, -1.4), (1.9, 0.3, 3.6), "#a1887f"))  # a load of sand
    return m


VEHICLE_BUILDERS = [
    sedan_red, sedan_blue, sedan_green,
    hatchback_coral, hatchback_lilac,
    taxi, police_car, ambulance, fire_engine, city_bus, school_bus, delivery_van, ice_cream_van,
    pickup, suv, sports_car, convertible, limousine, garbage_truck, tow_truck, cement_mixer, tanker,
    mail_van, camper_van, tractor, mini_car, jeep, race_car, box_truck, flatbed, minibus, vintage_car,
    dump_truck,
]


# Models built on one body that differ only in paint and small parts: from above,
# one passes for another. Early levels keep a wanted model's lookalikes off the streets.
LOOKALIKE_GROUPS = {
    **dict.fromkeys(["sedan_red", "sedan_blue", "sedan_green", "taxi", "police_car"], "sedan"),
    **dict.fromkeys(["hatchback_coral", "hatchback_lilac"], "hatchback"),
    **dict.fromkeys(["sports_car", "race_car"], "low_car"),
    **dict.fromkeys(["ambulance", "delivery_van", "ice_cream_van", "mail_van", "camper_van", "minibus"], "van"),
    **dict.fromkeys(["fire_engine", "garbage_truck", "tow_truck", "cement_mixer", "tanker", "box_truck", "flatbed",
                     "dump_truck"], "truck"),
    **dict.fromkeys(["city_bus", "school_bus"], "bus"),
}


# ---------------------------------------------------------------------------
# Telling models apart: every two models differ in shape, or their body colours
# are far apart for normal vision and for the three common colour-vision
# deficiencies (dichromacy simulated with the Machado, Oliveira and Fernandes
# 2009 matrices at full severity, on linear sRGB; distance is CIEDE2000).

DISTINCT_COLOUR_DELTA_E = 20.0
SMALLEST_VISIBLE_PART = 0.05  # m², the largest face of a part; smaller parts do not tell a model apart
VISIONS = {
    "normal": None,
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def seen_by(vision, color):
    """Linear sRGB of a hex colour as a viewer with `vision` sees it."""
    rgb = [to_linear(v / 255) for v in hex_rgb(color)]
    matrix = VISIONS[vision]
    if matrix is None:
        return rgb
    return [min(1.0, max(0.0, sum(m * v for m, v in zip(row, rgb)))) for row in matrix]


def lab(linear_rgb):
    r, g, b = linear_rgb
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def delta_e_2000(lab1, lab2):
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    c_mean = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(c_mean ** 7 / (c_mean ** 7 + 25 ** 7)))
    a1p, a2p = a1 * (1 + g), a2 * (1 + g)
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360
    h2p = math.degrees(math.atan2(b2, a2p)) % 360
    dl, dc = l2 - l1, c2p - c1p
    dh = 0.0
    if c1p * c2p != 0:
        dh = h2p - h1p
        dh = dh - 360 if dh > 180 else dh + 360 if dh < -180 else dh
    dH = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    l_mean, cp_mean = (l1 + l2) / 2, (c1p + c2p) / 2
    if c1p * c2p == 0:
        h_mean = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        h_mean = (h1p + h2p) / 2
    else:
        h_mean = (h1p + h2p + 360) / 2 if h1p + h2p < 360 else (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(h_mean - 30)) + 0.24 * math.cos(math.radians(2 * h_mean))
         + 0.32 * math.cos(math.radians(3 * h_mean + 6)) - 0.20 * math.cos(math.radians(4 * h_mean - 63)))
    sl = 1 + 0.015 * (l_mean - 50) ** 2 / math.sqrt(20 + (l_mean - 50) ** 2)
    sc = 1 + 0.045 * cp_mean
    sh = 1 + 0.015 * cp_mean * t
    rt = (-2 * math.sin(math.radians(2 * 30 * math.exp(-(((h_mean - 275) / 25) ** 2))))
          * math.sqrt(cp_mean ** 7 / (cp_mean ** 7 + 25 ** 7)))
    return math.sqrt((dl / sl) ** 2 + (dc / sc) ** 2 + (dH / sh) ** 2 + rt * (dc / sc) * (dH / sh))


def body_color(m):
    """The colour of the model's biggest part, which is what a player sees of it."""
    return max(m.shapes, key=lambda s: s["size"][0] * s["size"][1] * s["size"][2])["color"]


def outline(m):
    """The model's parts without their colours, for comparing shapes."""
    parts = []
    for s in m.shapes:
        x, y, z = s["size"]
        if max(x * y, y * z, x * z) < SMALLEST_VISIBLE_PART:
            continue
        parts.append((s["kind"], *(round(v, 1) for v in s["center"] + s["size"]),
                      *(round(v) for v in s.get("rotation", (0, 0, 0)))))
    return tuple(sorted(parts))


def colour_distances(models):
    """(vision, delta E, first, second, same shape) of every pair under every vision."""
    out = []
    for vision in VISIONS:
        labs = {m.id: lab(seen_by(vision, body_color(m))) for m in models}
        for i, first in enumerate(models):
            for second in models[i + 1:]:
                out.append((vision, delta_e_2000(labs[first.id], labs[second.id]), first.id, second.id,
                            outline(first) == outline(second)))
    return out


def lookalike_pairs(models):
    """Pairs of one shape whose colours are too close under some vision: none may ship."""
    return [d for d in colour_distances(models) if d[4] and d[1] < DISTINCT_COLOUR_DELTA_E]


def closest_pairs(models):
    """The closest pair of body colours under each vision, of any shape and of one shape."""
    report = {}
    for vision in VISIONS:
        mine = [d for d in colour_distances(models) if d[0] == vision]
        same = [d for d in mine if d[4]]
        report[vision] = (min(mine, key=lambda d: d[1]), min(same, key=lambda d: d[1]) if same else None)
    return report


def rotate_euler(v, degrees):
    """Rotates v by Euler angles applied about z, then x, then y (the engine's order)."""
    x, y, z = v
    ax, ay, az = (math.radians(a) for a in degrees)
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    x, z = x * math.cos(ay) + z * math.sin(ay), -x * math.sin(ay) + z * math.cos(ay)
    return x, y, z


def shape_bounds(shapes):
    """Axis-aligned bounds (low, high) of a list of shapes."""
    low, high = [math.inf] * 3, [-math.inf] * 3
    for s in shapes:
        half = [a / 2 for a in s["size"]]
        for corner in ((sx, sy, sz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)):
            offset = rotate_euler([c * h for c, h in zip(corner, half)], s.get("rotation", (0, 0, 0)))
            for axis in range(3):
                value = s["center"][axis] + offset[axis]
                low[axis], high[axis] = min(low[axis], value), max(high[axis], value)
    return low, high


FAST_MODELS = {"sports_car", "race_car", "convertible"}


def cruise_speed(m):
    """Top speed on an open road: small cars quickest, vans slower, trucks and buses slowest."""
    if m.id in FAST_MODELS:
        return 4.6
    if m.length >= 7.0:
        return 2.7
    if m.length >= 4.8 or m.height >= 2.2:
        return 3.2
    return 3.9


def template_document(m):
    ref = "#" + m.id
    low, high = shape_bounds(m.shapes)
    # the collider spans the body from the ground up; wheels and mirrors stick out a little
    width, length, height = m.width, m.length, high[1]
    center_z = (low[2] + high[2]) / 2
    return {"kind": "template", "object": {
        "id": m.id, "name": m.name,
        "components": [
            renderer(m.shapes),
            {"type": "BoxCollider", "center": [0, height / 2, center_z], "size": [width, height, length]},
            {"type": "Rigidbody", "isKinematic": True},
            {"type": "NavMeshAgent", "enabled": False, "speed": cruise_speed(m), "acceleration": 8, "angularSpeed": 240,
             "radius": round(width / 2, 2), "height": height},
            {"type": "Vehicle", "rb": ref, "agent": ref, "box_collider": ref, "isMoveOnWake": False,
             "vehicleImage": icon_ref(m.id), "lookalikeGroup": LOOKALIKE_GROUPS.get(m.id, ""), "modelName": display_name(m.id),
             "modelNameId": f"model.{m.id}"},
        ]}}


def particle_burst_document():
    """The burst shown where a wanted vehicle was found; the component draws its own particles."""
    return {"kind": "template", "object": {
        "id": "particle_burst", "name": "ParticleBurst",
        "components": [
            renderer([], casts_shadow=False),
            {"type": "ParticleBurst", "particleCount": 16, "lifetime": 0.8, "speed": 7, "upwardSpeed": 6,
             "gravity": 10, "particleSize": 0.9,
             "colors": ["#ffd933", "#ff6640", "#59d9ff", "#99ff66", "#ff8cd9", "#ffffff"]},
        ]}}


def template_ref(model_id):
    return "@templates/vehicles/" + model_id


def icon_ref(model_id):
    return "@sprites/icons/" + model_id


# ---------------------------------------------------------------------------
# Level catalogue: three models per level from a fixed shuffle of the templates

def shuffled(items, seed):
    """Fisher-Yates with a small linear congruential generator of our own, so the
    order does not depend on the Python version."""
    state = seed & 0xFFFFFFFF
    out = list(items)
    for i in range(len(out) - 1, 0, -1):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        j = state % (i + 1)
        out[i], out[j] = out[j], out[i]
    return out


# How hard level i is; the author tool's create-level builds on the same curve
# (src/level/LevelDifficulty.cpp), and the content tests hold the two together.
MOST_ENTRIES = 4            # the task bar has room for four models
LEVELS_PER_EXTRA_FIND = 8
MOST_EXTRA_FINDS = 3
FIRST_FILLERS, FILLERS_ADDED_PER_LEVEL, MOST_FILLERS = 64, 2, 80
LOOKALIKES_FROM_LEVEL = 15


def difficulty(i, first_count):
    entries = 2 if i < 2 else 3 if i < 12 else MOST_ENTRIES
    count = first_count + min(i // LEVELS_PER_EXTRA_FIND, MOST_EXTRA_FINDS)
    fillers = min(FIRST_FILLERS + FILLERS_ADDED_PER_LEVEL * i, MOST_FILLERS)
    return entries, count, fillers, i >= LOOKALIKES_FROM_LEVEL


COLOUR_WORDS = {"red", "blue", "green", "coral", "lilac"}
SPELLED_OUT = {"suv": "SUV"}


def display_name(model_id):
    """The model's name on its task card: "sedan_red" reads "Red sedan"."""
    words = model_id.split("_")
    if words[-1] in COLOUR_WORDS:
        words = words[-1:] + words[:-1]
    text = " ".join(SPELLED_OUT.get(w, w) for w in words)
    return text[0].upper() + text[1:]


def catalogue(model_ids):
    """Models are dealt in turn from position 1, round and round: a model comes back
    only after every other has been asked for, and position 0 is traffic only."""
    levels, cursor, models = [], 0, len(model_ids) - 1
    for i in range(LEVEL_COUNT):
        entries, count, fillers, lookalikes = difficulty(i, PER_LEVEL_ITEM_COUNT)
        items = []
        for _ in range(entries):
            t = 1 + cursor % models
            cursor += 1
            items.append({"itemType": t, "itemPrefab": template_ref(model_ids[t]),
                          "itemTotalCount": count, "itemImage": icon_ref(model_ids[t]), "item_list": []})
        levels.append({"items": items, "fillerCount": fillers, "lookalikeFillers": lookalikes})
    return {"levels": levels}


# ---------------------------------------------------------------------------
# Scene

CAMERA_PITCH = 58.0
CAMERA_DISTANCE = 170.0


ZOOM_FOV = (8.0, 60.0)  # vertical degrees: a close view of one car .. most of the town
START_FOV = 30.0


def camera_rig():
    pitch = math.radians(CAMERA_PITCH)
    local = [0, CAMERA_DISTANCE * math.sin(pitch), -CAMERA_DISTANCE * math.cos(pitch)]
    camera = {"id": "main_camera", "name": "MainCamera", "tag": "MainCamera", "position": local,
              "rotation": [CAMERA_PITCH, 0, 0],
              "components": [{"type": "Camera", "fieldOfView": START_FOV, "nearClipPlane": 1, "farClipPlane": 1000,
                              "backgroundColor": "#8fd3ff"}]}
    return {"id": "camera_rig", "name": "CameraRig", "position": [0, 0, 0], "children": [camera]}


# The pan limits let every vehicle of the town, parking lots included, be
# brought into the part of a portrait view that is clear of its edges and the
# HUD, at every zoom. They are measured from the camera's geometry: the rig is
# the ground point at the middle of the view, and the tilted view sees less to
# the sides near its bottom row and less ahead than behind.
TOWN_HALF = 72.0 + 3.5 + 1.0  # the outer ring road's edge plus half a vehicle
REFERENCE_VIEW = (540.0, 960.0)
USABLE_VIEW = {"left": 0.08, "right": 0.92, "bottom": 0.05, "top": 0.72}  # shares of the view
LIMIT_MARGIN = 2.0


def ground_offset(fov, share_x, share_y):
    """Where the ground seen at a point of the reference view lies from the rig (x, z)."""
    pitch = math.radians(CAMERA_PITCH)
    half_tan = math.tan(math.radians(fov) / 2)
    aspect = REFERENCE_VIEW[0] / REFERENCE_VIEW[1]
    u, v = (2 * share_x - 1) * aspect * half_tan, (2 * share_y - 1) * half_tan
    direction = (u, v * math.cos(pitch) - math.sin(pitch), v * math.sin(pitch) + math.cos(pitch))
    eye = (0.0, CAMERA_DISTANCE * math.sin(pitch), -CAMERA_DISTANCE * math.cos(pitch))
    t = -eye[1] / direction[1]
    return eye[0] + direction[0] * t, eye[2] + direction[2] * t


def needed_limits(fov):
    """The smallest rig ranges from which every town edge comes into the usable view."""
    side, _ = ground_offset(fov, USABLE_VIEW["right"], USABLE_VIEW["bottom"])  # the narrowest row
    _, ahead = ground_offset(fov, 0.5, USABLE_VIEW["top"])
    _, behind = ground_offset(fov, 0.5, USABLE_VIEW["bottom"])
    return {"max_x": TOWN_HALF - side, "min_x": -(TOWN_HALF - side),
            "max_z": TOWN_HALF - ahead, "min_z": -TOWN_HALF - behind}


def view_limits():
    """Limits at both zoom ends whose straight lines in between (the drag camera
    interpolates them by field of view) never fall inside what each zoom needs."""
    low, high = ZOOM_FOV
    samples = [low + (high - low) * k / 50 for k in range(51)]
    ends = {low: needed_limits(low), high: needed_limits(high)}
    limits = {"minFov": low, "maxFov": high}
    for key in ("min_x", "max_x", "min_z", "max_z"):
        outward = 1 if key.startswith("max") else -1
        def line(f):
            return ends[low][key] + (f - low) / (high - low) * (ends[high][key] - ends[low][key])
        shortfall = max(outward * (needed_limits(f)[key] - line(f)) for f in samples)
        shift = outward * (max(shortfall, 0.0) + LIMIT_MARGIN)
        name = key.replace("_z", "_y")  # the drag camera's "y" limits bound the rig's z
        limits[f"{name}Limit_AtMinFOV"] = round(ends[low][key] + shift, 2)
        limits[f"{name}Limit_AtMaxFOV"] = round(ends[high][key] + shift, 2)
    return limits


VIEW_LIMITS = view_limits()
# dragSpeed pans only where a pointer's ray misses the ground (never with this
# camera): about the ground speed at the middle of a portrait view.
DRAG_SPEED = -2 * CAMERA_DISTANCE * (REFERENCE_VIEW[0] / REFERENCE_VIEW[1]) / 10


def with_camera_input(rig):
    """Drag panning on the rig, pinch and wheel zoom on its camera."""
    rig["components"] = [dict({"type": "DragCamera2D", "cam": "#main_camera", "cameraRotation": [0, 0, 0],
                               "dragSpeed": round(DRAG_SPEED, 2)}, **VIEW_LIMITS)]
    rig["children"][0]["components"].append({"type": "PanZoom", "_cam": "#main_camera",
                                             "zoomOutMin": ZOOM_FOV[0], "zoomOutMax": ZOOM_FOV[1]})
    return rig


def touch_input_objects():
    """The UI event system and, on a canvas below every HUD canvas, the invisible
    full-screen surface whose touch hub hears every press that no widget takes."""
    surface = {"id": "touch_surface", "name": "TouchSurface", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#ffffff00"},
        {"type": "TouchScript"}]}
    return [{"id": "event_system", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"id": "touch_canvas", "name": "TouchCanvas",
             "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": -100}],
             "children": [surface]}]


def parking_objects(spots):
    children = [{"id": f"parking{n}", "name": f"Parking{n}", "position": [x, PLOT_TOP, z], "rotation": [0, yaw, 0]}
                for n, (x, z, yaw) in enumerate(spots)]
    return {"id": "parkings", "name": "Parkings", "children": children}


def game_manager(model_ids, spots, levels):
    return {"id": "game", "name": "GameManager", "components": [{
        "type": "GameManager",
        "_uiManger": "#ui_manager",
        "_levelData": "@data/LevelData",
        "_levelList": levels,
        "_itemParent": "#traffic",
        "totalVehicleCount": TOTAL_VEHICLE_COUNT,
        "particleEffect": "@templates/effects/particle_burst",
        "parkings": [f"#parking{n}" for n in range(len(spots))],
        "levelCount": LEVEL_COUNT,
        "perLevelItemCount": PER_LEVEL_ITEM_COUNT,
        "vehicleList_prefab": [template_ref(m) for m in model_ids],
    }, item_detector()]}


def item_detector():
    """Taps find a vehicle within 3 mm of its box; a tap that finds none leaves a mark."""
    return {"type": "ItemDetector", "tapPadding": 3, "missMark": "@templates/hud/miss_mark",
            "missMarkParent": "#hud_flying_icons"}


def service_startup():
    # Starts the local social and analytics services with every scene load.
    return {"id": "services", "name": "Services", "components": [{"type": "FBInit"}, {"type": "GA_init"}]}


def scene_document(model_ids, levels):
    blocks, spots = block_objects()
    objects = [
        ground_object(),
        {"id": "roads", "name": "Roads", "children": road_objects()},
        {"id": "blocks", "name": "Blocks", "children": blocks},
        outskirts_object(),
        path_objects(),
        parking_objects(spots),
        lot_objects(),
        {"id": "traffic", "name": "Traffic"},
        with_camera_input(camera_rig()),
        *touch_input_objects(),
        game_manager(model_ids, spots, levels),
        service_startup(),
    ] + hud_objects() + settings_objects() + hint_objects() + [landmark_objects()] + level_list_objects() + \
        controller_objects()
    add_accessibility(objects)
    add_motion_effects(objects)
    route_floating_scenery(objects)
    fade_groups(objects)
    name_feature_texts()
    attach_text_ids(objects)
    return {"kind": "scene", "name": "Main", "objects": objects}


# ---------------------------------------------------------------------------
# HUD: one screen-space canvas over the town, laid out against a 540 x 960
# portrait reference (canvas units, y up). Plates are layered flat quads.

# Every text is at least 4.5:1 against what lies behind it (WCAG AA), and the
# symbols (stars) at least 3:1; HIGH_CONTRAST_SWAPS takes them to 7:1.
HUD_INK = "#23324a"
HUD_MUTED = "#5a6880"
HUD_GREEN = "#1d7a3a"
HUD_ORANGE = "#ff8a1f"
HUD_SHADOW = "#1b2a4a38"
CHECK_MARK = "\u2713"
STAR = "\u2605"
STAR_LIT = "#b87d00"
STAR_UNLIT = "#7d8a9a"


def ui_rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max if anchor_max is not None else anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0.0, pos=(0, 0)):
    """A rectangle covering its parent, `inset` canvas units in from every side."""
    return ui_rect((0, 0), (1, 1), pos=pos, size=(-2 * inset, -2 * inset))


def ui_object(object_id, name, rect, components=(), children=(), active=True):
    node = {"id": object_id, "name": name, "components": [rect] + list(components)}
    if children:
        node["children"] = list(children)
    if not active:
        node["active"] = False
    return node


def quad(object_id, name, rect, color, children=(), hits=False):
    return ui_object(object_id, name, rect, [{"type": "Image", "color": color, "raycastTarget": hits}], children)


def label(object_id, name, rect, text, font_size, color=HUD_INK, alignment=4):
    return ui_object(object_id, name, rect, [{"type": "Text", "text": text, "fontSize": font_size,
                                              "alignment": alignment, "color": color, "raycastTarget": False}])


CARD_SIZE = (84, 96)      # a task card at full size; the task list shrinks it to fit
CARD_MIN_SCALE = 0.7      # smallest share of that size that still reads; past it the list scrolls
CARD_SPACING = 8
HUD_MARGIN = 6
PORTRAIT_BAR_HEIGHT = 130  # with the margin and its shadow, under 16 % of the screen height down to 320 x 480
LANDSCAPE_COLUMN_WIDTH = 196  # with the margin, under 22 % of the width of a 16:9 screen
GEAR_CLEARANCE = 86       # the settings button's corner, kept free in portrait


def task_element_template():
    """One wanted model: icon, name, found count, "/required" and two status markers."""
    in_progress = quad("ring", "StatusInProgress", ui_rect((1, 1), pos=(-12, -12), size=(20, 20)), "#9aa7b8",
                       [quad("ring_hole", "Hole", ui_rect(size=(10, 10)), "#f7fbff")])
    complete = quad("badge", "StatusComplete", ui_rect((1, 1), pos=(-12, -12), size=(28, 28)), "#ffffff",
                    [quad("badge_fill", "Badge", ui_rect(size=(24, 24)), HUD_GREEN,
                          [label("badge_check", "Check", stretch(), CHECK_MARK, 18, "#ffffff")])])
    children = [
        quad("shadow", "Shadow", stretch(pos=(0, -3)), HUD_SHADOW),
        quad("border", "Border", stretch(), "#c9d8ea"),
        quad("card", "Card", stretch(2), "#f7fbff"),
        ui_object("icon", "Icon", ui_rect((0.5, 1), pivot=(0.5, 1), pos=(0, -4), size=(70, 50)),
                  [{"type": "Image", "raycastTarget": False}]),
        label("name", "Name", ui_rect((0.5, 0), pos=(0, 36), size=(80, 18)), "", 14, HUD_INK),
        label("found", "Found", ui_rect((0.5, 0), pos=(-14, 14), size=(36, 24)), "0", 22, HUD_INK, 5),
        label("total", "Total", ui_rect((0.5, 0), pos=(18, 14), size=(32, 24)), "/0", 22, HUD_MUTED, 3),
        in_progress,
        complete,
    ]
    element = {"type": "Element", "item_Image": "#icon", "currentCount_text": "#found",
               "totalCount_text": "#total", "name_text": "#name", "status": ["#ring", "#badge"]}
    root = ui_object("task_element", "TaskElement", ui_rect(size=CARD_SIZE), [element], children)
    return {"kind": "template", "object": root}


def flying_icon_template():
    root = ui_object("flying_icon", "FlyingIcon", ui_rect(size=(84, 84)),
                     [{"type": "Image", "raycastTarget": False}, {"type": "ImageMove"}])
    return {"kind": "template", "object": root}


def placement(target, rect):
    """A landscape placement of `target` for the HUD's OrientationSwitch."""
    return {"target": "#" + target, **{k: v for k, v in rect.items() if k != "type"}}


def hud_top_bar():
    """Portrait: a strip across the top, the level, progress and counts on one line
    and the task cards in a row under it. Landscape: the same parts in a column at
    the left edge, the cards stacked. The landscape placements are in hud_landscape()."""
    # A transparent target, so that a drag along the cards scrolls them.
    tasks = ui_object("hud_tasks", "Tasks",
                      ui_rect((0, 1), (1, 1), pivot=(0.5, 1), pos=((4 - TASKS_RIGHT_CLEARANCE) / 2, -38),
                              size=(-4 - TASKS_RIGHT_CLEARANCE, CARD_SIZE[1] - 6)),
                      [{"type": "Image", "color": "#ffffff00", "raycastTarget": True},
                       {"type": "TaskList", "spacing": CARD_SPACING, "minScale": CARD_MIN_SCALE}])
    # The fill is a left-to-right bar (imageType 1: horizontal fill).
    bar = quad("hud_bar_frame", "ProgressBar", ui_rect((0, 1), pivot=(0, 0.5), pos=(96, -22), size=(200, 22)), HUD_INK, [
        quad("hud_bar_track", "Track", stretch(3), "#dfe8f2", [
            ui_object("hud_bar_fill", "Fill", stretch(),
                      [{"type": "Image", "color": HUD_GREEN, "raycastTarget": False, "imageType": 1,
                        "fillAmount": 0}]),
        ]),
    ])
    return ui_object("hud_top_bar", "TopBar",
                     ui_rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -HUD_MARGIN),
                             size=(-2 * HUD_MARGIN, PORTRAIT_BAR_HEIGHT)), [], [
        quad("hud_top_shadow", "Shadow", stretch(pos=(0, -4)), HUD_SHADOW),
        quad("hud_top_plate", "Plate", stretch(), "#fffffff2"),
        quad("hud_top_accent", "Accent", ui_rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 6)), "#ffb12b"),
        label("hud_level", "LevelNumber", ui_rect((0, 1), pivot=(0, 0.5), pos=(12, -22), size=(80, 26)), "Level 1", 20,
              HUD_INK, 3),
        bar,
        label("hud_found", "FoundCount", ui_rect((0, 1), pivot=(0, 0.5), pos=(302, -22), size=(40, 26)), "0", 22,
              HUD_INK, 5),
        label("hud_separator", "Separator", ui_rect((0, 1), pivot=(0, 0.5), pos=(342, -22), size=(12, 26)), "/", 22,
              HUD_MUTED),
        label("hud_total", "TotalCount", ui_rect((0, 1), pivot=(0, 0.5), pos=(354, -22), size=(40, 26)), "9", 22,
              HUD_MUTED, 3),
        tasks,
    ])


def hud_landscape():
    """Where the top bar's parts go on a screen wider than tall."""
    column_x = 16  # the left edge of the column's contents
    line = lambda y: ui_rect((0, 1), pivot=(0, 0.5), pos=(column_x, y), size=(0, 26))
    return [
        placement("hud_top_bar", ui_rect((0, 0), (0, 1), pivot=(0, 0.5), pos=(HUD_MARGIN, 0),
                                         size=(LANDSCAPE_COLUMN_WIDTH, -2 * HUD_MARGIN))),
        placement("hud_level", {**line(-22), "sizeDelta": [100, 26]}),
        placement("hud_bar_frame", ui_rect((0, 1), pivot=(0, 0.5), pos=(column_x - 4, -52),
                                           size=(LANDSCAPE_COLUMN_WIDTH - 2 * (column_x - 4), 22))),
        placement("hud_found", ui_rect((0.5, 1), pos=(-26, -82), size=(40, 26))),
        placement("hud_separator", ui_rect((0.5, 1), pos=(0, -82), size=(12, 26))),
        placement("hud_total", ui_rect((0.5, 1), pos=(26, -82), size=(40, 26))),
        placement("hud_tasks", ui_rect((0, 0), (1, 1), pivot=(0.5, 0.5), pos=(0, -50), size=(-12, -112))),
    ]


def hud_complete_panel():
    """Hidden at start (UIManager hides it); dims and blocks the town while shown."""
    card = quad("hud_panel_card", "Card", ui_rect(size=(440, 460)), "#ffffff", [
        quad("hud_panel_header", "Header", ui_rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 120)), HUD_GREEN,
             [label("hud_panel_title", "Title", stretch(), "Level complete!", 40, "#ffffff")]),
        label("hud_panel_level", "PanelLevelNumber", ui_rect((0.5, 1), pos=(0, -146), size=(400, 32)), "Level 1", 24,
              HUD_MUTED),
        *[label(f"hud_panel_star{k}", f"Star{k}", ui_rect((0.5, 1), pos=(-64 + 64 * k, -192), size=(60, 56)), STAR, 46,
                STAR_LIT) for k in range(3)],
        label("hud_panel_line", "SubLine", ui_rect((0.5, 1), pos=(0, -244), size=(400, 36)), "Great spotting!", 28),
        label("hud_panel_hint", "Summary", ui_rect((0.5, 1), pos=(0, -278), size=(400, 30)),
              "Every vehicle found.", 20, HUD_MUTED),
        label("hud_panel_best", "BestResult", ui_rect((0.5, 1), pos=(0, -310), size=(420, 28)), "", 20, HUD_GREEN),
        quad("hud_next_shadow", "NextShadow", ui_rect((0.5, 0), pos=(0, 58), size=(280, 88)), "#c2600e"),
        ui_object("hud_next", "NextButton", ui_rect((0.5, 0), pos=(0, 64), size=(280, 88)),
                  [{"type": "Image", "color": HUD_ORANGE}, {"type": "Button", "pressedColor": "#d9d9d9"}],
                  [label("hud_next_label", "Label", stretch(), "Next", 40, "#ffffff")]),
    ])
    return quad("hud_complete_panel", "LevelCompletePanel", stretch(), "#0b1a2ec0", [
        quad("hud_panel_shadow", "CardShadow", ui_rect(pos=(0, -8), size=(440, 460)), "#00000059"),
        card,
    ], hits=True)


def hud_objects():
    """The UI camera, the HUD canvas and its UIManager. The event system and the
    touch surface sit below every HUD canvas (touch_input_objects)."""
    camera = {"id": "ui_camera", "name": "UICamera", "position": [0, 0, -10],
              "components": [{"type": "Camera", "orthographic": True, "nearClipPlane": 0.3, "farClipPlane": 1000,
                              "depth": 1}]}
    canvas = ui_object("hud", "HUD", {"type": "RectTransform"}, [
        {"type": "Canvas", "worldCamera": "#ui_camera", "scaleWithScreenSize": True,
         "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5},
        {"type": "OrientationSwitch", "landscape": hud_landscape() + hint_landscape()},
    ], [
        hud_top_bar(),
        hint_strip(),
        hint_button(),
        ui_object("hud_flying_icons", "FlyingIcons", stretch()),
        hud_complete_panel(),
    ])
    manager = {"id": "ui_manager", "name": "UIManager", "components": [{
        "type": "UIManager",
        "image": "#hud_top_plate",
        "element_prefab": "@templates/hud/task_element",
        "element_prefab_parent": "#hud_tasks",
        "fillUpImage": "#hud_bar_fill",
        "currentCount_Text": "#hud_found",
        "totalCount_Text": "#hud_total",
        "levelNumber_Text": "#hud_level",
        "panelLevel_Text": "#hud_panel_level",
        "panelStars": [f"#hud_panel_star{k}" for k in range(3)],
        "panelSummary_Text": "#hud_panel_hint",
        "panelBest_Text": "#hud_panel_best",
        "starLitColor": STAR_LIT,
        "starUnlitColor": STAR_UNLIT,
        "levelCompletePanel": "#hud_complete_panel",
        "NextBtn": "#hud_next",
        "camera_ui": "#ui_camera",
        "ImagePrefab": "@templates/hud/flying_icon",
        "ImageParent": "#hud_flying_icons",
    }]}
    return [camera, canvas, manager]


# ---------------------------------------------------------------------------
# Hints: the hint button (in the top bar's card row in portrait, at the bottom
# right in landscape), the clue line along the bottom, the guide that runs the
# hint steps, the idle nudge, and the named places the clues point to.

HINT_STRIP_HEIGHT = 58
HINT_BUTTON_WIDTH = 150   # landscape: the label and the badge side by side
HINT_PORTRAIT_SIZE = (92, 86)  # portrait: stacked, at the end of the card row
HINT_GOLD = "#ffb12b"
# Bar units from the top bar's right edge to the portrait hint button's: the
# gear and the level-list button stand in a column there.
HINT_RIGHT_INSET = GEAR_CLEARANCE - 12
TASKS_RIGHT_CLEARANCE = HINT_RIGHT_INSET + HINT_PORTRAIT_SIZE[0] + 6


def hint_button():
    """Portrait: in the top bar's card row, left of the gear's column, label over
    badge. Landscape: at the right end of the hint strip, side by side."""
    width, height = HINT_PORTRAIT_SIZE
    return ui_object("hint_button", "HintButton",
                     ui_rect((1, 1), pivot=(1, 0.5), pos=(-HUD_MARGIN - HINT_RIGHT_INSET, -HUD_MARGIN - 83),
                             size=(width, height)),
                     [{"type": "Image", "color": HINT_GOLD}, {"type": "Button", "pressedColor": "#d9d9d9"}], [
        label("hint_button_label", "Label", ui_rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -6), size=(-8, 34)),
              "Hint", 20, HUD_INK),  # dark ink: white on the gold would read at under 2:1
        quad("hint_badge", "Badge", ui_rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(48, 34)), "#ffffff", [
            label("hint_charges", "Charges", stretch(), "1", 16, HUD_INK)]),
    ])


def hint_strip():
    """The clue line: along the bottom in portrait, beside the hint button in landscape."""
    clue = quad("hint_clue", "ClueLine", ui_rect((0, 0), (1, 1), pivot=(0, 0.5), size=(0, -6)), "#fffffff2", [
        label("hint_clue_text", "Text", stretch(6), "", 16, HUD_INK)])
    return ui_object("hint_strip", "HintStrip",
                     ui_rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, HUD_MARGIN),
                             size=(-2 * HUD_MARGIN, HINT_STRIP_HEIGHT)), [], [clue])


def hint_landscape():
    left = HUD_MARGIN + LANDSCAPE_COLUMN_WIDTH + HUD_MARGIN
    return [placement("hint_strip", ui_rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(left / 2, HUD_MARGIN),
                                            size=(-left - HUD_MARGIN, HINT_STRIP_HEIGHT))),
            placement("hint_clue", ui_rect((0, 0), (1, 1), pivot=(0, 0.5), size=(-HINT_BUTTON_WIDTH - 8, -6))),
            placement("hint_button", ui_rect((1, 0), pivot=(1, 0.5), pos=(-HUD_MARGIN, HUD_MARGIN + HINT_STRIP_HEIGHT / 2),
                                             size=(HINT_BUTTON_WIDTH, HINT_STRIP_HEIGHT - 6))),
            placement("hint_button_label", ui_rect((0, 0), (1, 1), pos=(-24, 0), size=(-60, 0))),  # clear of the badge
            placement("hint_badge", ui_rect((1, 0.5), pivot=(1, 0.5), pos=(-6, 0), size=(44, 34)))]


def hint_objects():
    covers = ["#hud_top_bar", "#hint_strip", "#hint_button"]
    guide = {"type": "HintGuide", "game": "#game", "dragCamera": "#camera_rig", "hintButton": "#hint_button",
             "buttonLabel": "#hint_button_label", "chargesText": "#hint_charges", "clueLine": "#hint_clue",
             "clueText": "#hint_clue_text", "hudCovers": covers, "maxCharges": 3, "startCharges": 1,
             "rechargeSeconds": 60, "glideSeconds": 0.8, "pulseSeconds": 2, "clueSeconds": 6}
    nudge = {"type": "IdleNudge", "game": "#game", "hudCovers": covers, "idleSeconds": 45}
    return [{"id": "hints", "name": "Hints", "components": [guide, nudge]}]


def compass(block):
    """Where a block lies in the town, as a player names it: the outer blocks by
    their side or corner, the inner ones as the middle (any size of town)."""
    last = GRID - 2
    bi, bj = block
    north_south = "south" if bj == 0 else "north" if bj == last else ""
    east_west = "west" if bi == 0 else "east" if bi == last else ""
    return "-".join(part for part in (north_south, east_west) if part) or "middle"


def place_name(block, kind):
    side = compass(block)
    if kind == "park":
        return "near the fountain park"
    if kind == "plaza":
        return "by the market square"
    if kind == "parking":
        return f"in the {side} car park" if side != "middle" else "in the town centre car park"
    return f"in the {side} streets" if side != "middle" else "in the town centre"


def place_id(block, kind):
    side = compass(block).replace("-", "_")
    if kind in ("park", "plaza"):
        return f"place.{kind}"
    area = "car_park" if kind == "parking" else "streets"
    return f"place.{area}_{side}"


def place_strings():
    """Every phrase a clue may end with, by id."""
    strings = {"place.somewhere": "somewhere in town"}
    for block in ((bi, bj) for bj in range(GRID - 1) for bi in range(GRID - 1)):
        for kind in ("park", "plaza", "parking", "streets"):
            strings[place_id(block, kind)] = place_name(block, kind)
    return strings


def landmark_objects():
    """One named place per block; a clue names the one nearest the vehicle."""
    children = []
    for (bi, bj), kind in sorted(block_plan().items(), key=lambda item: (item[0][1], item[0][0])):
        center = ((coord(bi) + coord(bi + 1)) / 2, (coord(bj) + coord(bj + 1)) / 2)
        children.append({"id": f"landmark_{bi}_{bj}", "name": f"Landmark_{bi}_{bj}",
                         "position": [center[0], 0, center[1]],
                         "components": [{"type": "Landmark", "place": place_name((bi, bj), kind),
                                         "placeId": place_id((bi, bj), kind)}]})
    return {"id": "landmarks", "name": "Landmarks", "children": children}


MISS_MARK_SIZE = 46  # reference units


def miss_mark_template():
    root = ui_object("miss_mark", "MissMark", ui_rect(size=(MISS_MARK_SIZE, MISS_MARK_SIZE)),
                     [{"type": "Image", "sprite": "@sprites/hud/miss_mark", "raycastTarget": False},
                      {"type": "MissMark"}])
    return {"kind": "template", "object": root}


def miss_mark_png(scale):
    """A white ring in a soft dark rim, readable on roads, roofs and grass alike."""
    size = MISS_MARK_SIZE * scale
    c = size / 2
    outer, inner = c - 3 * scale, c - 9 * scale

    def ring(grow):
        return lambda x, y: max(math.hypot(x - c, y - c) - (outer + grow), (inner - grow) - math.hypot(x - c, y - c))
    return png_bytes(size, size, layered([(ring(2 * scale), hex_rgb("#23324a")), (ring(0), hex_rgb("#ffffff"))]))


def write_hud_templates(out):
    write_json(out, "templates/hud/task_element.json", with_colour_aid_symbol(task_element_template()))
    write_json(out, "templates/hud/flying_icon.json", flying_icon_template())
    write_json(out, "templates/hud/miss_mark.json", miss_mark_template())
    os.makedirs(os.path.join(out, "sprites/hud"), exist_ok=True)
    with open(os.path.join(out, "sprites/hud/miss_mark.png"), "wb") as png:
        png.write(miss_mark_png(2))


# ---------------------------------------------------------------------------
# Sound and settings: the sound manager with the background music, and a canvas
# above the HUD with the settings button (top-right corner, clear of the task
# row) and the settings panel. Laid out against the same 540 x 960 reference.

SETTINGS_SORT_ORDER = 10          # above the HUD canvas, so the open panel covers it
SETTINGS_BUTTON_SIZE = 52
SETTINGS_BUTTON_CENTER = (492, 912)  # reference units, y up (read by tests/system/settings_persist.sh)
SETTINGS_CARD_SIZE = (440, 520)  # at most 540 units tall: it fits a 16:9 landscape screen
SETTINGS_CARD_CENTER = (270, 480)
SETTINGS_ROW_SIZE = (392, 84)
SETTINGS_ROW_OFFSETS = (117, 25, -67)  # row centres above the card centre: Sound, Music, Vibration
LANGUAGE_ROW_OFFSET = -159
SETTINGS_PILL_SIZE = (132, 56)
SETTINGS_GREEN = "#1a5c2c"  # the pills' colours hold their white text at 7:1 in either look
SETTINGS_GREY = "#3d4855"
SOUND_CLIPS = [(0, "music_loop"), (1, "click"), (2, "level_complete"), (3, "level_failed"),
               (4, "task_complete"), (5, "item_clicked"), (6, "wrong_tap"), (7, "miss"), (8, "next")]


def png_bytes(width, height, pixel):
    """An RGBA PNG; pixel(x, y) gives (r, g, b, a) for the pixel centred at x + 0.5, y + 0.5 (y down)."""
    import struct
    import zlib
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x + 0.5, y + 0.5))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def hex_rgb(color):
    return tuple(int(color[i:i + 2], 16) for i in (1, 3, 5))


def coverage(distance):
    """Antialiased inside-ness of a signed distance in pixels (negative inside)."""
    return max(0.0, min(1.0, 0.5 - distance))


def rounded_box_distance(x, y, cx, cy, half_w, half_h, radius):
    qx = abs(x - cx) - (half_w - radius)
    qy = abs(y - cy) - (half_h - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def layered(layers):
    """pixel(x, y) of shapes painted in order: each layer is (distance(x, y), rgb)."""
    def pixel(x, y):
        r = g = b = a = 0.0
        for distance, rgb in layers:
            c = coverage(distance(x, y))
            if c <= 0:
                continue
            r, g, b = (r * a * (1 - c) + rgb[0] * c, g * a * (1 - c) + rgb[1] * c, b * a * (1 - c) + rgb[2] * c)
            a = c + a * (1 - c)
            r, g, b = (r / a, g / a, b / a)
        return (round(r), round(g), round(b), round(a * 255))
    return pixel


def pill_png(scale, on):
    """A toggle switch: a coloured pill with a white knob (right when on, left when off)."""
    w, h = SETTINGS_PILL_SIZE[0] * scale, SETTINGS_PILL_SIZE[1] * scale
    radius = h / 2
    knob_r = radius - 5 * scale
    knob_x = w - radius if on else radius
    body = hex_rgb(SETTINGS_GREEN if on else SETTINGS_GREY)
    return png_bytes(w, h, layered([
        (lambda x, y: rounded_box_distance(x, y, w / 2, h / 2, w / 2, h / 2, radius), body),
        (lambda x, y: math.hypot(x - knob_x, y - h / 2 - 1.5 * scale) - knob_r, hex_rgb("#5d6b7a")),
        (lambda x, y: math.hypot(x - knob_x, y - h / 2) - knob_r, hex_rgb("#ffffff")),
    ]))


def gear_distance(x, y, cx, cy, outer, teeth=8):
    """A gear with `teeth` rounded teeth around a ring, with a hole in the middle."""
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    tooth = 0.5 + 0.5 * math.cos(teeth * angle)
    rim = outer * (0.76 + 0.24 * max(0.0, min(1.0, (tooth - 0.25) * 2.2)))
    hole = outer * 0.32
    return max(r - rim, hole - r)


def gear_png(scale):
    size = SETTINGS_BUTTON_SIZE * scale
    c = size / 2
    return png_bytes(size, size, layered([
        (lambda x, y: math.hypot(x - c, y - c - 1.5 * scale) - (c - 1), hex_rgb("#1d2b45")),
        (lambda x, y: math.hypot(x - c, y - c) - (c - 2.5 * scale), hex_rgb("#2f4a78")),
        (lambda x, y: gear_distance(x, y, c, c, c * 0.66), hex_rgb("#ffffff")),
    ]))


def card_png(scale):
    w, h = SETTINGS_CARD_SIZE[0] * scale, SETTINGS_CARD_SIZE[1] * scale
    header = 96 * scale
    radius = 30 * scale
    return png_bytes(w, h, layered([
        (lambda x, y: rounded_box_distance(x, y, w / 2, h / 2, w / 2, h / 2, radius), hex_rgb("#ffffff")),
        (lambda x, y: max(rounded_box_distance(x, y, w / 2, h / 2, w / 2, h / 2, radius), y - header),
         hex_rgb("#2f4a78")),
    ]))


def write_settings_assets(out):
    """The sound catalogue and the pictures of the settings panel (drawn at twice
    the reference size, so they stay sharp on a 1080 x 1920 screen)."""
    entries = [{"AudioID": audio_id, "AudioClip": "@sounds/" + clip} for audio_id, clip in SOUND_CLIPS]
    write_json(out, "data/SoundData.json", {"kind": "data", "type": "SoundData", "fields": {"AudioDatas": entries}})
    pictures = {"gear": gear_png(2), "card": card_png(2), "toggle_on": pill_png(2, True),
                "toggle_off": pill_png(2, False)}
    os.makedirs(os.path.join(out, "sprites/settings"), exist_ok=True)
    for name, data in pictures.items():
        with open(os.path.join(out, f"sprites/settings/{name}.png"), "wb") as png:
            png.write(data)


def settings_object(object_id, name, rect, components=(), children=()):
    node = {"id": object_id, "name": name, "components": [rect] + list(components)}
    if children:
        node["children"] = list(children)
    return node


def settings_text(object_id, text, rect, size, color, alignment=4):
    return settings_object(object_id, object_id, rect, [{"type": "Text", "text": text, "fontSize": size,
                                                        "alignment": alignment, "color": color,
                                                        "raycastTarget": False}])


def centered(offset, size):
    return {"type": "RectTransform", "anchoredPosition": list(offset), "sizeDelta": list(size)}


def settings_row(row_id, caption, y_offset):
    """A switch row: the whole row is the button; its pill shows ON or OFF."""
    pill_w, pill_h = SETTINGS_PILL_SIZE
    pill_x = SETTINGS_ROW_SIZE[0] / 2 - 16 - pill_w / 2

    def pill(state, on):
        text_x = -pill_h / 2 + 8 if on else pill_h / 2 - 8
        return settings_object(f"{row_id}_{state}", f"{caption}{state.capitalize()}", centered((pill_x, 0), (pill_w, pill_h)),
                               [{"type": "Image", "sprite": f"@sprites/settings/toggle_{state}", "raycastTarget": False}],
                               [settings_text(f"{row_id}_{state}_text", state.upper(), centered((text_x, 0), (70, pill_h)),
                                              22, "#ffffff" if on else "#f4f6f8")])
    return settings_object(row_id, f"{caption}Button", centered((0, y_offset), SETTINGS_ROW_SIZE),
                           [{"type": "Image", "color": "#eef3f8"},
                            {"type": "Button", "pressedColor": "#d5dde6"}],
                           [settings_text(f"{row_id}_label", caption, centered((-60, 0), (240, 60)), 30, "#23324a", 3),
                            pill("on", True), pill("off", False)])


def settings_objects():
    """The sound manager with the background music, and the settings canvas."""
    audio = {"id": "audio", "name": "Audio", "components": [
        {"type": "AudioManager", "BgMusic": "#audio", "setting": "#settings", "m_AudioDataSO": "@data/SoundData"},
        {"type": "BackGroundMusic", "_volume": 0.5, "eAudio": 0}]}
    rows = [settings_row(row_id, caption, offset) for (row_id, caption), offset in
            zip((("settings_sfx", "Sound"), ("settings_music", "Music"), ("settings_haptic", "Vibration")),
                SETTINGS_ROW_OFFSETS)] + [language_row(LANGUAGE_ROW_OFFSET)]
    card_w, card_h = SETTINGS_CARD_SIZE
    card = settings_object("settings_card", "Card", centered((SETTINGS_CARD_CENTER[0] - 270, SETTINGS_CARD_CENTER[1] - 480),
                                                             SETTINGS_CARD_SIZE),
                           [{"type": "Image", "sprite": "@sprites/settings/card"}],
                           [settings_text("settings_title", "Settings", centered((0, card_h / 2 - 48), (card_w, 96)),
                                          40, "#ffffff"),
                            *rows,
                            settings_text("settings_hint", "Tap outside to close", centered((0, -card_h / 2 + 34),
                                                                                              (card_w, 40)),
                                          20, "#6b7a90")])
    full_screen = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    # The close area dims the town and takes its taps: a tap on it closes the panel,
    # a tap on the card (drawn over it, not inside it) does not.
    close_area = settings_object("settings_close_area", "CloseArea", dict(full_screen),
                                 [{"type": "Image", "color": "#0b1a2eb0"},
                                  {"type": "Button", "pressedColor": "#ffffff"}])
    panel = settings_object("settings_panel", "SettingsPanel", dict(full_screen), [], [close_area, card])
    gear = settings_object("settings_button", "SettingsButton",
                           {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                            "anchoredPosition": [SETTINGS_BUTTON_CENTER[0] - 540, SETTINGS_BUTTON_CENTER[1] - 960],
                            "sizeDelta": [SETTINGS_BUTTON_SIZE, SETTINGS_BUTTON_SIZE]},
                           [{"type": "Image", "sprite": "@sprites/settings/gear"},
                            {"type": "Button", "pressedColor": "#c8c8c8"}])
    holders = [{"btnType": kind, "on": f"#{row}_on", "off": f"#{row}_off"}
               for kind, row in ((0, "settings_sfx"), (1, "settings_music"), (2, "settings_haptic"))]
    controller = {"type": "SettingController", "Setting_btn": "#settings_button", "Setting_panel": "#settings_panel",
                  "Setting_closeArea": "#settings_close_area",
                  "sfxBtn": "#settings_sfx", "musicBtn": "#settings_music", "hapticBtn": "#settings_haptic",
                  "BtnImage": holders, "defaultStatus": 0}
    # The panel comes first so that the gear, drawn after it, stays visible and pressable over it.
    canvas = settings_object("settings", "Settings", {"type": "RectTransform"},
                             [{"type": "Canvas", "sortOrder": SETTINGS_SORT_ORDER, "scaleWithScreenSize": True,
                               "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5}, controller,
                              {"type": "LanguageSetting", "languageBtn": "#settings_language"}],
                             [panel, gear])
    return [audio, canvas]


def language_row(y_offset):
    """The language button: the row cycles through the languages, its pill names the one shown."""
    pill_w, pill_h = SETTINGS_PILL_SIZE
    pill_x = SETTINGS_ROW_SIZE[0] / 2 - 16 - pill_w / 2
    pill = settings_object("settings_language_pill", "LanguagePill", centered((pill_x, 0), (pill_w, pill_h)),
                           [{"type": "Image", "color": "#1f4e8c", "raycastTarget": False}],
                           [settings_text("settings_language_value", "English", centered((0, 0), (pill_w, pill_h)),
                                          22, "#ffffff")])
    return settings_object("settings_language", "LanguageButton", centered((0, y_offset), SETTINGS_ROW_SIZE),
                           [{"type": "Image", "color": "#eef3f8"}, {"type": "Button", "pressedColor": "#d5dde6"}],
                           [settings_text("settings_language_label", "Language", centered((-60, 0), (240, 60)), 30,
                                          "#23324a", 3), pill])


# ---------------------------------------------------------------------------
# Texts by id: the scene keeps its English texts (shown when a catalogue lacks
# an id) and names the string of each; the game fills placeholders such as
# {number} in the texts it writes. English is written here, beside the layout it
# must fit; other languages are translated by hand in assets/strings/<code>.json.

SCENE_TEXT_IDS = {  # object id of a Text: its string id
    "hud_level": "hud.level", "hud_panel_level": "hud.level",
    "hud_panel_title": "panel.title", "hud_panel_line": "panel.praise", "hud_panel_hint": "panel.all_found",
    "hud_next_label": "panel.next",
    "settings_title": "settings.title", "settings_hint": "settings.close_hint",
    "settings_sfx_label": "settings.sound", "settings_music_label": "settings.music",
    "settings_haptic_label": "settings.vibration", "settings_language_label": "settings.language",
    "settings_language_value": "language.name",
    **{f"settings_{row}_{state}_text": f"settings.{state}" for row in ("sfx", "music", "haptic") for state in ("on", "off")},
}

ENGLISH_STRINGS = {
    "language.name": "English",
    "hud.level": "Level {number}",
    "panel.title": "Level complete!", "panel.praise": "Great spotting!", "panel.all_found": "Every vehicle found.",
    "panel.next": "Next",
    "panel.summary": "Time {time}, {wrong} wrong taps", "panel.summary_one": "Time {time}, 1 wrong tap",
    "settings.title": "Settings", "settings.close_hint": "Tap outside to close",
    "settings.sound": "Sound", "settings.music": "Music", "settings.vibration": "Vibration",
    "settings.language": "Language", "settings.on": "ON", "settings.off": "OFF",
    "notice.cannot_save": "Progress cannot be saved: {reason}. It is kept and saved once it can be.",
    "notice.saved_again": "Progress saved again.",
    "notice.disk_full": "disk full", "notice.store_locked": "the store is locked by another program",
}


def english_catalogue(model_ids):
    strings = dict(ENGLISH_STRINGS)
    strings.update({f"model.{model_id}": display_name(model_id) for model_id in sorted(model_ids)})
    return {"name": "English", "strings": strings}


def attach_text_ids(objects):
    """Gives each Text of SCENE_TEXT_IDS its string id; its literal must be the English
    text (or the English pattern filled in), so that the two cannot drift apart."""
    for object_id, string_id in SCENE_TEXT_IDS.items():
        node = find_object(objects, object_id)
        if node is None:
            sys.exit(f"error: no text object {object_id} for string {string_id}")
        text = next(c for c in node["components"] if c.get("type") == "Text")
        pattern = re.escape(ENGLISH_STRINGS[string_id])
        if not re.fullmatch(re.sub(r"\\\{\w+\\\}", ".+", pattern), text["text"]):
            sys.exit(f"error: {object_id} reads {text['text']!r}, not the English {ENGLISH_STRINGS[string_id]!r}")
        text["textId"] = string_id


# The texts of the accessibility page, the hints and the level list, and the
# patterns the game fills into them.

def feature_text_ids():
    return {
        "access_title": "access.title", "access_open_label": "access.open", "access_back_label": "access.back",
        "access_text_size_label": "access.text_size", "access_text_size_value": "access.size_standard",
        **{f"{row_id}_label": f"access.{key}" for row_id, key in
           [("access_motion", "reduce_motion"), ("access_contrast", "high_contrast"),
            ("access_traffic", "calm_traffic"), ("access_aids", "colour_aids")]},
        **{f"{row_id}_{state}_text": f"settings.{state}" for row_id, _, _ in ACCESS_SWITCHES for state in ("on", "off")},
        "hint_button_label": "hint.button",
        "level_list_title": "list.title", "level_list_today_text": "hud.today", "level_list_back_text": "list.back",
        "level_list_empty": "list.empty", "level_list_hint": "list.replay_hint",
    }


def feature_strings():
    return {
        "access.title": "Accessibility", "access.open": "Accessibility \u203a", "access.back": "\u2039 Back",
        "access.reduce_motion": "Reduce motion", "access.high_contrast": "High contrast",
        "access.calm_traffic": "Calm traffic", "access.colour_aids": "Colour aids", "access.text_size": "Text size",
        **dict(zip(TEXT_SIZE_IDS, TEXT_SIZE_NAMES)),
        "hint.button": "Hint", "hint.show_me": "Show me", "hint.mark_it": "Mark it", "hint.clue": "{model} {place}",
        "hint.vehicle": "vehicle",
        "hud.today": "Today",
        "list.title": "Levels", "list.back": "Back to level {number}", "list.empty": "Finished levels show here.",
        "list.replay_hint": "Tap a level to play it again", "list.row": "Level {number}   {result}",
        "list.today_new": "Today   new streak", "list.today_streak_one": "Today   streak 1 day",
        "list.today_streak": "Today   streak {days} days",
        "list.today_best_new": "Today  {result}   new streak", "list.today_best_streak_one": "Today  {result}   streak 1 day",
        "list.today_best_streak": "Today  {result}   streak {days} days",
        "panel.best": "Best {time}, {wrong} wrong taps", "panel.best_one": "Best {time}, 1 wrong tap",
        "panel.new_best": "New best! (was {time}, {wrong} wrong taps)",
        "panel.new_best_one": "New best! (was {time}, 1 wrong tap)",
    }


def name_feature_texts():
    SCENE_TEXT_IDS.update(feature_text_ids())
    ENGLISH_STRINGS.update(feature_strings())
    ENGLISH_STRINGS.update(place_strings())



# ---------------------------------------------------------------------------
# Keys and gamepads: the player that reads them and, on a canvas above every
# other, the focus ring that marks what they act on (a dark frame round a white
# one, readable on every background; the edges are tinted copies of one white
# sprite, since sprites never take pointer hits).

CONTROLS_SORT_ORDER = 50
FOCUS_RING_WIDTHS = (7, 4)  # reference units: the dark frame, the white frame inside it


def focus_edge_png():
    return png_bytes(4, 4, lambda x, y: (255, 255, 255, 255))


def focus_ring_edges(prefix, width, inset, color):
    sides = {"top": ((0, 1), (1, 1), (0.5, 1), (0, -inset), (-2 * inset, width)),
             "bottom": ((0, 0), (1, 0), (0.5, 0), (0, inset), (-2 * inset, width)),
             "left": ((0, 0), (0, 1), (0, 0.5), (inset, 0), (width, -2 * inset)),
             "right": ((1, 0), (1, 1), (1, 0.5), (-inset, 0), (width, -2 * inset))}
    return [settings_object(f"{prefix}_{side}", f"{prefix}_{side}",
                            {"type": "RectTransform", "anchorMin": list(lo), "anchorMax": list(hi), "pivot": list(pivot),
                             "anchoredPosition": list(pos), "sizeDelta": list(size)},
                            [{"type": "Image", "sprite": "@sprites/hud/focus_edge", "color": color,
                              "raycastTarget": False}])
            for side, (lo, hi, pivot, pos, size) in sides.items()]


def controller_objects():
    dark, light = FOCUS_RING_WIDTHS
    ring = settings_object("focus_ring", "FocusRing", ui_rect(size=(100, 100)), [{"type": "FocusRing", "margin": 6}],
                           focus_ring_edges("focus_ring_dark", dark, 0, "#10203a") +
                           focus_ring_edges("focus_ring_light", light, (dark - light) / 2, "#ffd23f"))
    canvas = settings_object("controls", "Controls", {"type": "RectTransform"},
                             [{"type": "Canvas", "sortOrder": CONTROLS_SORT_ORDER, "scaleWithScreenSize": True,
                               "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5},
                              {"type": "ControllerPlay", "panScreensPerSecond": 0.6, "zoomFactorPerSecond": 1.8,
                               "cursorScreensPerSecond": 0.8, "stickDeadZone": 0.25, "ring": "#focus_ring"}],
                             [ring])
    return [canvas]


def write_controller_assets(out):
    os.makedirs(os.path.join(out, "sprites/hud"), exist_ok=True)
    with open(os.path.join(out, "sprites/hud/focus_edge.png"), "wb") as png:
        png.write(focus_edge_png())


# The level list: a button under the settings gear opens a card listing the
# daily town and every level finished so far. Its canvas sits between the HUD
# and the settings, so the open settings panel covers it.

LEVEL_LIST_SORT_ORDER = 5
LEVEL_LIST_BUTTON_CENTER = (492, 852)  # reference units, y up, under the gear
LEVEL_LIST_CARD_SIZE = (460, 520)  # fits a 16:9 landscape screen too
LEVEL_LIST_ROW_SIZE = (404, 56)
LEVEL_LIST_ROW_STEP = 64
LEVEL_LIST_ROWS_SHOWN = 4
LEVEL_LIST_BLUE = "#2f4a78"


def level_list_button_png(scale):
    """A round button with three white lines: a list."""
    size = SETTINGS_BUTTON_SIZE * scale
    c = size / 2
    bars = [(lambda x, y, k=k: rounded_box_distance(x, y, c, c + (k - 1) * 9 * scale, 12 * scale, 2.5 * scale,
                                                     2.5 * scale), hex_rgb("#ffffff")) for k in range(3)]
    return png_bytes(size, size, layered([
        (lambda x, y: math.hypot(x - c, y - c - 1.5 * scale) - (c - 1), hex_rgb("#1d2b45")),
        (lambda x, y: math.hypot(x - c, y - c) - (c - 2.5 * scale), hex_rgb(LEVEL_LIST_BLUE)),
        *bars,
    ]))


def level_list_row_template():
    """One finished level: the whole row is the button that replays it."""
    root = ui_object("level_row", "LevelRow", ui_rect(size=LEVEL_LIST_ROW_SIZE),
                     [{"type": "Image", "color": "#eef3fa"}, {"type": "Button", "pressedColor": "#c8d3e0"}],
                     [label("level_row_text", "Caption", stretch(), "Level 1", 24, HUD_INK)])
    return {"kind": "template", "object": root}


def write_level_list_assets(out):
    write_json(out, "templates/hud/level_row.json", level_list_row_template())
    os.makedirs(os.path.join(out, "sprites/hud"), exist_ok=True)
    with open(os.path.join(out, "sprites/hud/level_list.png"), "wb") as png:
        png.write(level_list_button_png(2))


def level_list_button(object_id, name, y, caption, color, ink="#ffffff"):
    return ui_object(object_id, name + "Button", ui_rect((0.5, 1), pos=(0, y), size=LEVEL_LIST_ROW_SIZE),
                     [{"type": "Image", "color": color}, {"type": "Button", "pressedColor": "#d9d9d9"}],
                     [label(object_id + "_text", name + "Caption", stretch(), caption, 24, ink)])


def level_list_objects():
    card_w, card_h = LEVEL_LIST_CARD_SIZE
    rows_h = LEVEL_LIST_ROW_STEP * LEVEL_LIST_ROWS_SHOWN
    rows = ui_object("level_list_rows", "LevelListRows",
                     ui_rect((0.5, 1), pivot=(0.5, 1), pos=(0, -222), size=(LEVEL_LIST_ROW_SIZE[0], rows_h)),
                     [{"type": "Image", "color": "#ffffff00", "raycastTarget": True}],
                     [label("level_list_empty", "LevelListEmpty", ui_rect((0.5, 1), pivot=(0.5, 1), size=(card_w - 40, 60)),
                            "Finished levels show here.", 22, HUD_MUTED)])
    card = quad("level_list_card", "Card", ui_rect(size=LEVEL_LIST_CARD_SIZE), "#ffffff", [
        quad("level_list_header", "Header", ui_rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 84)), LEVEL_LIST_BLUE,
             [label("level_list_title", "LevelListTitle", stretch(), "Levels", 40, "#ffffff")]),
        level_list_button("level_list_today", "Today", -122, "Today", HUD_ORANGE, HUD_INK),  # as on Next: ink reads on orange
        level_list_button("level_list_back", "Back", -186, "Back to level 1", HUD_GREEN),
        rows,
        label("level_list_hint", "Hint", ui_rect((0.5, 0), pos=(0, 22), size=(card_w, 30)),
              "Tap a level to play it again", 18, HUD_MUTED),
    ], hits=True)
    close_area = ui_object("level_list_close", "CloseArea", stretch(),
                           [{"type": "Image", "color": "#0b1a2eb0"}, {"type": "Button", "pressedColor": "#ffffff"}])
    panel = ui_object("level_list_panel", "LevelListPanel", stretch(), [], [close_area, card])
    button = ui_object("level_list_button", "LevelListButton",
                       ui_rect((1, 1), pos=(LEVEL_LIST_BUTTON_CENTER[0] - 540, LEVEL_LIST_BUTTON_CENTER[1] - 960),
                               size=(SETTINGS_BUTTON_SIZE, SETTINGS_BUTTON_SIZE)),
                       [{"type": "Image", "sprite": "@sprites/hud/level_list"},
                        {"type": "Button", "pressedColor": "#c8c8c8"}])
    # The list's controller sits on the rows' area: a drag there scrolls them.
    rows["components"].append({
        "type": "LevelListMenu", "openButton": "#level_list_button", "panel": "#level_list_panel",
        "closeArea": "#level_list_close", "todayButton": "#level_list_today", "todayText": "#level_list_today_text",
        "backButton": "#level_list_back", "backText": "#level_list_back_text",
        "rowTemplate": "@templates/hud/level_row", "emptyText": "#level_list_empty",
        "rowHeight": LEVEL_LIST_ROW_STEP})
    canvas = ui_object("level_list", "LevelList", {"type": "RectTransform"},
                       [{"type": "Canvas", "sortOrder": LEVEL_LIST_SORT_ORDER, "scaleWithScreenSize": True,
                         "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5}],
                       [panel, button])
    return [canvas]


# ---------------------------------------------------------------------------
# Motion effects: pops of the panels, a pulse on the HUD title, and floating
# things over the town centre that sway about x = 0.

def blimp():
    body = "#f4f1ea"
    shapes = [sphere((0, 0, 0), (9.0, 2.7, 2.7), body),
              cylinder((0, 0, 0), (2.8, 0.4, 2.8), "#ff6f61"),  # a band round the middle, turned onto x
              box((0, -1.6, 0), (2.2, 0.6, 0.9), "#5d7d9a"),
              box((0.2, -1.6, 0.46), (1.5, 0.25, 0.02), "#cfe8ff")]
    shapes[1]["rotation"] = [0, 0, 90]
    for y in (1.1, -1.1):  # tail fins, upright and flat
        shapes.append(box((3.9, y, 0), (1.4, 1.1, 0.06), "#ff6f61"))
    for z in (1.1, -1.1):
        shapes.append(box((3.9, 0, z), (1.4, 0.06, 1.1), "#ff6f61"))
    return shapes


def hot_air_balloon(colors):
    shapes = [sphere((0, 0, 0), (4.2, 4.8, 4.2), colors[0])]
    for k, color in enumerate(colors[1:]):
        shapes.append(cylinder((0, 0.8 - 1.6 * k, 0), (4.25, 0.45, 4.25), color))
    shapes += [cone((0, -2.6, 0), (2.4, 1.6, 2.4), colors[0]),
               box((0, -4.0, 0), (1.0, 0.8, 1.0), "#9c6b3f")]
    return shapes


def floating_object(object_id, name, position, shapes, speed, strength):
    return {"id": object_id, "name": name, "position": list(position),
            "components": [renderer(occluder(shapes), casts_shadow=False),
                           {"type": "ObstacleAnimation", "speed": speed, "strength": strength}]}


def motion_scenery():
    """High enough to float over the tallest towers; x is the sway's, set every frame."""
    return [floating_object("blimp", "Blimp", (0, 45, -18), blimp(), 0.2, 9.0),
            floating_object("balloon_red", "BalloonRed", (0, 40, -48), hot_air_balloon(["#ff5a5f", "#ffd23f"]), 0.3, 6.0),
            floating_object("balloon_blue", "BalloonBlue", (0, 50, -36),
                            hot_air_balloon(["#4ecdc4", "#ffffff", "#2f6fe0"]), 0.45, 4.0)]


def fade_groups(objects):
    """Turns the occluder marks on shapes into each renderer's fade groups: runs of
    shapes the game can draw see-through one at a time while the block stays one
    renderer."""
    for node in objects:
        for component in node.get("components", []):
            if component.get("type") != "ShapeRenderer":
                continue
            groups = []
            for index, s in enumerate(component["shapes"]):
                mark = s.pop("occluder", None)
                if mark is None:
                    continue
                if groups and groups[-1][0] == mark and groups[-1][1] + groups[-1][2] == index:
                    groups[-1][2] += 1
                else:
                    groups.append([mark, index, 1])
            if groups:
                component["fadeGroups"] = [{"first": first, "count": count} for _, first, count in groups]
        fade_groups(node.get("children", []))


# Where each floating thing hangs over, seen from the opening view: the middle of a
# block, so its sway covers no road there.
FLOATING_ROUTES = {"blimp": (-18.0, -18.0), "balloon_red": (18.0, -18.0), "balloon_blue": (-18.0, 18.0)}


def route_floating_scenery(objects):
    """Places the blimp and balloons so that, from the opening camera, what each covers
    on the ground stays inside one block for its whole sway."""
    pitch = math.radians(CAMERA_PITCH)
    eye_y, eye_z = CAMERA_DISTANCE * math.sin(pitch), -CAMERA_DISTANCE * math.cos(pitch)
    for object_id, (ground_x, ground_z) in FLOATING_ROUTES.items():
        node = find_object(objects, object_id)
        height = node["position"][1]
        low, high = shape_bounds(node["components"][0]["shapes"])
        stretch = eye_y / (eye_y - height)  # ground units per unit at the object's height
        half_cover = stretch * max(high[0], -low[0])
        sway = node["components"][1]
        sway["strength"] = round(max(0.0, (BLOCK / 2 - SIDEWALK - half_cover) / stretch), 2)
        sway["swayCentre"] = round(ground_x / stretch, 2)
        node["position"] = [sway["swayCentre"], height, round(eye_z + (ground_z - eye_z) / stretch, 2)]


def pop_in(bounce=False, delay=0.0):
    effect = {"type": "AnimateMe", "animationType": 5, "IsBounceEffect": bounce}
    if delay:
        effect.update({"IsDelay": True, "DelayRange": [delay, delay]})
    return effect


def find_object(objects, object_id):
    for node in objects:
        if node.get("id") == object_id:
            return node
        found = find_object(node.get("children", []), object_id)
        if found:
            return found
    return None


def add_motion_effects(objects):
    """Adds the effects to the HUD and settings objects that exist, and the floating scenery."""
    effects = {
        "hud_panel_card": pop_in(bounce=True),
        "hud_panel_shadow": pop_in(bounce=True),
        "hud_next": pop_in(bounce=True, delay=0.25),  # real-time delay: the game is paused here
        "hud_next_shadow": pop_in(bounce=True, delay=0.25),
        "settings_card": pop_in(),
        "hud_level": {"type": "ScaleAnimation", "scaleMin": 0.96, "scaleMax": 1.04, "speed": 0.6},
    }
    for object_id, effect in effects.items():
        node = find_object(objects, object_id)
        if node is not None:
            node.setdefault("components", []).append(effect)
    hud = find_object(objects, "hud")
    if hud is not None:  # the scene's error label, hidden from the start
        hud.setdefault("children", []).append(ui_object(
            "hud_error", "ErrorFlash", ui_rect((0.5, 0), pos=(0, 160), size=(480, 40)),
            [{"type": "Text", "text": "", "fontSize": 22, "color": "#e0302a", "raycastTarget": False},
             {"type": "OnScreenErrorFlash", "_text": "#hud_error"}]))
    objects += motion_scenery()


# ---------------------------------------------------------------------------
# Scene 1: the grid generator demo, with its wall and player templates

def generator_templates():
    wall = [box((0, 0, 0), (2, 2, 2), "#8c5a3c"), box((0, 1.02, 0), (2.04, 0.04, 2.04), "#b07a52")]
    blue = "#2f8fe0"
    player = [cylinder((0, 0, 0), (1, 1.5, 1), blue, 0.4), sphere((0, 0.75, 0), (1, 1, 1), blue),
              sphere((0, -0.75, 0), (1, 1, 1), blue)]
    for s in player[1:]:
        s["shininess"] = 0.4
    return {name: {"kind": "template", "object": {"id": name, "name": name.capitalize(), "components": [renderer(shapes)]}}
            for name, shapes in (("wall", wall), ("player", player))}


def generator_scene():
    ground = {"id": "ground", "name": "Ground",
              "components": [renderer([box((0, -0.05, 0), (14, 0.1, 14), "#c8b99a")], casts_shadow=False)]}
    camera = {"id": "main_camera", "name": "MainCamera", "tag": "MainCamera", "position": [0, 22, -16],
              "rotation": [54, 0, 0],
              "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 1, "farClipPlane": 200,
                              "backgroundColor": "#30343c"}]}
    generator = {"id": "generator", "name": "LevelGenerator",
                 "components": [{"type": "LevelGenerator", "width": 10, "height": 10,
                                 "wall": "@templates/generator/wall", "player": "@templates/generator/player"}]}
    return {"kind": "scene", "name": "LevelGenerator", "objects": [ground, camera, generator]}


# ---------------------------------------------------------------------------
# Output

def tidy(value):
    """Rounds floats so the files stay short and identical from run to run."""
    if isinstance(value, float):
        rounded = round(value, 3)
        if rounded == int(rounded):
            return int(rounded)
        return rounded
    if isinstance(value, list):
        return [tidy(v) for v in value]
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    return value


# The number of the content format; the game refuses files of a newer one.
CONTENT_FORMAT = 1


def content_text(document):
    """The one layout of content files, shared with townspot-author (ContentDocument):
    1-space indentation, keys in order, text as UTF-8, a final newline."""
    return json.dumps(document, indent=1, ensure_ascii=False) + "\n"


# Enumerations are written by name, so that a person can read the files; the
# names are the game's own, by value. Keys are unique to their enumeration.
TEXT_ANCHORS = ["UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                "LowerLeft", "LowerCenter", "LowerRight"]
ENUM_NAMES = {
    "kind": ["Box", "Cylinder", "Sphere", "Cone", "Wheel"],  # of a shape; a file's own "kind" is a text
    "itemType": ["none"] + [f"type{n}" for n in range(250)],
    "AudioID": ["BackgroundMusic_default", "SFX_ButtonClick", "SFX_LevelComplete", "SFX_LevelFailed",
                "SFX_TaskComplete", "SFX_ItemClicked", "SFX_WrongTap", "SFX_Miss", "SFX_Next"],
    "btnType": ["SFX", "MUSIC", "HAPTIC"],
    "alignment": TEXT_ANCHORS,
    "childAlignment": TEXT_ANCHORS,
    "imageType": ["Simple", "HorizontalFill"],
    "fillOrigin": ["Left", "Right"],
    "direction": ["LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"],
    "animationType": ["None", "FromLeftPosition", "FromRightPosition", "FromTopPosition", "FromBottomPosition",
                      "Scale"],
}


def named_enums(value):
    if isinstance(value, list):
        return [named_enums(v) for v in value]
    if isinstance(value, dict):
        return {k: ENUM_NAMES[k][v] if k in ENUM_NAMES and type(v) is int else named_enums(v)
                for k, v in value.items()}
    return value


def write_json(root, relative, document):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(content_text(dict({"format": CONTENT_FORMAT}, **named_enums(tidy(document)))))

# ---------------------------------------------------------------------------
# Accessibility: the settings panel's second page (reduce motion, text size,
# high contrast, calm traffic, colour aids), the high-contrast palette, and the
# colour aids' symbol on the task cards.

# The high-contrast look: each colour drawn as its pair, every text at 7:1 or more.
HIGH_CONTRAST_SWAPS = [
    (HUD_INK, "#101828"),
    (HUD_MUTED, "#3d4855"),
    (HUD_GREEN, "#1a5c2c"),
    ("#fffffff2", "#ffffff"),  # the top bar's plate, opaque
]
ACCESS_ROW_SIZE = (400, 54)
ACCESS_ROW_OFFSETS = (104, 44, -16, -76, -136)  # row centres above the card centre
ACCESS_PILL_SIZE = (100, 42)
ACCESS_CHIP = "#dfe8f2"
TEXT_SIZE_NAMES = ["Standard", "Large", "Larger"]
TEXT_SIZE_IDS = ["access.size_standard", "access.size_large", "access.size_larger"]
ACCESS_SWITCHES = [("access_motion", "Reduce motion", "ReduceMotion"),
                   ("access_contrast", "High contrast", "HighContrast"),
                   ("access_traffic", "Calm traffic", "CalmTraffic"),
                   ("access_aids", "Colour aids", "ColourAids")]


def access_switch_row(row_id, caption, y_offset):
    """Like a sound switch row, shorter: the whole row is the button."""
    pill_w, pill_h = ACCESS_PILL_SIZE
    pill_x = ACCESS_ROW_SIZE[0] / 2 - 12 - pill_w / 2

    def pill(state, on):
        text_x = -pill_h / 2 + 6 if on else pill_h / 2 - 6
        return settings_object(f"{row_id}_{state}", f"{caption}{state.capitalize()}", centered((pill_x, 0), ACCESS_PILL_SIZE),
                               [{"type": "Image", "sprite": f"@sprites/settings/toggle_{state}", "raycastTarget": False}],
                               [settings_text(f"{row_id}_{state}_text", state.upper(), centered((text_x, 0), (54, pill_h)),
                                              18, "#ffffff")])
    return settings_object(row_id, f"{caption}Button", centered((0, y_offset), ACCESS_ROW_SIZE),
                           [{"type": "Image", "color": "#eef3f8"}, {"type": "Button", "pressedColor": "#d5dde6"}],
                           [settings_text(f"{row_id}_label", caption, centered((-62, 0), (252, 48)), 24, HUD_INK, 3),
                            pill("on", True), pill("off", False)])


def access_text_size_row(y_offset):
    """Each press steps to the next text size, after the largest back to the first."""
    chip_w = 150
    chip = settings_object("access_text_size_chip", "TextSizeChip",
                           centered((ACCESS_ROW_SIZE[0] / 2 - 12 - chip_w / 2, 0), (chip_w, ACCESS_PILL_SIZE[1])),
                           [{"type": "Image", "color": ACCESS_CHIP, "raycastTarget": False}],
                           [settings_text("access_text_size_value", TEXT_SIZE_NAMES[0], centered((0, 0), (chip_w - 12, 38)),
                                          20, HUD_INK)])
    return settings_object("access_text_size", "TextSizeButton", centered((0, y_offset), ACCESS_ROW_SIZE),
                           [{"type": "Image", "color": "#eef3f8"}, {"type": "Button", "pressedColor": "#d5dde6"}],
                           [settings_text("access_text_size_label", "Text size", centered((-80, 0), (216, 48)), 24,
                                          HUD_INK, 3), chip])


def access_card():
    """The second page: a card like the first, in its place while shown."""
    card_w, card_h = SETTINGS_CARD_SIZE
    rows = [access_switch_row(row_id, caption, offset)
            for (row_id, caption, _), offset in zip(ACCESS_SWITCHES[:1], ACCESS_ROW_OFFSETS[:1])]
    rows.append(access_text_size_row(ACCESS_ROW_OFFSETS[1]))
    rows += [access_switch_row(row_id, caption, offset)
             for (row_id, caption, _), offset in zip(ACCESS_SWITCHES[1:], ACCESS_ROW_OFFSETS[2:])]
    back = settings_object("access_back", "AccessibilityBackButton", centered((0, -card_h / 2 + 37), (200, 46)),
                           [{"type": "Image", "color": ACCESS_CHIP}, {"type": "Button", "pressedColor": "#c8d2de"}],
                           [settings_text("access_back_label", "\u2039 Back", centered((0, 0), (188, 40)), 22, HUD_INK)])
    return settings_object("access_card", "AccessibilityCard",
                           centered((SETTINGS_CARD_CENTER[0] - 270, SETTINGS_CARD_CENTER[1] - 480), SETTINGS_CARD_SIZE),
                           [{"type": "Image", "sprite": "@sprites/settings/card"}],
                           [settings_text("access_title", "Accessibility", centered((0, card_h / 2 - 48), (card_w, 96)),
                                          40, "#ffffff"), *rows, back])


def access_open_button():
    """On the first page, beside the closing hint (which gives up the right half)."""
    card_h = SETTINGS_CARD_SIZE[1]
    return settings_object("access_open", "AccessibilityButton", centered((108, -card_h / 2 + 34), (196, 44)),
                           [{"type": "Image", "color": ACCESS_CHIP}, {"type": "Button", "pressedColor": "#c8d2de"}],
                           [settings_text("access_open_label", "Accessibility \u203a", centered((0, 0), (184, 40)), 20,
                                          HUD_INK)])


def access_page_controller():
    return {"type": "AccessibilityPage", "panel": "#settings_panel", "firstCard": "#settings_card",
            "card": "#access_card", "openButton": "#access_open", "backButton": "#access_back",
            "switches": [{"key": key, "button": f"#{row_id}", "on": f"#{row_id}_on", "off": f"#{row_id}_off"}
                         for row_id, _, key in ACCESS_SWITCHES],
            "textSizeButton": "#access_text_size", "textSizeValue": "#access_text_size_value",
            "textSizeNames": TEXT_SIZE_NAMES, "textSizeIds": TEXT_SIZE_IDS,
            "contrastFrom": [a for a, _ in HIGH_CONTRAST_SWAPS], "contrastTo": [b for _, b in HIGH_CONTRAST_SWAPS]}


def readable_text_colours(objects):
    """Texts whose first colours read under 4.5:1."""
    find_object(objects, "hud_next_label")["components"][1]["color"] = HUD_INK  # dark on the orange button
    find_object(objects, "settings_hint")["components"][1]["color"] = HUD_MUTED


def add_accessibility(objects):
    """The second settings page, its controller, and the colour aids."""
    readable_text_colours(objects)
    hint = find_object(objects, "settings_hint")["components"][0]
    hint["anchoredPosition"][0], hint["sizeDelta"][0] = -104, 212
    find_object(objects, "settings_card")["children"].append(access_open_button())
    find_object(objects, "settings_panel")["children"].append(access_card())
    find_object(objects, "settings")["components"].append(access_page_controller())
    objects.append({"id": "colour_aids", "name": "ColourAids", "components": [{"type": "ColourAidMarks"}]})


def with_colour_aid_symbol(template):
    """The task card's colour-aid symbol, top left over the icon; hidden until the setting is on."""
    symbol = label("symbol", "Symbol", ui_rect((0, 1), pos=(16, -14), size=(30, 26)), "", 20, HUD_INK)
    symbol["active"] = False
    template["object"]["children"].append(symbol)
    return template


# ---------------------------------------------------------------------------
# Towns of k x k districts, for the frame benchmark: the default town's 4 x 4
# blocks repeated, sharing their border roads, so the road length (and with it
# the traffic a town holds) grows with the district count at constant density.

DISTRICT_BLOCKS = GRID - 1  # blocks along a side of one district


def district_town_scene(districts, model_ids, levels):
    """The main scene with `districts` x `districts` copies of the default
    districts: roads, lanes and their connections, blocks and parking lots."""
    global GRID, block_plan
    default_grid, default_plan = GRID, block_plan
    one_district = default_plan()

    def tiled_plan():
        return {(bi, bj): one_district[(bi % DISTRICT_BLOCKS, bj % DISTRICT_BLOCKS)]
                for bi in range(GRID - 1) for bj in range(GRID - 1)}

    GRID, block_plan = DISTRICT_BLOCKS * districts + 1, tiled_plan
    try:
        return scene_document(model_ids, levels)
    finally:
        GRID, block_plan = default_grid, default_plan


def connections_by_crossing(all_lanes):
    """What connections() gives, without comparing every lane with every other:
    big towns have thousands of lanes."""
    leaving_from = {}
    for n, (s, e) in enumerate(all_lanes):
        leaving_from.setdefault(s, []).append(n)
    result = []
    for start, end in all_lanes:
        leaving = [n for n in leaving_from.get(end, []) if all_lanes[n][1] != start]
        result.append(leaving or leaving_from.get(end, []))
    return result


def write_district_town(path, districts, model_ids, levels):
    global connections
    default_connections = connections
    connections = connections_by_crossing
    try:
        document = district_town_scene(districts, model_ids, levels)
    finally:
        connections = default_connections
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(content_text(dict({"format": CONTENT_FORMAT}, **named_enums(tidy(document)))))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Writes the default content of townspot.")
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"), help="content folder")
    parser.add_argument("--district-town", nargs=2, metavar=("K", "FILE"),
                        help="write only a main scene of K x K default districts to FILE (for the benchmarks)")
    arguments = parser.parse_args()
    out = os.path.normpath(arguments.out)

    models = [build() for build in VEHICLE_BUILDERS]
    lookalikes = lookalike_pairs(models)
    if lookalikes:
        for vision, delta_e, first, second, _ in lookalikes:
            print(f"error: {first} and {second} share a shape and are only delta E {delta_e:.1f} apart "
                  f"under {vision} vision (at least {DISTINCT_COLOUR_DELTA_E:g} needed); give one its own roof, "
                  f"stripes, lights or body parts", file=sys.stderr)
        sys.exit(1)
    if arguments.district_town:
        ids = shuffled([m.id for m in models], SHUFFLE_SEED)
        return write_district_town(arguments.district_town[1], int(arguments.district_town[0]), ids, catalogue(ids))
    for m in models:
        write_json(out, f"templates/vehicles/{m.id}.json", template_document(m))
        write_json(out, f"sprites/icons/{m.id}.json",
                   {"kind": "sprite", "iconOf": f"templates/vehicles/{m.id}", "size": [128, 128]})
    write_json(out, "templates/effects/particle_burst.json", particle_burst_document())
    model_ids = shuffled([m.id for m in models], SHUFFLE_SEED)
    levels = catalogue(model_ids)
    write_json(out, "data/LevelData.json", {"kind": "data", "type": "LevelData", "fields": {"levelsList": levels}})
    write_json(out, "scenes/main.json", scene_document(model_ids, levels))
    write_settings_assets(out)
    write_level_list_assets(out)
    write_json(out, "strings/en.json", english_catalogue(model_ids))
    write_hud_templates(out)
    write_controller_assets(out)
    for name, document in generator_templates().items():
        write_json(out, f"templates/generator/{name}.json", document)
    write_json(out, "scenes/level_generator.json", generator_scene())
    # Scene 0 is the game; scene 1 is the grid generator demo.
    write_json(out, "content.json", {"scenes": ["scenes/main", "scenes/level_generator"]})


if __name__ == "__main__":
    main()

