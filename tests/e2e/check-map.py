#!/usr/bin/env python3
"""Renders a drill map in headless Chromium and checks what it shows: every
hole of the SVG large enough to be seen has its tool's colour in the
picture, and the legend has a swatch per tool in that colour, beside the
board and on the page.

    check-map.py MAP.svg PNG_OUT
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, chunks, width, height, depth, colour = 8, [], 0, 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    assert depth == 8 and colour in (2, 6), "expected 8-bit RGB or RGBA"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, lambda x, y: tuple(rows[y][x * channels:x * channels + 3])


def hole_positions(path):
    return [(float(x), float(y)) for x, y in re.findall(r"M(-?[0-9.]+) (-?[0-9.]+)h0", path)]


def colour_of(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def check_disc(pixel, size, where, cx, cy, r, colour):
    """The disc's colour between its mark and its edge, if it is large enough to sample."""
    if r < 4:
        return False
    x, y = int(cx + 0.8 * r), int(cy)
    if not (0 <= x < size[0] and 0 <= y < size[1]):
        raise AssertionError("%s at (%d, %d) lies outside the picture" % (where, x, y))
    got = pixel(x, y)
    if max(abs(a - b) for a, b in zip(got, colour)) > 40:
        raise AssertionError("%s at (%d, %d): colour %s, expected %s" % (where, x, y, got, colour))
    return True


def render(svg_path, png_path, width, height):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        raise AssertionError("chromium is not installed (scripts/setup installs it)")
    with tempfile.TemporaryDirectory() as profile:
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--user-data-dir=" + profile,
                 "--window-size=%d,%d" % (round(width), round(height)), "--screenshot=" + os.path.abspath(png_path),
                 "file://" + os.path.abspath(svg_path)]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        subprocess.run([browser] + flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)


def check(svg_path, png_path):
    svg = open(svg_path).read()
    width = float(re.search(r'<svg[^>]* width="([0-9.]+)"', svg).group(1))
    height = float(re.search(r'<svg[^>]* height="([0-9.]+)"', svg).group(1))
    view = [float(v) for v in re.search(r'viewBox="([^"]+)"', svg).group(1).split()]
    scale = width / view[2]
    render(svg_path, png_path, width, height)
    png_width, png_height, pixel = read_png(png_path)
    size = (png_width, png_height)

    # Holes: each tool's shared path of zero-length segments, drawn in the
    # board's units through the group's matrix.
    a, _, _, d, e, f = (float(v) for v in re.search(r'<g class="holes" transform="matrix\(([^)]*)\)"', svg)
                        .group(1).split())
    paths = {m.group(1): hole_positions(m.group(2)) for m in re.finditer(r'<path id="(holes\d+)" d="([^"]*)"', svg)}
    seen, checked, tools = 0, 0, []
    for use in re.finditer(r'<use xlink:href="#(holes\d+)" class="tool" data-tool="(T-?\d+)" stroke="(#[0-9a-f]{6})" '
                           r'stroke-width="([0-9.]+)"', svg):
        tools.append(use.group(2))
        r = float(use.group(4)) * abs(a) / 2 * scale
        for x, y in paths[use.group(1)]:
            seen += 1
            checked += check_disc(pixel, size, "hole of " + use.group(2), (a * x + e) * scale, (d * y + f) * scale, r,
                                  colour_of(use.group(3)))
    if checked == 0:
        raise AssertionError("no hole was large enough to check")

    # The legend: a swatch per tool, right of the board and on the page.
    board = [float(v) for v in re.search(r'<rect class="board" x="([0-9.]+)" y="([0-9.]+)" width="([0-9.]+)" '
                                         r'height="([0-9.]+)"', svg).groups()]
    swatches = list(re.finditer(r'<path d="M([0-9.]+) ([0-9.]+)h0" class="swatch" data-tool="(T-?\d+)" '
                                r'stroke="(#[0-9a-f]{6})" stroke-width="([0-9.]+)"', svg))
    if [s.group(3) for s in swatches] != tools:
        raise AssertionError("the legend lists %s, the board %s" % ([s.group(3) for s in swatches], tools))
    for s in swatches:
        x, y, r = float(s.group(1)), float(s.group(2)), float(s.group(5)) / 2
        if x - r <= board[0] + board[2] or x + r > view[2] or y + r > view[3]:
            raise AssertionError("the swatch of %s at (%.2f, %.2f) is not beside the board on the page" % (
                s.group(3), x, y))
        check_disc(pixel, size, "swatch of " + s.group(3), x * scale, y * scale, r * scale, colour_of(s.group(4)))
    pieces = len(re.findall(r'<path class="drill-path"', svg))
    print("%d holes in the map, %d checked in the picture, %d tools in the legend, %d drill-path pieces" % (
        seen, checked, len(swatches), pieces))


def main():
    try:
        check(sys.argv[1], sys.argv[2])
    except AssertionError as failure:
        print(failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
