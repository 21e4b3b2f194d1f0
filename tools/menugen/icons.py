#!/usr/bin/env python3
"""Draws the menu's interface pictures from shapes and writes them as PNGs to content/textures/ui/: white
icons on a clear ground (the scene tints them), and rounded panels and pills in the few shapes the menu uses.
Each picture is a union of shapes, minus cut-out shapes, measured as signed distances so every edge is
smooth. Deterministic; run from anywhere:
    python3 tools/menugen/icons.py"""
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "content/textures/ui"


# ---------------------------------------------------------------- signed distances, in picture units 0..1
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, t):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - t / 2


def box(cx, cy, hw, hh, rad=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + rad, abs(y - cy) - hh + rad
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad
    return d


def segment(ax, ay, bx, by, t):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * h, py - vy * h) - t / 2
    return d


def polygon(points):
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            h = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * h, py - vy * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def halfplane(nx, ny, c):
    """Inside where nx*x + ny*y < c."""
    return lambda x, y: nx * x + ny * y - c


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def intersect(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def minus(a, *cuts):
    return lambda x, y: max(a(x, y), *(-c(x, y) for c in cuts))


def rotated(f, cx, cy, degrees):
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    return lambda x, y: f(cx + (x - cx) * ca + (y - cy) * sa, cy - (x - cx) * sa + (y - cy) * ca)


def star(cx, cy, r_out, r_in, points=5):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


# ---------------------------------------------------------------- the icons
def speaker():
    return polygon([(0.16, 0.38), (0.32, 0.38), (0.52, 0.2), (0.52, 0.8), (0.32, 0.62), (0.16, 0.62)])


def waves():
    cx = 0.44
    arcs = [ring(cx, 0.5, r, 0.07) for r in (0.2, 0.34)]
    # Right of the speaker, within a wedge of about 40 degrees either side.
    return intersect(union(*arcs), halfplane(-1, 0, -(cx + 0.1)), halfplane(-0.85, 1, 0.5 - 0.85 * cx),
                     halfplane(-0.85, -1, -0.5 - 0.85 * cx))


def cross(cx, cy, s, t):
    return union(segment(cx - s, cy - s, cx + s, cy + s, t), segment(cx - s, cy + s, cx + s, cy - s, t))


def note():
    return union(circle(0.33, 0.72, 0.11), circle(0.7, 0.64, 0.11), segment(0.43, 0.72, 0.43, 0.22, 0.07),
                 segment(0.8, 0.64, 0.8, 0.14, 0.07), polygon([(0.4, 0.2), (0.83, 0.1), (0.83, 0.24), (0.4, 0.34)]))


def gear():
    teeth = [rotated(box(0.5, 0.14, 0.075, 0.1, 0.02), 0.5, 0.5, a) for a in range(0, 360, 45)]
    return minus(union(circle(0.5, 0.5, 0.29), *teeth), circle(0.5, 0.5, 0.12))


def lock():
    shackle = intersect(ring(0.5, 0.42, 0.17, 0.08), halfplane(0, 1, 0.45))
    legs = union(segment(0.33, 0.42, 0.33, 0.52, 0.08), segment(0.67, 0.42, 0.67, 0.52, 0.08))
    body = minus(box(0.5, 0.66, 0.26, 0.2, 0.05), circle(0.5, 0.62, 0.055), box(0.5, 0.72, 0.025, 0.07))
    return union(shackle, legs, body)


def cart():
    basket = polygon([(0.2, 0.28), (0.86, 0.28), (0.78, 0.58), (0.3, 0.58)])
    return union(minus(basket, box(0.55, 0.43, 0.2, 0.06)), segment(0.06, 0.18, 0.2, 0.18, 0.07),
                 segment(0.2, 0.18, 0.32, 0.66, 0.07), segment(0.32, 0.66, 0.8, 0.66, 0.07),
                 circle(0.36, 0.8, 0.07), circle(0.74, 0.8, 0.07))


def shield(check=True):
    body = polygon([(0.5, 0.08), (0.85, 0.2), (0.8, 0.56), (0.5, 0.92), (0.2, 0.56), (0.15, 0.2)])
    if not check:
        return body
    mark = union(segment(0.33, 0.5, 0.46, 0.63, 0.09), segment(0.46, 0.63, 0.7, 0.36, 0.09))
    return minus(body, mark)


def power():
    arc = minus(ring(0.5, 0.54, 0.3, 0.09), polygon([(0.5, 0.5), (0.3, 0.0), (0.7, 0.0)]))
    return union(arc, segment(0.5, 0.12, 0.5, 0.48, 0.09))


def target():
    return union(ring(0.5, 0.5, 0.3, 0.07), circle(0.5, 0.5, 0.07), segment(0.5, 0.06, 0.5, 0.3, 0.07),
                 segment(0.5, 0.7, 0.5, 0.94, 0.07), segment(0.06, 0.5, 0.3, 0.5, 0.07),
                 segment(0.7, 0.5, 0.94, 0.5, 0.07))


def video():
    body = box(0.42, 0.5, 0.3, 0.22, 0.06)
    lens = polygon([(0.7, 0.42), (0.92, 0.28), (0.92, 0.72), (0.7, 0.58)])
    return union(minus(body, polygon([(0.35, 0.38), (0.35, 0.62), (0.54, 0.5)])), lens)


def grid():
    return union(*(box(cx, cy, 0.15, 0.15, 0.05) for cx in (0.3, 0.7) for cy in (0.3, 0.7)))


def coin():
    return minus(circle(0.5, 0.5, 0.42), ring(0.5, 0.5, 0.32, 0.05), star(0.5, 0.52, 0.2, 0.09))


def back_arrow():
    return union(segment(0.22, 0.5, 0.8, 0.5, 0.1), segment(0.22, 0.5, 0.46, 0.26, 0.1),
                 segment(0.22, 0.5, 0.46, 0.74, 0.1))


def chevron(direction):
    s = 1 if direction == "right" else -1
    return union(segment(0.5 - 0.12 * s, 0.25, 0.5 + 0.13 * s, 0.5, 0.1),
                 segment(0.5 + 0.13 * s, 0.5, 0.5 - 0.12 * s, 0.75, 0.1))


def check():
    return union(segment(0.2, 0.52, 0.42, 0.74, 0.12), segment(0.42, 0.74, 0.82, 0.28, 0.12))


def medal():
    ribbon = union(polygon([(0.3, 0.05), (0.45, 0.05), (0.55, 0.4), (0.4, 0.4)]),
                   polygon([(0.7, 0.05), (0.55, 0.05), (0.45, 0.4), (0.6, 0.4)]))
    return union(ribbon, minus(circle(0.5, 0.64, 0.28), star(0.5, 0.65, 0.19, 0.08)))


def grenade():
    return union(minus(circle(0.5, 0.6, 0.3), box(0.5, 0.6, 0.3, 0.02), box(0.5, 0.6, 0.02, 0.3)),
                 box(0.5, 0.26, 0.1, 0.06, 0.02), ring(0.68, 0.2, 0.07, 0.04))


def keyboard():
    keys = [box(0.2 + 0.15 * i, 0.42, 0.05, 0.05, 0.015) for i in range(5)]
    keys += [box(0.27 + 0.15 * i, 0.56, 0.05, 0.05, 0.015) for i in range(4)]
    return minus(box(0.5, 0.5, 0.42, 0.24, 0.05), *keys, box(0.5, 0.68, 0.22, 0.03, 0.01))


ICONS = {
    "play": lambda: polygon([(0.3, 0.18), (0.3, 0.82), (0.84, 0.5)]),
    "store": cart,
    "settings": gear,
    "missions": target,
    "exit": power,
    "moregames": grid,
    "rate": lambda: star(0.5, 0.53, 0.42, 0.18),
    "privacy": lambda: shield(True),
    "back": back_arrow,
    "close": lambda: cross(0.5, 0.5, 0.26, 0.11),
    "lock": lock,
    "coin": coin,
    "video": video,
    "sound_on": lambda: union(speaker(), waves()),
    "sound_off": lambda: union(speaker(), cross(0.75, 0.5, 0.12, 0.07)),
    "music_on": note,
    "music_off": lambda: union(minus(note(), segment(0.1, 0.1, 0.9, 0.9, 0.16)), segment(0.1, 0.1, 0.9, 0.9, 0.07)),
    "classic": medal,
    "check": check,
    "aim": target,
    "grenade": grenade,
    "keyboard": keyboard,
    "next": lambda: chevron("right"),
    "armour": lambda: minus(shield(False), segment(0.5, 0.2, 0.5, 0.8, 0.08)),
    "home": lambda: union(polygon([(0.5, 0.14), (0.88, 0.5), (0.12, 0.5)]),
                          minus(box(0.5, 0.64, 0.26, 0.2), box(0.5, 0.72, 0.07, 0.12))),
    "skip": lambda: union(*[segment(x0 + dx, y0, x0 + dx + 0.2 * sx, 0.5, 0.1)
                            for dx in (0.0, 0.24) for x0, y0, sx in ((0.26, 0.27, 1), (0.26, 0.73, 1))]),
    "down": lambda: union(segment(0.5, 0.16, 0.5, 0.56, 0.16), polygon([(0.2, 0.5), (0.8, 0.5), (0.5, 0.86)])),
    "prev": lambda: chevron("left"),
}

# Rounded shapes drawn at the size they are shown, so their corners keep their shape: name -> (w, h, radius)
PANELS = {
    "pill": (384, 112, 56),
    "card": (236, 330, 22),
    "window": (640, 420, 30),
    "bar": (512, 64, 32),
    "tab": (220, 64, 22),
    "tile": (128, 128, 26),
    "notice": (560, 150, 28),
    "picture": (400, 140, 18),
    "loadbar": (760, 26, 13),
    "loadframe": (768, 34, 17),
}


def render(shape, width, height, unit):
    """Coverage bytes of a shape; unit is the picture size the shape's 0..1 coordinates span."""
    px = 1.0 / unit
    rows = []
    for j in range(height):
        row = bytearray()
        y = (j + 0.5) * px
        for i in range(width):
            a = min(1.0, max(0.0, 0.5 - shape((i + 0.5) * px, y) / px))
            row += bytes((255, 255, 255, int(a * 255 + 0.5)))
        rows.append(bytes(row))
    return rows


def write_png(path, width, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def level_disc(size):
    """The level button: an orange disc, lighter at the top, with a pale rim."""
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            x, y = (i + 0.5) / size, (j + 0.5) / size
            d = math.hypot(x - 0.5, y - 0.5)
            a = min(1.0, max(0.0, (0.48 - d) * size + 0.5))
            rim = d > 0.41
            t = y
            r, g, b = (255, 236, 200) if rim else (255, int(190 - 70 * t), int(70 - 50 * t))
            row += bytes((r, g, b, int(a * 255 + 0.5)))
        rows.append(bytes(row))
    return rows


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    size = 96
    for name, make in ICONS.items():
        write_png(OUT / f"{name}.png", size, render(make(), size, size, size))
    for name, (w, h, r) in PANELS.items():
        # In pixels: a unit of 1 pixel, so the shape's coordinates are pixels.
        shape = box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r)
        write_png(OUT / f"{name}.png", w, render(shape, w, h, 1))
    write_png(OUT / "level.png", 128, level_disc(128))
    # The focus ring of the wide buttons: the pill's outline, drawn a little larger than the pill.
    w, h, r = 408, 136, 68
    outline = minus(box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), box(w / 2, h / 2, w / 2 - 11, h / 2 - 11, r - 10))
    write_png(OUT / "pill_ring.png", w, render(outline, w, h, 1))
    print(f"wrote {len(ICONS) + len(PANELS) + 2} pictures to {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
