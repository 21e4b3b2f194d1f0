#!/usr/bin/env python3
"""Writes the head-up weapon icons content/textures/icon_<weapon>.png: one white side-on silhouette per
weapon, drawn from rectangles and polygons with soft edges, tinted by the image widget that shows it.

    tools/levelgen/weapon_icons.py

The output is deterministic (plain zlib, no timestamps)."""
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
W, H = 160, 64
SS = 4  # samples per pixel side, for smooth edges

# Shapes in icon units (160 x 64, y down): ("r", x0, y0, x1, y1) rectangles, ("p", [(x, y), ...]) polygons.
WEAPONS = {
    "knife": [("p", [(20, 34), (112, 26), (140, 32), (112, 38), (20, 38)]), ("r", 4, 30, 24, 42),
              ("r", 22, 26, 28, 46)],
    "pistol": [("r", 40, 20, 118, 32), ("p", [(48, 30), (72, 30), (66, 56), (46, 56)]), ("r", 70, 32, 78, 42)],
    "revolver": [("r", 30, 22, 124, 30), ("r", 58, 18, 88, 36), ("p", [(60, 34), (80, 34), (72, 58), (52, 58)])],
    "shotgun": [("r", 8, 24, 150, 31), ("r", 70, 31, 126, 36), ("p", [(8, 26), (40, 26), (36, 44), (2, 48)]),
                ("r", 44, 31, 56, 40)],
    "mp5": [("r", 34, 20, 120, 32), ("r", 120, 24, 146, 28), ("p", [(34, 22), (12, 24), (12, 36), (34, 32)]),
            ("p", [(64, 32), (76, 32), (72, 56), (62, 56)]), ("p", [(88, 32), (98, 32), (100, 50), (92, 50)])],
    "ak47": [("r", 30, 22, 118, 31), ("r", 118, 24, 154, 27), ("p", [(30, 22), (4, 28), (4, 40), (30, 31)]),
             ("p", [(78, 31), (90, 31), (100, 56), (90, 58)]), ("p", [(54, 31), (64, 31), (60, 48), (52, 48)])],
    "m4": [("r", 34, 20, 116, 31), ("r", 116, 23, 152, 27), ("r", 54, 14, 92, 20),
           ("p", [(34, 22), (8, 24), (8, 38), (34, 31)]), ("r", 74, 31, 84, 52), ("p", [(52, 31), (62, 31), (58, 46), (50, 46)])],
    "sniper": [("r", 26, 26, 124, 32), ("r", 124, 28, 158, 30), ("r", 58, 14, 104, 21), ("r", 64, 21, 70, 26),
               ("r", 92, 21, 98, 26), ("p", [(26, 26), (2, 30), (2, 42), (26, 34)]),
               ("p", [(50, 32), (60, 32), (56, 48), (48, 48)])],
    "grenade": [("p", [(62, 16), (98, 16), (108, 30), (108, 50), (98, 60), (62, 60), (52, 50), (52, 30)]),
                ("r", 70, 8, 90, 16), ("r", 90, 6, 108, 11)],
}
# The weapon list's slots, 0 to 7, and the grenade weapon.
SLOTS = ["knife", "pistol", "revolver", "shotgun", "mp5", "ak47", "m4", "sniper"]


def inside(shape, x, y):
    if shape[0] == "r":
        _, x0, y0, x1, y1 = shape
        return x0 <= x < x1 and y0 <= y < y1
    pts, hit = shape[1], False
    for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            hit = not hit
    return hit


def render(shapes):
    rows = []
    for py in range(H):
        row = bytearray([0])
        for px in range(W):
            n = sum(any(inside(s, px + (i + 0.5) / SS, py + (j + 0.5) / SS) for s in shapes)
                    for i in range(SS) for j in range(SS))
            row += bytes([255, 255, 255, round(255 * n / (SS * SS))])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    out = ROOT / "content" / "textures"
    out.mkdir(parents=True, exist_ok=True)
    for name, shapes in WEAPONS.items():
        (out / f"icon_{name}.png").write_bytes(png(render(shapes)))
    print(f"wrote {len(WEAPONS)} icons to {out.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
