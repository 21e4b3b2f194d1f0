#!/usr/bin/env python3
"""Writes the scenes of the road around a level and the scene list: the start-up loading screen, the loading
screen before a level ("Loading 1"), the story pictures and the skip-only screen, and (with cutscene.py) the
parachute intro "CutScene". Run from anywhere:
    python3 tools/roadgen/roadgen.py
The output is deterministic."""
import json
import sys

from ui import (GOLD, NIGHT, ROOT, advertising, bar, bind, canopy_icon, canvas, chevrons, comp, disc, half_disc,
                label, loading_screen, obj, rect, round_button, stretch)
import cutscene

# Build index by position. "Classic" is the classic mode's own scene.
SCENES = [("Loading", "scenes/loading.json"), ("Menu", "scenes/menu.json"), ("CutScene", "scenes/cutscene.json"),
          ("GamePlay", "scenes/level.json"), ("Loading 1", "scenes/loading1.json"),
          ("Intro Images", "scenes/intro_images.json"), ("Skip Only", "scenes/skip_only.json"),
          ("Classic", "scenes/classic.json"), ("Range", "scenes/range.json"), ("Demo", "scenes/demo.json")]
GROUND = 104  # the story pictures' ground line, in pixels above the foot of the screen
COMMENT = "Written by tools/roadgen/roadgen.py; edit the generator, not this file."


def skip_button(target, component):
    # Clear of the caption band along the foot of the picture.
    return round_button("Skip", [1, 1], [-110, -185], 120, "SKIP", [bind(target, "skip", component=component)],
                        icon=chevrons())


def picture(name, sky, ground, shapes, caption, active):
    """One full-screen story picture: a sky, hills, the shapes of the scene and a caption band."""
    kids = [obj("Sky", [stretch(), comp("Image", color=sky, raycastTarget=False)]),
            half_disc("HillLeft", [0.15, 1], [0, -70], [1100, 360], ground[0]),
            half_disc("HillRight", [0.85, 1], [0, -60], [1300, 320], ground[1]),
            bar("Ground", [0.5, 1], [0, -GROUND / 2], [3000, GROUND], ground[2])] + shapes + [
        # The caption's band runs along the foot of the picture, under the ground line the shapes stand on.
        bar("CaptionBand", [0.5, 1], [0, -50], [3000, 100], "#000000aa"),
        label("Caption", [0.5, 1], [0, -50], [1100, 60], caption, 34, color="#ffffff")]
    o = obj(name, [stretch()], kids)
    if not active:
        o["active"] = False
    return o


def house(name, x, w, h, color, roof="#5a3326"):
    return obj(name, [rect([0.5, 1], [x, -GROUND - h / 2], [w, h], [0.5, 0.5]), comp("Image", color=color,
                                                                                 raycastTarget=False)],
               [bar("Roof", [0.5, 0], [0, -6], [w + 16, 14], roof),
                bar("Window", [0.5, 0.5], [-w * 0.2, -h * 0.1], [w * 0.18, h * 0.22], "#ffd36b")])


def helicopter_shape(name, x, y, scale, color="#1c2024"):
    """A helicopter in profile: cabin, tail boom, tail fin, skids and a rotor blade."""
    s = scale
    return obj(name, [rect([0.5, 0.5], [x, y], [300 * s, 140 * s], [0.5, 0.5])], [
        disc("Cabin", [0.5, 0.5], [-40 * s, 10 * s], [150 * s, 90 * s], color),
        disc("Window", [0.5, 0.5], [-80 * s, 0], [50 * s, 40 * s], "#8fb3c9"),
        bar("Boom", [0.5, 0.5], [70 * s, 0], [150 * s, 18 * s], color),
        bar("Fin", [0.5, 0.5], [140 * s, -18 * s], [16 * s, 50 * s], color),
        bar("Mast", [0.5, 0.5], [-40 * s, -40 * s], [10 * s, 20 * s], color),
        bar("Rotor", [0.5, 0.5], [-40 * s, -50 * s], [280 * s, 6 * s], "#30363c"),
        bar("SkidFront", [0.5, 0.5], [-70 * s, 55 * s], [6 * s, 24 * s], color),
        bar("SkidBack", [0.5, 0.5], [0, 55 * s], [6 * s, 24 * s], color),
        bar("Skid", [0.5, 0.5], [-35 * s, 66 * s], [160 * s, 6 * s], color)])


def story():
    """Three pictures of the story, then Skip (which also works while they change)."""
    camp = [house(f"House{i}", x, w, h, c) for i, (x, w, h, c) in
            enumerate([(-380, 150, 110, "#6b5848"), (-200, 120, 150, "#5d4c3f"), (160, 170, 120, "#6b5848"),
                       (360, 130, 95, "#594737")])]
    camp += [disc("Moon", [0.8, 0.2], [0, 0], [110, 110], "#f3e7c4"),
             bar("FlagPole", [0.5, 1], [-20, -260], [6, 200], "#1a1a1a"),
             bar("Flag", [0.5, 1], [20, -330], [80, 50], "#111111"),
             disc("Fire", [0.5, 1], [40, -GROUND - 16], [60, 40], "#ff8a3a"),
             disc("Glow", [0.5, 1], [40, -GROUND - 16], [180, 90], "#ff8a3a44")]
    airfield = [bar("Runway", [0.5, 1], [0, -GROUND - 13], [1400, 26], "#3c3f42"),
                bar("Stripe", [0.5, 1], [0, -GROUND - 13], [1200, 4], "#e8e2cf"),
                disc("Sun", [0.2, 0.35], [0, 0], [170, 170], "#ffd08a"),
                helicopter_shape("Helicopter", 120, 60, 1.4),
                bar("Hangar", [0.5, 1], [-420, -GROUND - 70], [260, 140], "#4a4f45"),
                half_disc("HangarRoof", [0.5, 1], [-420, -GROUND - 140], [260, 120], "#40453c")]
    drop = [disc("Sun", [0.75, 0.2], [0, 0], [140, 140], "#fff1c9"),
            helicopter_shape("Helicopter", -380, -230, 0.7),
            canopy_icon("Chute1", [0.5, 0.5], [-40, -120], 1.0),
            canopy_icon("Chute2", [0.5, 0.5], [200, -30], 0.8),
            canopy_icon("Chute3", [0.5, 0.5], [380, -170], 0.6)]
    pics = [picture("Image1", "#3a1f24", ["#2a1a1d", "#23161a", "#1b1214"], camp,
                    "Terrorists have taken the valley villages.", True),
            picture("Image2", "#c98d5a", ["#7d5f45", "#6e533d", "#5a4432"], airfield,
                    "Command sends one soldier in by helicopter.", False),
            picture("Image3", "#6fa5d6", ["#6f8f4e", "#5f7f44", "#4f6b39"], drop,
                    "Jump, open the canopy, land and clear them out.", False)]
    c = "/Canvas"
    objects = advertising() + [
        canvas(pics + [skip_button("/Story", "firstcutsceen")], focus=True,
               back=[bind("/Story", "skip", component="firstcutsceen")]),
        obj("Story", [comp("firstcutsceen", Image1=c + "/Image1", Image2=c + "/Image2", Image3=c + "/Image3")])]
    return {"name": "Intro Images", "$comment": COMMENT, "objects": objects}


def skip_only():
    objects = advertising() + [
        canvas([obj("Back", [stretch(), comp("Image", color=NIGHT, raycastTarget=False)]),
                half_disc("Hill", [0.5, 1], [0, 60], [1600, 360], "#1a2e3b"),
                canopy_icon("Emblem", [0.5, 0.5], [0, -150], 1.0, color=GOLD, cords="#ffcc66cc", figure="#e8e2cf"),
                label("Title", [0.5, 0.5], [0, 20], [1000, 80], "READY TO DROP", 60, color=GOLD),
                label("Caption", [0.5, 0.5], [0, 80], [1000, 40], "Skip straight to the jump", 28),
                skip_button("/Screen", "loding2")], focus=True, back=[bind("/Screen", "skip", component="loding2")]),
        obj("Screen", [comp("loding2")])]
    return {"name": "Skip Only", "$comment": COMMENT, "objects": objects}


def write_all():
    scenes = ROOT / "content/scenes"
    out = {
        "loading.json": loading_screen("Loading", "loding", "PARADROP", "Getting the squad ready",
                                       "Tip: hold BOOST under the canopy to come down faster", banner=True),
        "loading1.json": loading_screen("Loading 1", "loding1", "DROP ZONE", "Loading the mission area",
                                        "Tip: the parachute opens by itself if you wait", banner=False),
        "intro_images.json": story(),
        "skip_only.json": skip_only(),
        "cutscene.json": cutscene.scene(),
    }
    for name, scene in out.items():
        (scenes / name).write_text(json.dumps(scene, indent=1) + "\n")
    listing = ",\n".join(f'    {{"name": "{n}", "file": "{f}"}}' for n, f in SCENES)
    (ROOT / "content/scenes.json").write_text('{\n  "scenes": [\n' + listing + "\n  ]\n}\n")


if __name__ == "__main__":
    write_all()
    print("wrote content/scenes.json and the road's scenes", file=sys.stderr)
