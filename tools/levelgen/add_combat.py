#!/usr/bin/env python3
"""Adds the fighting to the level scene written by levelgen.py (run it after levelgen.py):

- the combat templates of content/templates/combat.json replace the scene's stand-in ones, so every placed
  "Terrorist" copy becomes a real one (animator, head and body zones on layer 13, detection volume, voice);
- the placed terrorists' patrol points are spread out far enough for walkers to walk between them;
- every layout gets a "Combat" child with weapon pickups near its start and explosive barrels;
- one layout (--horse, default 2) gets the horse with its ride volume and the "PlayerPosition" marker, and
  the scene gets the riding rig: holders, ride button, horse stick, dismount and jump buttons, look hint;
- the scene gets the weapon-ownership manager and, when it has none, an off-screen indicator manager;
- the player gets the ride-volume watcher.

    tools/levelgen/add_combat.py content/scenes/level.json [--horse 2]

Running it again replaces everything it added before.
"""
import argparse
import json
import math
import pathlib
import random

ROOT = pathlib.Path(__file__).resolve().parents[2]
PICKUPS = ["PickupShotgun", "PickupMP5", "PickupAK47", "PickupM4", "PickupSniper"]
ADDED_ROOTS = {"HorseRiding", "HorseHolders", "Guns", "Indicators"}
ADDED_UI = {"RideBtn", "HorseControls", "HorseJump", "LookHint"}
ADDED_IN_LAYOUT = {"Combat", "Horse", "PlayerPosition"}  # the marker stood apart in older scenes


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def rect(anchor, pos, size):
    return comp("UiRect", anchorMin=anchor, anchorMax=anchor, pivot=[0.5, 0.5], anchoredPosition=pos, size=size)


def button(name, anchor, pos, label, op, icon, active=True):
    """A pill like the level panels' buttons: its icon in the left end, the caption moved over beside it."""
    size = [190, 70]
    return {"name": name, "active": active,
            "components": [rect(anchor, pos, size),
                           comp("ControlGraphic", shape="rounded", color="#101820d8", rimColor="#ffcc66", rimWidth=2,
                                cornerRadius=35, icon=icon, iconSize=0.5, iconColor="#ffcc66"),
                           comp("Button", interactable=True,
                                onClick=[{"target": "/HorseRiding", "op": op, "component": "HorseController"}])],
            "children": [{"name": "Label", "components": [rect([0.5, 0.5], [size[1] * 0.3, 0], size),
                                                           comp("Text", text=label, fontSize=22,
                                                                alignment="MiddleCenter", color="#ffffff")]}]}


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    return None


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
    node, level = None, objects
    for n in [p for p in path.split("/") if p]:
        node = find(level, n)
        if node is None:
            return None
        level = node.get("children", [])
    return node


def around(rng, centre, rmin, rmax):
    a = rng.uniform(0, 2 * math.pi)
    r = rng.uniform(rmin, rmax)
    return [round(centre[0] + r * math.cos(a), 2), 0.05, round(centre[2] + r * math.sin(a), 2)]


def spread_patrols(layout):
    """Walkers stop 7 m short of a waypoint, so patrol points closer than that to each other would keep them
    standing: each placed terrorist's waypoints are pushed out to 12-16 m from its post."""
    for t in layout.get("children", []):
        if t.get("copy") != "Terrorist":
            continue
        for w in next((c for c in t.get("children", []) if c.get("name") == "Waypoints"), {}).get("children", []):
            x, y, z = w.get("position", [0, 0, 0])
            r = math.hypot(x, z)
            if 0 < r < 12:
                k = (12 + 4 * ((abs(x) * 7 + abs(z) * 3) % 1)) / r
                w["position"] = [round(x * k, 2), y, round(z * k, 2)]


def combat_for(index, start, rng):
    children = []
    for i in range(2 + index % 3):
        children.append({"copy": PICKUPS[(index + i) % len(PICKUPS)], "name": f"Pickup{i}",
                         "position": around(rng, start, 5, 12)})
    for i in range(3):
        p = around(rng, start, 14, 30)
        p[1] = 0
        children.append({"copy": "ExplosiveBarrel", "name": f"Barrel{i}", "position": p})
    return {"name": "Combat", "children": children}


def horse_rig(scene_objects, canvas, player_name, camera_name):
    scene_objects.append({"name": "HorseHolders", "children": [{"name": "CamHolder"}, {"name": "PlayerHolder"},
                                                                {"name": "WeaponsHolder"}]})
    # The riding controls look like the on-foot ones: a round stick base with its arrows, a round knob, and a
    # round jump control with its icon.
    knob = {"name": "Stick", "components": [rect([0, 1], [200, -180], [110, 110]),
                                            comp("ControlGraphic", color="#ffffff99", rimColor="#ffffffe0",
                                                 rimWidth=2),
                                            comp("HorseJoystick", MovementRange=100, HorseRider="/Levels/HORSE",
                                                 horizontalAxisName="HorseHorizontal",
                                                 verticalAxisName="HorseVertical")]}
    controls = {"name": "HorseControls", "active": False,
                "children": [{"name": "StickBase", "components": [rect([0, 1], [200, -180], [240, 240]),
                                                                  comp("ControlGraphic", icon="stick", iconSize=0.92,
                                                                       color="#ffffff1c", rimColor="#ffffff80",
                                                                       rimWidth=3, iconColor="#ffffffa0")]},
                             knob, button("Dismount", [1, 1], [-140, -300], "GET OFF", "HorseControlsDisable", "dismount")]}
    riding = [
        # Above the right thumb's cluster, clear of its buttons, near where the horse stands in view.
        button("RideBtn", [1, 0.5], [-300, -150], "RIDE", "HorseControlsEnable", "ride", active=False),
        controls,
        {"name": "HorseJump", "active": False,
         "components": [rect([1, 1], [-120, -180], [110, 110]),
                        comp("ControlGraphic", icon="jump", color="#141b24a8", rimColor="#ffffffb0", rimWidth=3,
                             iconColor="#ffffffee"),
                        comp("ControlButton", onPress=[{"target": "/HorseRiding", "op": "HorseJump",
                                                        "component": "HorseController"}])]},
        # Top middle, under the bar: clear of both thumbs' controls at every screen shape. The horse shows
        # and hides the (clear) image and its children; the hint itself is the same round bubble as the
        # first level's look prompt.
        {"name": "LookHint", "components": [rect([0.5, 0.5], [0, -230], [400, 64]),
                                            {"type": "Image", "enabled": False,
                                             "fields": {"color": "#00000000", "raycastTarget": False}}],
         "children": [{"name": "Bubble", "active": False,
                       "components": [rect([0.5, 0.5], [0, 0], [400, 64]),
                                      comp("ControlGraphic", shape="rounded", color="#101820d8", rimColor="#ffcc66",
                                           rimWidth=2, cornerRadius=26, raycastTarget=False)],
                       "children": [{"name": "Caption",
                                     "components": [rect([0.5, 0.5], [0, 0], [400, 64]),
                                                    comp("Text", text="Swipe to look around", fontSize=26,
                                                         alignment="MiddleCenter", color="#ffcc66")]}]}]},
    ]
    # Each in a group the cover fades out and switches off while a level panel is up; they sit with the
    # other controls under the HUD (whose pause button stays in reach), the prompts and the panels.
    for o in riding:
        o.setdefault("components", []).append(comp("PanelGroup"))
    kids = canvas.setdefault("children", [])
    at = next((i for i, c in enumerate(kids) if c.get("name") == "HUD"), len(kids))
    kids[at:at] = riding
    cover = next((c for c in canvas.get("components", []) if c["type"] == "HudCover"), None)
    if cover:
        hide = cover["fields"].setdefault("hide", [])
        hide += [f"/Canvas/{o['name']}" for o in riding if f"/Canvas/{o['name']}" not in hide]
    scene_objects.append({"name": "HorseRiding", "components": [comp(
        "HorseController", fpsCanvas="/Canvas/Controls", HorseCamera="/Levels/HORSE/HorseCamera",
        HorseControlls="/Canvas/HorseControls", rideButton="/Canvas/RideBtn", jumpButton="/Canvas/HorseJump",
        fpsMainCam="/HorseHolders/CamHolder", fpsPlayer="/HorseHolders/PlayerHolder",
        fpsWeapons="/HorseHolders/WeaponsHolder", horseRider="/Levels/HORSE/Rider", HorseModel="/Levels/HORSE",
        mouseLookImg="/Canvas/LookHint", onFootHud=["/Canvas/HUD/Weapon"], playerName=player_name,
        cameraName=camera_name)]})


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("scene")
    ap.add_argument("--horse", type=int, default=2, help="layout that gets the horse")
    ap.add_argument("--seed", type=int, default=8)
    args = ap.parse_args()
    path = pathlib.Path(args.scene)
    scene = json.loads(path.read_text())
    templates = json.loads((ROOT / "content" / "templates" / "combat.json").read_text())
    scene.setdefault("templates", {}).update(templates["templates"])
    # A barrel goes off with the scene's blast effect (the player's, from the shooting range) where it has one.
    if "Blast" in scene["templates"]:
        barrel = scene["templates"]["ExplosiveBarrel"]
        for c in barrel["components"]:
            if c["type"] == "ExplosiveObject":
                c.setdefault("fields", {})["explosionEffect"] = "/Templates/Blast"
    objects = [o for o in scene["objects"] if o.get("name") not in ADDED_ROOTS]
    scene["objects"] = objects
    canvas = find(objects, "Canvas")
    canvas["children"] = [c for c in canvas.get("children", []) if c.get("name") not in ADDED_UI]
    player = next(o for o in objects if any(c["type"] == "FPSPlayer" for c in o.get("components", [])))
    player["components"] = [c for c in player["components"] if c["type"] != "PlayerCollisionDetection"]
    player["components"].append(comp("PlayerCollisionDetection"))
    camera = next(c for c in player.get("children", []) if any(k["type"] == "FPSLook" for k in c.get("components", [])))

    levels = (find_controller(objects) or {}).get("fields", {}).get("AllLevels", [])
    if not levels:
        raise SystemExit(f"{path}: no gameplay controller with AllLevels found")
    rng = random.Random(args.seed)
    horse_path = None
    for i, level in enumerate(levels):
        layout = resolve(objects, level.get("LevelObj", ""))
        if layout is None:
            print(f"layout {i}: {level.get('LevelObj')!r} not found, skipped")
            continue
        start = resolve(objects, level.get("PlayerStartPose", "")) or {}
        start_at = start.get("position", [0, 0, 0])
        spread_patrols(layout)
        kids = [c for c in layout.get("children", []) if c.get("name") not in ADDED_IN_LAYOUT]
        kids.append(combat_for(i, start_at, rng))
        if i == args.horse:
            # The drop marker rides with the horse, off its right shoulder and ahead of its head, so the rider
            # gets off clear of it, the horse behind him rather than filling his view.
            kids.append({"copy": "Horse", "name": "Horse", "position": [start_at[0] + 4, 0, start_at[2] + 6],
                         "children": [{"name": "PlayerPosition", "position": [1.2, 0.05, 2.0]}]})
            horse_path = level["LevelObj"] + "/Horse"
        layout["children"] = kids
    if horse_path:
        horse_rig(objects, canvas, player["name"], camera["name"])
    # The weapon display's icons come from levelgen.py's display, one per weapon slot.
    icons = [f"icon_{n}" for n in ("knife", "pistol", "revolver", "shotgun", "mp5", "ak47", "m4", "sniper")]
    shown = "/Canvas/HUD/Weapon"
    objects.append({"name": "Guns", "components": [comp(
        "GunDataManager", GrenadeBtnObj="/Canvas/Controls/Grenade", GunImage=shown + "/Icon", GunIcons=icons,
        GunBullets=shown + "/Ammo", grenadesTxt="/Canvas/Controls/Grenade/Count/Text")]})
    has_indicators = any(c["type"] == "OffScreenIndicator" for o in objects for c in o.get("components", []))
    if not has_indicators:
        # Edge arrows slide out from under the thumb controls and the pause button, so none hides behind one.
        controls = [f"/Canvas/Controls/{n}" for n in ("Joystick", "Fire", "Zoom", "Jump", "Crouch", "Reload", "Weapon",
                                                       "Grenade")]
        riding = ["/Canvas/HorseControls/StickBase", "/Canvas/HorseControls/Dismount", "/Canvas/HorseJump"]
        keep_clear = controls + ["/Canvas/HUD/PauseBtn"] + (riding if horse_path else [])
        objects.append({"name": "Indicators", "components": [comp("OffScreenIndicator", keepClear=keep_clear)]})
    text = json.dumps(scene, indent=1)
    if horse_path:
        text = text.replace("/Levels/HORSE", horse_path)
    path.write_text(text + "\n")
    print(f"{path}: combat added to {len(levels)} layouts" + (f", horse at {horse_path}" if horse_path else ""))


if __name__ == "__main__":
    main()
