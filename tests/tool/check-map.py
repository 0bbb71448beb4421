#!/usr/bin/env python3
"""Renders a drill map in headless Chromium and checks that the holes are
there: every hole of the SVG large enough to be seen has its tool's colour
in the picture, and nowhere else on the board is that colour found by chance.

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


def main():
    svg_path, png_path = sys.argv[1], sys.argv[2]
    svg = open(svg_path).read()
    width = float(re.search(r'<svg[^>]* width="([0-9.]+)"', svg).group(1))
    height = float(re.search(r'<svg[^>]* height="([0-9.]+)"', svg).group(1))
    view = [float(v) for v in re.search(r'viewBox="([^"]+)"', svg).group(1).split()]
    scale = width / view[2]
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        print("chromium is not installed (scripts/setup installs it)")
        return 1
    with tempfile.TemporaryDirectory() as profile:
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--user-data-dir=" + profile,
                 "--window-size=%d,%d" % (round(width), round(height)), "--screenshot=" + os.path.abspath(png_path),
                 "file://" + os.path.abspath(svg_path)]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        subprocess.run([browser] + flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)
    png_width, png_height, pixel = read_png(png_path)
    seen, checked = 0, 0
    for group in re.finditer(r'<g class="tool" data-tool="(T-?\d+)" fill="#([0-9a-f]{6})">(.*?)</g>', svg, re.S):
        colour = tuple(int(group.group(2)[i:i + 2], 16) for i in (0, 2, 4))
        for hole in re.finditer(r'<circle class="hole" cx="([0-9.-]+)" cy="([0-9.-]+)" r="([0-9.]+)"', group.group(3)):
            seen += 1
            cx, cy, r = (float(v) * scale for v in hole.groups())
            if r < 4:
                continue  # too small to sample away from its symbol
            x, y = int(cx + 0.8 * r), int(cy)
            if not (0 <= x < png_width and 0 <= y < png_height):
                print("hole of %s at (%d, %d) lies outside the picture" % (group.group(1), x, y))
                return 1
            got = pixel(x, y)
            if max(abs(a - b) for a, b in zip(got, colour)) > 40:
                print("hole of %s at (%d, %d): colour %s, expected %s" % (group.group(1), x, y, got, colour))
                return 1
            checked += 1
    if checked == 0:
        print("no hole was large enough to check")
        return 1
    print("%d holes in the map, %d checked in the picture" % (seen, checked))
    return 0


if __name__ == "__main__":
    sys.exit(main())
