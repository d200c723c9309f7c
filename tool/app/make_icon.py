#!/usr/bin/env python3
"""Draws the program icon (two curves and their dashed center line on money
green) and writes it as a Windows .ico with 16, 32 and 48 pixel images.

Usage: make_icon.py OUT.ico   (the committed centerline.ico comes from it)
"""
import math
import struct
import sys

GREEN = (192, 220, 192)
BORDER = (64, 112, 64)
CURVE = (32, 64, 160)
CENTER = (208, 32, 32)
SUB = 4  # samples per pixel edge, for smooth edges


def curve_y(t, base, amp):
    return base + amp * math.sin(t * math.pi * 1.6 - 0.3)


def polyline(base, amp):
    return [(0.12 + 0.76 * i / 40, curve_y(i / 40, base, amp)) for i in range(41)]


CURVE1 = polyline(0.30, 0.07)
CURVE2 = polyline(0.70, 0.10)
MIDDLE = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) for a, b in zip(CURVE1, CURVE2)]


def dist_to_polyline(x, y, pts):
    best = 1e9
    along = 0.0
    best_along = 0.0
    for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
        dx, dy = x2 - x1, y2 - y1
        seg = math.hypot(dx, dy)
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (seg * seg)))
        d = math.hypot(x - (x1 + t * dx), y - (y1 + t * dy))
        if d < best:
            best, best_along = d, along + t * seg
        along += seg
    return best, best_along


def sample(x, y, n):
    """Colour and alpha at (x, y) in unit coordinates."""
    r = 0.16  # corner radius of the rounded square
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    edge = math.hypot(x - cx, y - cy)
    if edge > r:
        return None
    px = 1.0 / n
    if edge > r - max(px, 0.04):
        return BORDER
    width = max(1.2 * px, 0.055)
    for pts in (CURVE1, CURVE2):
        if dist_to_polyline(x, y, pts)[0] < width / 2:
            return CURVE
    d, along = dist_to_polyline(x, y, MIDDLE)
    if d < width / 2 and (along / 0.16) % 1.0 < 0.62:
        return CENTER
    return GREEN


def render(n):
    rows = []
    for j in range(n):
        row = []
        for i in range(n):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sj in range(SUB):
                for si in range(SUB):
                    c = sample((i + (si + 0.5) / SUB) / n, (j + (sj + 0.5) / SUB) / n, n)
                    if c:
                        hits += 1
                        for k in range(3):
                            acc[k] += c[k]
            if hits:
                row.append(tuple(round(a / hits) for a in acc) + (round(255 * hits / SUB**2),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib(n):
    rows = render(n)
    head = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((n + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for i, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bits
    return head + pixels + bytes(mask)


def main():
    sizes = (16, 32, 48)
    images = [dib(n) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    out += b"".join(images)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
