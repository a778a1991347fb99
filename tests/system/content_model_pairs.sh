#!/usr/bin/env bash
# The content generator's check that two models of one shape never share a
# colour for normal vision or any of the three common colour-vision deficiencies:
# the distance and the simulation against published figures, a pair it must
# refuse, and the shipped models, which it must accept.
# Args: $1 townspot binary, $2 townspot-author, $3 assets dir.
set -euo pipefail
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$tools" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import make_content as mc

# CIEDE2000 reference pairs (Sharma, Wu and Dalal 2005, pairs 1, 7, 17 and 25).
for lab1, lab2, expected in [((50, 2.6772, -79.7751), (50, 0, -82.7485), 2.0425),
                             ((50, 0, 0), (50, -1, 2), 2.3669),
                             ((50, 2.5, 0), (73, 25, -18), 27.1492),
                             ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644)]:
    got = mc.delta_e_2000(lab1, lab2)
    assert abs(got - expected) < 5e-4, (lab1, lab2, got, expected)

# Dichromats see no difference along their confusion line: grey stays grey, and
# the red and green of two sedans fall to one lightness for a deuteranope.
for vision in mc.VISIONS:
    grey = mc.seen_by(vision, "#808080")
    assert max(grey) - min(grey) < 2e-3, (vision, grey)
red, green = (mc.lab(mc.seen_by("deuteranopia", c)) for c in ("#e23b3b", "#2e9e5b"))
assert abs(mc.delta_e_2000(red, green) - 9.0) < 0.1, mc.delta_e_2000(red, green)

# Two bodies of one shape, far apart for normal vision, too close for a deuteranope: refused.
plain = [mc.car("a", "A", "#e23b3b"), mc.car("b", "B", "#2e9e5b")]
refused = mc.lookalike_pairs(plain)
assert ("a", "b") in {(d[2], d[3]) for d in refused}, refused
assert {d[0] for d in refused} >= {"deuteranopia"}, refused
# The same two with a roof rack on one: told apart by shape.
rack = mc.car("b", "B", "#2e9e5b")
rack.add(mc.box((0, 1.6, 0), (1.3, 0.05, 1.6), "#3a3c40"))
assert mc.lookalike_pairs([plain[0], rack]) == []
# A part too small to see from the street does not count as a shape of its own.
badge = mc.car("b", "B", "#2e9e5b")
badge.add(mc.box((0, 0.9, 2.1), (0.1, 0.1, 0.02), "#ffffff"))
assert mc.lookalike_pairs([plain[0], badge]) != []
PY

# The shipped models pass: the generator writes the content without complaint.
python3 "$tools/make_content.py" --out "$work/assets" 2>"$work/err" || { cat "$work/err"; exit 1; }
test ! -s "$work/err"
