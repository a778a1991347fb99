#!/usr/bin/env python3
"""Draws the desktop icon of townspot: a crossing seen from above, with a red car
in a white spotting ring. Writes packaging/icons/<N>x<N>/townspot.png for every
size of the hicolor theme we install, each drawn at its own size so that small
icons stay sharp instead of being shrunk from the large one."""
import argparse
import math
import os

from make_content import hex_rgb, layered, png_bytes, rounded_box_distance

ICON_SIZES = (512, 256, 128, 64, 48)
DESIGN = 512.0  # the drawing below is laid out on a 512 px square, y down


def icon_layers(size):
    k = size / DESIGN

    def box(cx, cy, hw, hh, r):
        return lambda x, y: rounded_box_distance(x / k, y / k, cx, cy, hw, hh, r) * k

    def circle(cx, cy, r):
        return lambda x, y: (math.hypot(x / k - cx, y / k - cy) - r) * k

    tile = box(256, 256, 240, 240, 92)

    def on_tile(shape):
        return lambda x, y: max(shape(x, y), tile(x, y))

    def ring(cx, cy, outer, width):
        return lambda x, y: max(circle(cx, cy, outer)(x, y), -circle(cx, cy, outer - width)(x, y))

    car_x, car_y = 318, 318
    return [
        (box(256, 262, 240, 240, 92), hex_rgb("#2f6b3a")),            # shadow under the tile
        (tile, hex_rgb("#74c365")),                                   # grass
        (on_tile(box(170, 256, 48, 300, 0)), hex_rgb("#4b5563")),     # north-south street
        (on_tile(box(256, 318, 300, 48, 0)), hex_rgb("#4b5563")),     # east-west street
        (box(84, 128, 50, 50, 10), hex_rgb("#e9d5a7")),               # roofs of two blocks
        (box(360, 142, 88, 62, 10), hex_rgb("#d9825b")),
        (box(362, 146, 62, 38, 6), hex_rgb("#c36d48")),
        (box(car_x, car_y + 6, 66, 36, 16), hex_rgb("#3a2226")),       # the car, its shadow first
        (box(car_x, car_y, 66, 34, 16), hex_rgb("#e2403a")),
        (box(car_x + 14, car_y, 22, 26, 6), hex_rgb("#27313f")),       # windscreen and roof
        (box(car_x - 16, car_y, 18, 28, 6), hex_rgb("#f06a5f")),
        (ring(car_x, car_y, 112, 26), hex_rgb("#1f2d44")),             # the spotting ring and its rim
        (ring(car_x, car_y, 108, 18), hex_rgb("#ffffff")),
    ]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Writes the hicolor icons of townspot.")
    parser.add_argument("--out", default=os.path.join(here, "..", "packaging", "icons"), help="icon folder")
    out = os.path.normpath(parser.parse_args().out)
    for size in ICON_SIZES:
        folder = os.path.join(out, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "townspot.png"), "wb") as png:
            png.write(png_bytes(size, size, layered(icon_layers(size))))


if __name__ == "__main__":
    main()
