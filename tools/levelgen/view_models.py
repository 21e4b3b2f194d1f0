#!/usr/bin/env python3
"""Writes the first-person weapon models into the shooting range's player (content/scenes/range.json), which
levelgen.py copies into the level scene: each weapon built from boxes and cylinders (barrel, receiver,
magazine, stock, sights, the hands that hold it), its pose in hand, the height of its sight line (aiming
brings that line to the middle of the view) and its muzzle flash at the barrel's end.

    tools/levelgen/view_models.py && tools/levelgen/levelgen.py && tools/levelgen/add_combat.py content/scenes/level.json

Model space: +z along the barrel, +y up, +x right, the origin in the receiver. Running it again replaces the
models it wrote before and keeps every weapon's other fields.
"""
import json
import pathlib

from levelgen import comp, give_flashes, obj

ROOT = pathlib.Path(__file__).resolve().parents[2]
RANGE = ROOT / "content/scenes/range.json"
WEAPONS = "/FPS Player/FPS Camera/FPS Weapons"

# Where a gun rests in hand: low and a little right of the middle, pointing in towards it, in the gap the
# on-screen controls leave between the thumbs at every screen shape (its grip right of the middle at 4:3 too).
HELD_AT = [0.12, -0.33, 0.74]
HELD_TURN = [-4, -6, 0]

GUNMETAL, DARK, METAL, POLYMER = "#464a50", "#2c2e32", "#767b82", "#4f5358"
WOOD, WOOD_DARK, OLIVE, BAKELITE = "#7a5230", "#5c3b22", "#4a5236", "#6e3a1e"
SKIN, SLEEVE, GLOVE = "#c08a66", "#55613f", "#2e2f2a"


def part(name, shape, at, size, color, turn=None):
    o = obj(name, [comp("MeshRenderer", shape=shape, size=[round(v, 3) for v in size], color=color)],
            position=[round(v, 3) for v in at])
    if turn:
        o["rotation"] = list(turn)
    return o


def box(name, at, size, color, turn=None):
    return part(name, "box", at, size, color, turn)


def tube(name, at, diameter, length, color):
    """A cylinder along the barrel."""
    return part(name, "cylinder", at, [diameter, length, diameter], color, [90, 0, 0])


def barrel(at, diameter, length, color=METAL):
    """The barrel, named so the muzzle flash finds its end."""
    return tube("Barrel", [at[0], at[1], at[2] + length / 2], diameter, length, color)


def rear_sight(sight, z, height=0.03, color=DARK):
    """Two ears with the sight line running through the gap between them, their tops just above it."""
    y = sight + 0.004 - height / 2
    return [box("RearSightL", [-0.011, y, z], [0.008, height, 0.014], color),
            box("RearSightR", [0.011, y, z], [0.008, height, 0.014], color)]


def grip_hand(grip_at, turn=-15):
    """The right hand round the pistol grip, its cuff going down out of the view."""
    x, y, z = grip_at
    return [box("Hand", [x + 0.004, y + 0.005, z + 0.006], [0.056, 0.085, 0.075], GLOVE, [turn, 0, 0]),
            box("Knuckles", [x + 0.012, y + 0.03, z + 0.045], [0.05, 0.03, 0.03], SKIN, [turn, 0, 0]),
            box("Sleeve", [x + 0.008, y - 0.1, z - 0.03], [0.07, 0.12, 0.08], SLEEVE, [turn, 0, 0])]


def support_hand(at):
    """The left hand under the fore-end, its arm going down out of the view."""
    x, y, z = at
    return [box("SupportHand", [x - 0.006, y, z], [0.062, 0.045, 0.1], GLOVE),
            box("SupportFingers", [x + 0.03, y + 0.02, z + 0.01], [0.012, 0.04, 0.08], SKIN),
            box("SupportSleeve", [x - 0.01, y - 0.1, z - 0.04], [0.07, 0.07, 0.2], SLEEVE, [-62, -6, 0])]


def pistol():
    return 0.062, [
        box("Slide", [0, 0.03, 0.02], [0.042, 0.05, 0.19], GUNMETAL),
        box("Frame", [0, -0.006, 0.03], [0.04, 0.026, 0.15], POLYMER),
        barrel([0, 0.03, 0.115], 0.018, 0.012, DARK),
        box("FrontSight", [0, 0.056, 0.1], [0.006, 0.012, 0.01], DARK),
        *rear_sight(0.062, -0.06, 0.012),
        box("TriggerGuard", [0, -0.035, 0.03], [0.012, 0.008, 0.05], POLYMER),
        box("Grip", [0, -0.065, -0.04], [0.04, 0.11, 0.052], POLYMER, [-15, 0, 0]),
    ] + grip_hand([0, -0.065, -0.04])


def revolver():
    return 0.058, [
        box("Frame", [0, 0.02, 0.0], [0.034, 0.055, 0.1], METAL),
        tube("Cylinder", [0, 0.018, 0.0], 0.064, 0.058, METAL),
        barrel([0, 0.032, 0.05], 0.028, 0.15),
        box("Rib", [0, 0.048, 0.12], [0.012, 0.01, 0.14], METAL),
        box("FrontSight", [0, 0.058, 0.19], [0.006, 0.014, 0.012], DARK),
        box("Hammer", [0, 0.052, -0.05], [0.012, 0.022, 0.02], DARK, [-30, 0, 0]),
        box("Grip", [0, -0.055, -0.06], [0.038, 0.11, 0.05], WOOD, [-20, 0, 0]),
    ] + grip_hand([0, -0.055, -0.06], -20)


def shotgun():
    return 0.058, [
        box("Receiver", [0, 0.0, 0.0], [0.062, 0.085, 0.24], GUNMETAL),
        barrel([0, 0.024, 0.12], 0.032, 0.5),
        tube("MagazineTube", [0, -0.016, 0.3], 0.03, 0.34, GUNMETAL),
        box("Pump", [0, -0.018, 0.28], [0.06, 0.058, 0.16], WOOD),
        box("Bead", [0, 0.046, 0.6], [0.01, 0.01, 0.01], "#d8d2b0"),
        box("Stock", [0, -0.05, -0.29], [0.052, 0.1, 0.34], WOOD, [8, 0, 0]),
        box("Grip", [0, -0.07, -0.1], [0.045, 0.1, 0.05], WOOD, [-20, 0, 0]),
    ] + grip_hand([0, -0.07, -0.1], -20) + support_hand([0, -0.062, 0.28])


def mp5():
    return 0.085, [
        box("Receiver", [0, 0.0, 0.0], [0.056, 0.08, 0.3], GUNMETAL),
        tube("CockingTube", [0, 0.048, 0.05], 0.028, 0.3, GUNMETAL),
        box("Handguard", [0, -0.006, 0.21], [0.064, 0.07, 0.13], POLYMER),
        barrel([0, 0.012, 0.27], 0.026, 0.1, DARK),
        box("FrontSight", [0, 0.07, 0.23], [0.026, 0.03, 0.016], DARK),
        box("FrontPost", [0, 0.074, 0.23], [0.006, 0.022, 0.01], DARK),
        *rear_sight(0.085, -0.12, 0.04),
        box("Magazine", [0, -0.11, 0.07], [0.036, 0.15, 0.055], DARK, [14, 0, 0]),
        box("Grip", [0, -0.085, -0.07], [0.045, 0.11, 0.055], POLYMER, [-15, 0, 0]),
        box("StockRailL", [-0.022, -0.005, -0.24], [0.01, 0.012, 0.18], METAL),
        box("StockRailR", [0.022, -0.005, -0.24], [0.01, 0.012, 0.18], METAL),
        box("Butt", [0, -0.02, -0.33], [0.056, 0.09, 0.02], DARK),
    ] + grip_hand([0, -0.085, -0.07]) + support_hand([0, -0.06, 0.2])


def ak47():
    return 0.07, [
        box("Receiver", [0, 0.0, 0.0], [0.056, 0.075, 0.32], GUNMETAL),
        box("DustCover", [0, 0.044, -0.01], [0.05, 0.02, 0.28], GUNMETAL),
        box("Handguard", [0, -0.004, 0.26], [0.064, 0.07, 0.2], WOOD),
        box("UpperGuard", [0, 0.05, 0.24], [0.05, 0.03, 0.16], WOOD),
        barrel([0, 0.012, 0.36], 0.024, 0.3),
        tube("GasTube", [0, 0.05, 0.38], 0.02, 0.12, GUNMETAL),
        box("FrontSight", [0, 0.062, 0.6], [0.008, 0.05, 0.014], DARK),
        box("RearSight", [0, 0.062, 0.14], [0.036, 0.014, 0.05], DARK),
        box("Magazine", [0, -0.1, 0.08], [0.038, 0.12, 0.07], BAKELITE, [14, 0, 0]),
        box("MagazineCurve", [0, -0.175, 0.108], [0.036, 0.09, 0.066], BAKELITE, [32, 0, 0]),
        box("Grip", [0, -0.085, -0.07], [0.042, 0.11, 0.05], WOOD_DARK, [-20, 0, 0]),
        box("Stock", [0, -0.03, -0.3], [0.05, 0.085, 0.3], WOOD, [9, 0, 0]),
    ] + grip_hand([0, -0.085, -0.07], -20) + support_hand([0, -0.06, 0.26])


def m4():
    return 0.11, [
        box("Receiver", [0, 0.0, 0.0], [0.058, 0.085, 0.3], DARK),
        box("Rail", [0, 0.052, 0.04], [0.032, 0.02, 0.38], GUNMETAL),
        box("Handguard", [0, 0.0, 0.27], [0.07, 0.075, 0.22], POLYMER),
        barrel([0, 0.006, 0.38], 0.022, 0.2),
        box("FlashHider", [0, 0.006, 0.59], [0.03, 0.03, 0.04], DARK),
        box("FrontSight", [0, 0.08, 0.4], [0.014, 0.05, 0.018], DARK),
        box("FrontPost", [0, 0.1, 0.4], [0.005, 0.02, 0.008], DARK),
        *rear_sight(0.11, -0.1, 0.05),
        box("Magazine", [0, -0.115, 0.07], [0.036, 0.15, 0.066], GUNMETAL, [7, 0, 0]),
        box("Grip", [0, -0.085, -0.07], [0.042, 0.11, 0.05], DARK, [-18, 0, 0]),
        tube("BufferTube", [0, 0.01, -0.24], 0.03, 0.18, DARK),
        box("Stock", [0, -0.02, -0.33], [0.052, 0.1, 0.15], POLYMER),
    ] + grip_hand([0, -0.085, -0.07], -18) + support_hand([0, -0.062, 0.27])


def sniper():
    return 0.1, [
        box("Receiver", [0, 0.0, 0.0], [0.06, 0.08, 0.36], GUNMETAL),
        box("Fore", [0, -0.02, 0.3], [0.066, 0.07, 0.26], OLIVE),
        barrel([0, 0.012, 0.3], 0.026, 0.56),
        box("MuzzleBrake", [0, 0.012, 0.87], [0.034, 0.03, 0.05], DARK),
        tube("Scope", [0, 0.1, 0.0], 0.042, 0.3, DARK),
        tube("ScopeFront", [0, 0.1, 0.18], 0.06, 0.07, DARK),
        tube("ScopeBack", [0, 0.1, -0.16], 0.052, 0.05, DARK),
        box("TurretTop", [0, 0.13, 0.0], [0.022, 0.024, 0.022], DARK),
        box("MountFront", [0, 0.065, 0.08], [0.024, 0.04, 0.024], DARK),
        box("MountBack", [0, 0.065, -0.08], [0.024, 0.04, 0.024], DARK),
        box("Bolt", [0.045, 0.02, -0.09], [0.05, 0.014, 0.014], METAL),
        part("BoltKnob", "sphere", [0.07, 0.02, -0.09], [0.024, 0.024, 0.024], METAL),
        box("Magazine", [0, -0.07, 0.05], [0.04, 0.06, 0.08], DARK),
        box("Grip", [0, -0.085, -0.09], [0.044, 0.11, 0.05], OLIVE, [-20, 0, 0]),
        box("Stock", [0, -0.04, -0.33], [0.058, 0.12, 0.34], OLIVE, [6, 0, 0]),
    ] + grip_hand([0, -0.085, -0.09], -20) + support_hand([0, -0.065, 0.3])


def knife():
    return 0.0, [
        box("Blade", [0, 0.0, 0.11], [0.006, 0.034, 0.17], "#c8ccd2"),
        box("Edge", [0, -0.012, 0.11], [0.004, 0.01, 0.17], "#e8ecf0"),
        box("Tip", [0, 0.005, 0.2], [0.005, 0.025, 0.025], "#c8ccd2", [45, 0, 0]),
        box("Guard", [0, 0.0, 0.02], [0.012, 0.06, 0.014], DARK),
        tube("Handle", [0, 0.0, -0.04], 0.03, 0.11, GUNMETAL),
        box("Pommel", [0, 0.0, -0.1], [0.034, 0.034, 0.014], DARK),
        box("Hand", [0.004, 0.0, -0.04], [0.05, 0.06, 0.09], GLOVE),
        box("Sleeve", [0.008, -0.08, -0.06], [0.07, 0.12, 0.08], SLEEVE, [-15, 0, 0]),
    ]


def grenade():
    return 0.0, [
        part("Shell", "sphere", [0, 0.0, 0.0], [0.075, 0.095, 0.075], OLIVE),
        tube("Fuse", [0, 0.055, 0.0], 0.026, 0.03, METAL),
        box("Spoon", [0.022, 0.03, 0.0], [0.012, 0.07, 0.016], METAL, [0, 0, -12]),
        part("Ring", "cylinder", [-0.022, 0.068, 0.0], [0.03, 0.004, 0.03], METAL, [0, 0, 70]),
        box("Hand", [0.02, -0.045, -0.01], [0.07, 0.06, 0.08], GLOVE),
        box("Sleeve", [0.025, -0.12, -0.04], [0.07, 0.12, 0.08], SLEEVE, [-15, 0, 0]),
    ]


# The hands and sleeves go under a "Hands" child, so a picture of the gun alone (the store's) can leave them out.
HAND_PARTS = {"Hand", "Knuckles", "Sleeve", "SupportHand", "SupportFingers", "SupportSleeve"}

MODELS = {"Knife": knife, "Pistol": pistol, "Revolver": revolver, "Shotgun": shotgun, "MP5": mp5,
          "AK-47": ak47, "M4 Rifle": m4, "Sniper Rifle": sniper, "Grenade": grenade}


def write_models(scene):
    player = next(o for o in scene["objects"] if o["name"] == "FPS Player")
    eye = next(ch for ch in player["children"] if ch["name"] == "FPS Camera")
    weapons = next(ch for ch in eye["children"] if ch["name"] == "FPS Weapons")
    for w in weapons["children"]:
        sight, parts = MODELS[w["name"]]()
        hands = [p for p in parts if p["name"] in HAND_PARTS]
        w["children"] = [p for p in parts if p["name"] not in HAND_PARTS] + [obj("Hands", children=hands)]
        w["position"] = list(HELD_AT)
        w["rotation"] = list(HELD_TURN)
        fields = next(c for c in w["components"] if c["type"] == "Weapon")["fields"]
        if sight:
            fields["sightHeight"] = sight
        else:
            fields.pop("sightHeight", None)
    give_flashes(weapons, WEAPONS)


def main():
    scene = json.loads(RANGE.read_text())
    write_models(scene)
    RANGE.write_text(json.dumps(scene, indent=1) + "\n")
    print("wrote the weapon models into content/scenes/range.json (then run levelgen.py and add_combat.py)")


if __name__ == "__main__":
    main()
