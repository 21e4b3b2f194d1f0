#!/usr/bin/env python3
"""Photographs the game's own weapon models for the store cards: each weapon of the player's rig (from the
shooting range scene) is set side-on before a plain backdrop in a one-object scene, the game renders it in a
window (under xvfb-run when there is no display), and the backdrop colour is keyed out so the picture sits on
any card. Writes content/textures/weapons/<item id>.png; run once after the weapon models change, then
tools/menugen/menugen.py (which uses a picture only when its file exists):
    python3 tools/menugen/weapon_photos.py [path/to/paradrop]"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

from icons import write_png

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "content/textures/weapons"
KEY = (255, 0, 255)  # the backdrop, keyed out afterwards
WIDTH, HEIGHT = 640, 400

# Store item id -> the weapon object under the range rig's "FPS Weapons", and how far the camera stands.
WEAPONS = {"mp5": ("MP5", 2.2), "ak47": ("AK-47", 2.6), "m4rifle": ("M4 Rifle", 2.6),
           "shotgun": ("Shotgun", 2.6), "sniperrifle": ("Sniper Rifle", 3.2), "grenades": ("Grenade", 0.9)}


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        hit = find(child, name)
        if hit:
            return hit
    return None


def model_of(weapon):
    """The weapon's visible parts only (its meshes), without the weapon component or effects."""
    def keep(o):
        comps = [c for c in o.get("components", []) if c["type"] == "MeshRenderer"]
        # The hands that hold a first-person model stay out of its photo.
        kids = [keep(c) for c in o.get("children", []) if c.get("active", True) and c["name"] != "Hands"]
        out = {"name": o["name"]}
        for k in ("position", "rotation", "scale"):
            if k in o:
                out[k] = o[k]
        if comps:
            out["components"] = comps
        if kids:
            out["children"] = kids
        return out
    model = keep(weapon)
    model.pop("position", None)
    model["rotation"] = [0, 90, 0]  # barrel to the right of the picture
    return model


def photo_scene(model, distance):
    key = "#%02x%02x%02x" % KEY
    return {"name": "WeaponPhoto", "objects": [
        {"name": "Sun", "rotation": [35, -30, 0],
         "components": [{"type": "Light", "fields": {"intensity": 1.2, "ambientColor": "#8090a0"}}]},
        {"name": "Backdrop", "components": [{"type": "RenderSettings", "fields": {
            "skyZenith": key, "skyHorizon": key, "skyGround": key, "fogStart": 500, "fogEnd": 1000}}]},
        {"name": "Camera", "position": [0, 0, -distance],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 30, "priority": 5}}]},
        model]}


def read_png(path):
    data = Path(path).read_bytes()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[colour]
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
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
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return rows


def keyed(rows):
    """RGBA rows with the backdrop made clear; edge pixels mixed with it are unmixed and made partly clear."""
    out = []
    for row in rows:
        line = bytearray()
        for r, g, b in row:
            # How much of the key colour a pixel holds: magenta is high red and blue over low green.
            k = max(0.0, min(1.0, (min(r, b) - g) / 255.0 * 1.6))
            a = 1.0 - k
            if a <= 0.02:
                line += bytes((0, 0, 0, 0))
                continue
            unmix = [max(0, min(255, round((v - KEY[i] * k) / a))) for i, v in enumerate((r, g, b))]
            line += bytes(unmix + [round(a * 255)])
        out.append(bytes(line))
    return out


def cropped(rows, aspect=2.0, margin=0.08):
    """The part of the picture around the weapon, padded, in the card picture's shape (width = 2 x height)."""
    height, width = len(rows), len(rows[0]) // 4
    xs = [x for y in range(height) for x in range(width) if rows[y][x * 4 + 3]]
    ys = [y for y in range(height) for x in range(width) if rows[y][x * 4 + 3]]
    if not xs:
        return rows
    x0, x1, y0, y1 = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    w, h = (x1 - x0) * (1 + 2 * margin), (y1 - y0) * (1 + 2 * margin)
    w, h = max(w, h * aspect), max(h, w / aspect)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    left, top, w, h = round(cx - w / 2), round(cy - h / 2), round(w), round(h)
    out = []
    for y in range(top, top + h):
        line = bytearray()
        for x in range(left, left + w):
            line += rows[y][x * 4:x * 4 + 4] if 0 <= y < height and 0 <= x < width else bytes(4)
        out.append(bytes(line))
    return out



def main():
    exe = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build/release/src/app/paradrop"
    range_scene = json.loads((ROOT / "content/scenes/range.json").read_text())
    rig = next(o for o in range_scene["objects"] if o["name"] == "FPS Player")
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        content = Path(tmp) / "content"
        content.mkdir()
        for entry in (ROOT / "content").iterdir():
            if entry.name not in ("scenes.json", "scenes"):
                os.symlink(entry, content / entry.name)
        (content / "scenes").mkdir()
        for item, (name, distance) in WEAPONS.items():
            (content / "scenes/photo.json").write_text(json.dumps(photo_scene(model_of(find(rig, name)), distance)))
            (content / "scenes.json").write_text(json.dumps({"scenes": [{"name": "Photo", "file": "scenes/photo.json"}]}))
            shot = Path(tmp) / f"{item}.png"
            cmd = [str(exe), "--frames", "5", "--screenshot", str(shot), "--profile", str(Path(tmp) / "profile"),
                   "--fresh-profile", "--set", f"graphics.width={WIDTH}", "--set", f"graphics.height={HEIGHT}",
                   "--log-level", "error"]
            if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
                cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {WIDTH}x{HEIGHT}x24"] + cmd
            subprocess.run(cmd, check=True, env={**os.environ, "PARADROP_CONTENT": str(content)},
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            rows = cropped(keyed(read_png(shot)))
            write_png(OUT / f"{item}.png", len(rows[0]) // 4, rows)
            print(f"wrote {(OUT / f'{item}.png').relative_to(ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
