#!/usr/bin/env python3
"""Writes examples/board.csv: a 100 x 80 mm board as a CAD program would list
its holes, component by component (millimetres)."""

holes = []


def add(x, y, d, what=None):
    holes.append((x, y, d))


# Mounting holes in the corners.
for x, y in ((4, 4), (96, 4), (96, 76), (4, 76)):
    add(x, y, 3.2)
# A 40-pin DIP: two rows of 20 at 2.54 mm, 15.24 mm apart; pin 1 bottom left,
# counted round the package.
for i in range(20):
    add(10 + 2.54 * i, 20, 0.8)
for i in range(20):
    add(10 + 2.54 * (19 - i), 35.24, 0.8)
# A 1 x 10 pin header along X and a 2 x 8 header along Y.
for i in range(10):
    add(12 + 2.54 * i, 62, 1.0)
for column in range(2):
    for i in range(8):
        add(84 + 2.54 * column, 16 + 2.54 * i, 1.0)
# A regulator in a TO-220: three pins at 2.54 mm.
for i in range(3):
    add(60 + 2.54 * i, 66, 1.2)
# Test points with a size the library does not have.
for x, y in ((8, 40), (8, 45), (8, 50), (30, 50), (70, 45), (92, 60)):
    add(x, y, 0.33)
# A stitching field of vias: 12 columns by 20 rows at 1.27 mm.
for column in range(12):
    for row in range(20):
        add(62 + 1.27 * column, 6 + 1.27 * row, 0.3)
# Signal vias, scattered.
for i in range(30):
    add(10 + (i * 37) % 80 + 0.5, 40 + (i * 53) % 30 + 0.25, 0.4)

with open("board.csv", "w") as out:
    out.write("# Example board: 40-pin DIP, two pin headers, a TO-220, test points,\n")
    out.write("# mounting holes and a field of vias. Millimetres.\n")
    out.write("x,y,diameter\n")
    for x, y, d in holes:
        out.write(f"{x:.2f},{y:.2f},{d:.2f}\n")
print(len(holes), "holes")
