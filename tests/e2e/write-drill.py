#!/usr/bin/env python3
"""A hole list (x, y, diameter in mm) written as another writer's drill
file, with a difference planted on the way, for the compare tests.
    write-drill.py LIST STYLE OUT [PLANT ...]
STYLE: inch-tz (2:4 inch, trailing zeros kept, no point), inch-lz (2:5
inch, leading zeros, a format comment), metric-decimal (3 decimals, every
hole in reverse order).
PLANT: remove=N, add=X,Y,D, move=N,DX,DY (mm), resize=N,D, shift=DX,DY,
mirror-x=C (x -> 2C - x), turn=CX,CY (x, y -> 2CX - x, 2CY - y)."""
import sys

list_path, style, out = sys.argv[1:4]
holes = []
for line in open(list_path):
    line = line.split("#")[0].strip()
    if not line or line[0].isalpha():
        continue
    holes.append([float(v) for v in line.split(",")])
for plant in sys.argv[4:]:
    kind, _, value = plant.partition("=")
    v = [float(x) for x in value.split(",")]
    if kind == "remove":
        del holes[int(v[0])]
    elif kind == "add":
        holes.append(v)
    elif kind == "move":
        holes[int(v[0])][0] += v[1]
        holes[int(v[0])][1] += v[2]
    elif kind == "resize":
        holes[int(v[0])][2] = v[1]
    elif kind == "shift":
        holes = [[x + v[0], y + v[1], d] for x, y, d in holes]
    elif kind == "mirror-x":
        holes = [[2 * v[0] - x, y, d] for x, y, d in holes]
    elif kind == "turn":
        holes = [[2 * v[0] - x, 2 * v[1] - y, d] for x, y, d in holes]
sizes = sorted({d for _, _, d in holes})
tool = {d: i + 1 for i, d in enumerate(sizes)}
lines = ["M48"]
if style == "inch-tz":
    lines += ["INCH,TZ"] + [f"T{tool[d]:02d}C{d / 25.4:.4f}" for d in sizes] + ["%"]
    # trailing zeros kept: 2:4 digits, the leading ones left out
    coordinate = lambda mm: (("-" if mm < 0 else "") + f"{abs(round(mm / 25.4 * 1e4)):06d}".lstrip("0") or "0")
elif style == "inch-lz":
    lines += [";FILE_FORMAT=2:5", "INCH,LZ"] + [f"T{tool[d]}C{d / 25.4:.5f}" for d in sizes] + ["%"]
    coordinate = lambda mm: (("-" if mm < 0 else "") + f"{abs(round(mm / 25.4 * 1e5)):07d}".rstrip("0") or "0")
else:
    lines += ["METRIC"] + [f"T{tool[d]}C{d:.3f}" for d in sizes] + ["%"]
    coordinate = lambda mm: f"{mm:.3f}"
    holes.reverse()
for d in sizes:
    lines.append(f"T{tool[d]}" if style != "inch-tz" else f"T{tool[d]:02d}")
    lines += [f"X{coordinate(x)}Y{coordinate(y)}" for x, y, dd in holes if dd == d]
lines.append("M30")
open(out, "w").write("\n".join(lines) + "\n")
