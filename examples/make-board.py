#!/usr/bin/env python3
"""Writes examples/board.csv: a 100 x 80 mm board as a CAD program would list
its holes, component by component (millimetres); and the same board as the
two drill files a CAD program's exporter writes, board-PTH.drl (plated,
with the two slots of a USB connector's shell) and board-NPTH.drl (the
mounting holes), in the decimal metric style of current exporters."""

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

# The USB connector's shell: two plated slots of 0.65 mm, 1.5 mm long.
slots = [((44.0, 74.0), (44.0, 75.5), 0.65), ((52.0, 74.0), (52.0, 75.5), 0.65)]


def drill_file(name, function, plated):
    tools = sorted({d for _, _, d in plated} | ({d for _, _, d in slots} if function == "PTH" else set()))
    with open(name, "w") as out:
        out.write("M48\n; DRILL file written in the style of a current CAD exporter\n")
        out.write("; FORMAT={-:-/ absolute / metric / decimal}\n")
        out.write(f"; #@! TF.FileFunction,{'Plated' if function == 'PTH' else 'NonPlated'},1,2,{function}\n")
        out.write("FMAT,2\nMETRIC\n")
        for t, d in enumerate(tools, 1):
            out.write(f"T{t}C{d:.3f}\n")
        out.write("%\nG90\nG05\n")
        for t, d in enumerate(tools, 1):
            out.write(f"T{t}\n")
            for x, y, hole in plated:
                if hole == d:
                    out.write(f"X{x:.3f}Y{y:.3f}\n")
            for (x0, y0), (x1, y1), width in slots if function == "PTH" else ():
                if width == d:
                    out.write(f"G00X{x0:.3f}Y{y0:.3f}\nM15\nG01X{x1:.3f}Y{y1:.3f}\nM16\nG05\n")
        out.write("M30\n")


drill_file("board-PTH.drl", "PTH", [h for h in holes if h[2] != 3.2])
drill_file("board-NPTH.drl", "NPTH", [h for h in holes if h[2] == 3.2])

with open("board.csv", "w") as out:
    out.write("# Example board: 40-pin DIP, two pin headers, a TO-220, test points,\n")
    out.write("# mounting holes and a field of vias. Millimetres.\n")
    out.write("x,y,diameter\n")
    for x, y, d in holes:
        out.write(f"{x:.2f},{y:.2f},{d:.2f}\n")
print(len(holes), "holes")
