#!/usr/bin/env python3
"""Adds the fighting to a level scene: copies the combat templates (content/prefabs/combat.json) into the
scene's templates and gives every level layout a "Combat" child with terrorists (idlers, walkers, waypoint
runners and followers, some starting alerted, each with its own waypoints), weapon pickups and explosive
barrels. Layouts are the objects the gameplay controller's AllLevels entries name as LevelObj, in order.
With --horse N, layout N also gets the horse, its ride volume, the holders and "PlayerPosition"; the
horse controls and the ride button go under the scene's first canvas.

    tools/levelgen/add_combat.py content/scenes/level.json [--horse 2]

Running it again replaces what it added before (objects named "Combat" and the horse rig), so the
placements live here and the scene stays generated data.
"""
import argparse
import json
import math
import pathlib
import random

ROOT = pathlib.Path(__file__).resolve().parents[2]
PICKUPS = ["PickupShotgun", "PickupMP5", "PickupAK47", "PickupM4", "PickupSniper"]


def find_controller(objects):
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "GameplayController":
                return c
        found = find_controller(o.get("children", []))
        if found:
            return found
    return None


def resolve(objects, path):
    names = [p for p in path.split("/") if p]
    level = objects
    node = None
    for n in names:
        node = next((o for o in level if o.get("name") == n), None)
        if node is None:
            return None
        level = node.setdefault("children", [])
    return node


def terrorist(rng, index, spot, alerted):
    kinds = [("IDLE", "WAYPOINTS"), ("WALKER", "WAYPOINTS"), ("WALKER", "FOLLOWER"), ("IDLE", "FOLLOWER")]
    start, alert = kinds[index % len(kinds)]
    route = []
    for w in range(3):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(9, 16)
        route.append({"name": f"W{w}", "position": [round(r * math.cos(a), 2), 0, round(r * math.sin(a), 2)]})
    return {"copy": "Terrorist", "name": f"Terrorist{index}", "position": spot,
            "rotation": [0, rng.randrange(0, 360, 15), 0],
            "override": {"TerroristAI": {"_StartBehave": start, "_AlertBehave": alert, "canAlertOther": alerted,
                                         "isRandom": index % 5 == 4, "StayTime": 4 + index % 3}},
            "children": [{"name": "Route", "children": route}]}


def combat_for(level_index, rng):
    count = min(6 + 2 * level_index, 24)
    children = []
    for i in range(count):
        a = 2 * math.pi * i / count + rng.uniform(-0.2, 0.2)
        r = rng.uniform(14, 34)
        children.append(terrorist(rng, i, [round(r * math.cos(a), 2), 0, round(r * math.sin(a), 2)],
                                  alerted=i % 4 == 3))
    for i in range(2 + level_index % 3):
        a = rng.uniform(0, 2 * math.pi)
        children.append({"copy": PICKUPS[(level_index + i) % len(PICKUPS)], "name": f"Pickup{i}",
                         "position": [round(8 * math.cos(a), 2), 0.05, round(8 * math.sin(a), 2)]})
    for i in range(3):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(10, 25)
        children.append({"copy": "ExplosiveBarrel", "name": f"Barrel{i}",
                         "position": [round(r * math.cos(a), 2), 0, round(r * math.sin(a), 2)]})
    return {"name": "Combat", "children": children}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("scene")
    ap.add_argument("--horse", type=int, default=2, help="layout that gets the horse")
    ap.add_argument("--seed", type=int, default=8)
    args = ap.parse_args()
    path = pathlib.Path(args.scene)
    scene = json.loads(path.read_text())
    prefabs = json.loads((ROOT / "content" / "prefabs" / "combat.json").read_text())
    scene.setdefault("templates", {}).update(prefabs["templates"])
    objects = scene["objects"]
    controller = find_controller(objects)
    levels = (controller or {}).get("fields", {}).get("AllLevels", [])
    if not levels:
        raise SystemExit(f"{path}: no gameplay controller with AllLevels found")
    rng = random.Random(args.seed)
    for i, level in enumerate(levels):
        layout = resolve(objects, level.get("LevelObj", ""))
        if layout is None:
            print(f"layout {i}: {level.get('LevelObj')!r} not found, skipped")
            continue
        kids = [c for c in layout.get("children", []) if c.get("name") not in ("Combat", "Horse", "PlayerPosition")]
        kids.append(combat_for(i, rng))
        if i == args.horse:
            kids.append({"copy": "Horse", "name": "Horse", "position": [6, 0, 6]})
            kids.append({"name": "PlayerPosition", "position": [8, 0, 4]})
        layout["children"] = kids
    path.write_text(json.dumps(scene, indent=1) + "\n")
    print(f"{path}: combat added to {len(levels)} layouts")


if __name__ == "__main__":
    main()
