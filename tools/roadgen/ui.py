"""Interface pieces shared by the road's scenes: the loading screens, the story pictures, the intro's buttons.
Everything is drawn from shapes: round buttons from the "circle" sprite, a canopy from half a disc."""
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools/levelgen"))
from levelgen import advertising, bind, comp, image, label, obj, rect, stretch  # noqa: E402,F401

GOLD = "#ffcc66"
NIGHT = "#14202b"


def canvas(children, focus=False, back=()):
    """A screen's canvas; with `focus`, keyboard and gamepad players get the menu's focus ring over its buttons
    (Enter or A presses, Escape or B fires `back`)."""
    if focus:
        children = list(children) + [obj("Focus", [stretch(), comp("FocusNavigator", onBack=list(back), color="#ffffff",
                                                                   wideSprite="ui/pill_ring")])]
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)], children)


def disc(name, anchor, pos, size, color, sprite="circle", **fields):
    return obj(name, [rect(anchor, pos, size, [0.5, 0.5]), comp("Image", color=color, sprite=sprite,
                                                                 raycastTarget=False, **fields)])


def half_disc(name, anchor, pos, size, color):
    """The upper half of a disc: a canopy, a hill."""
    return disc(name, anchor, pos, size, color, fillMethod="Radial360", fillOrigin=3, fillAmount=0.5)


def bar(name, anchor, pos, size, color):
    return obj(name, [rect(anchor, pos, size, [0.5, 0.5]), comp("Image", color=color, raycastTarget=False)])


def canopy_icon(name, anchor, pos, scale, color="#ffffff", cords="#ffffffcc", body=True, figure="#2a2f25"):
    """A parachute drawn from shapes: a half-disc canopy with stripes, four cords and a small jumper."""
    w, h = 120 * scale, 120 * scale
    kids = [half_disc("Canopy", [0.5, 0.5], [0, 0], [w, h], color),
            half_disc("Stripe", [0.5, 0.5], [0, 0], [w * 0.45, h * 0.45], "#d94c3a"),
            half_disc("Inner", [0.5, 0.5], [0, 0], [w * 0.2, h * 0.2], color)]
    for i, dx in enumerate([-0.46, -0.16, 0.16, 0.46]):
        # Cords as thin bars from the canopy's rim down to the harness.
        kids.append(bar(f"Cord{i}", [0.5, 0.5], [dx * w * 0.55, 0.36 * h], [2.5 * scale, 0.72 * h], cords))
    if body:
        kids += [disc("Head", [0.5, 0.5], [0, 0.74 * h], [14 * scale, 14 * scale], figure),
                 bar("Body", [0.5, 0.5], [0, 0.9 * h], [12 * scale, 26 * scale], figure)]
    return obj(name, [rect(anchor, pos, [w, h * 1.1], [0.5, 0.5])], kids)


def round_button(name, anchor, pos, size, caption, on_click=(), color="#2e5d8aee", icon=(), active=True,
                 component="Button", release=()):
    """A round thumb-sized control: a ring, a filled disc, an icon drawn from shapes and a caption under it."""
    if component == "Button":
        handler = comp("Button", onClick=list(on_click))
    else:
        handler = comp("ControlButton", onPress=list(on_click), onRelease=list(release))
    o = obj(name, [rect(anchor, pos, [size, size], [0.5, 0.5]), comp("Image", color=color, sprite="circle"), handler],
            [disc("Ring", [0.5, 0.5], [0, 0], [size, size], "#ffffffcc", sprite="ring")] + list(icon) +
            [label("Label", [0.5, 1], [0, -size * 0.2], [size * 1.6, 30], caption, 20 if size < 130 else 24)])
    if not active:
        o["active"] = False
    return o


def glyph(sprite, size, y=0, color="#ffffff"):
    """A white icon of the menu's set (tools/menugen/icons.py), so the road's buttons match the menu's."""
    return [obj("Icon", [rect([0.5, 0.5], [0, y], [size, size], [0.5, 0.5]),
                         comp("Image", color=color, sprite=f"ui/{sprite}", raycastTarget=False)])]


def chevrons(size=56):
    """Skip: two arrow heads pointing right, above the caption."""
    return glyph("skip", size, -size * 0.22)


def arrow_down(size=70):
    """A thick arrow pointing down (jump, boost), above the caption."""
    return glyph("down", size, -size * 0.2)


def loading_screen(name, component, title, caption, tips, banner):
    """A loading screen: sky, the parachute emblem, the title, a tip, the bar and its percentage."""
    bar_path = "/Canvas/Bar/Fill"
    children = [
        obj("Back", [stretch(), comp("Image", color=NIGHT, raycastTarget=False)]),
        half_disc("HillFar", [0.2, 1], [0, 40], [1100, 420], "#1a2e3b"),
        half_disc("HillNear", [0.8, 1], [0, 60], [1300, 360], "#16262f"),
        canopy_icon("Emblem", [0.5, 0.5], [0, -215], 1.0, color=GOLD, cords="#ffcc66cc", figure="#e8e2cf"),
        label("Title", [0.5, 0.5], [0, -40], [1000, 100], title, 88, color=GOLD),
        label("Caption", [0.5, 0.5], [0, 30], [1000, 40], caption, 28),
        # The menu's rounded bar, so the road looks like the menu it leads to and from.
        # The menu's rounded bar in a pale frame, drawn at its own size so its ends stay round; the fill's end is
        # rounded off by a disc that follows it.
        obj("BarFrame", [rect([0.5, 0.5], [0, 130], [768, 34], [0.5, 0.5]), comp("Image", color="#ffffff40",
                                                                                 sprite="ui/loadframe", raycastTarget=False)]),
        obj("Bar", [rect([0.5, 0.5], [0, 130], [760, 26], [0.5, 0.5]), comp("Image", color="#000000cc",
                                                                            sprite="ui/loadbar", raycastTarget=False)],
            [obj("Fill", [stretch(), comp("Image", color=GOLD, sprite="ui/loadbar", fillMethod="Horizontal",
                                          fillAmount=0.0, raycastTarget=False)],
                 [obj("Head", [rect([0, 0.5], [0, 0], [26, 26], [0.5, 0.5]),
                               comp("Image", color=GOLD, sprite="circle", raycastTarget=False)], active=False)])]),
        label("Percent", [0.5, 0.5], [0, 180], [300, 44], "0%", 34, color="#ffffff"),
        label("Tip", [0.5, 1], [0, -60], [1100, 40], tips, 24, color="#c8d6e0"),
    ]
    objects = advertising() + [canvas(children), obj("Loader", [comp(component, slider=bar_path,
                                                                    progressText="/Canvas/Percent")])]
    del banner  # every screen carries the banner controller; only the start-up screen asks for the banner
    return {"name": name, "$comment": "Written by tools/roadgen/roadgen.py; edit the generator, not this file.",
            "objects": objects}
