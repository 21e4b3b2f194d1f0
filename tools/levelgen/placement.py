"""Where things may stand in a layout: the footprints of its scenery (every box collider, through the
positions and turns of the objects above it), free ground, and lines of sight over and between them."""
import math


class Footprint:
    """A box collider seen from above: centre, half extents along its own axes, turn, top height."""

    def __init__(self, x, z, hw, hd, turn, top, name):
        self.x, self.z, self.hw, self.hd, self.turn, self.top, self.name = x, z, hw, hd, turn, top, name

    def covers(self, x, z, margin=0.0):
        a = math.radians(self.turn)
        dx, dz = x - self.x, z - self.z
        # Into the box's own axes (a turn of +a about y maps local (1, 0) to world (cos a, -sin a)).
        lx = dx * math.cos(a) - dz * math.sin(a)
        lz = dx * math.sin(a) + dz * math.cos(a)
        return abs(lx) < self.hw + margin and abs(lz) < self.hd + margin


def footprints(objects, at=(0.0, 0.0, 0.0), turn=0.0):
    """Footprints of every solid box collider in `objects` (placed copies, which are people and props
    that move or fall, are left out)."""
    out = []
    for o in objects:
        if o.get("copy"):
            continue
        px, py, pz = o.get("position", [0, 0, 0])
        a = math.radians(turn)
        x = at[0] + px * math.cos(a) + pz * math.sin(a)
        z = at[2] - px * math.sin(a) + pz * math.cos(a)
        y = at[1] + py
        own = turn + (o.get("rotation") or [0, 0, 0])[1]
        for c in o.get("components", []):
            f = c.get("fields", {})
            if c["type"] == "Collider" and f.get("shape", "Box") == "Box" and not f.get("isTrigger"):
                w, h, d = f.get("size", [1, 1, 1])
                out.append(Footprint(x, z, w / 2, d / 2, own, y + h / 2, o.get("name", "")))
        out += footprints(o.get("children", []), (x, y, z), own)
    return out


def free(blocks, x, z, margin):
    return not any(b.covers(x, z, margin) for b in blocks)


def clear_line(blocks, a, b, step=0.25):
    """Whether the straight line from `a` to `b` (x, y, z) passes over or beside every footprint."""
    length = math.dist(a, b)
    n = max(1, int(length / step))
    for i in range(1, n):
        t = i / n
        x, y, z = (a[k] + (b[k] - a[k]) * t for k in range(3))
        if any(blk.top > y and blk.covers(x, z) for blk in blocks):
            return False
    return True


def pick(rng, blocks, sample, ok=lambda x, z: True, margin=1.0, tries=400):
    """A spot from `sample()` on free ground that `ok` accepts; the generator fails loudly when the
    layout has no room, rather than put a terrorist inside a wall."""
    for _ in range(tries):
        x, z = sample()
        if free(blocks, x, z, margin) and ok(x, z):
            return round(x, 2), round(z, 2)
    raise SystemExit(f"no free spot found after {tries} tries")
