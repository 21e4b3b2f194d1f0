"""Interface pieces for the classic screens, drawn from plain rectangles and the built-in "circle" and "ring"
sprites: round buttons with icons, pills, panels, texts. Positions are canvas units (1280 x 720 reference,
y downwards); a piece placed with `at` sits with its centre at `pos` from the anchor point of its parent."""
import sys
from pathlib import Path

# Scene objects, components and event bindings are written as the level generator writes them.
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "levelgen"))
from levelgen import bind, comp, obj  # noqa: E402,F401


def _r(values):
    return [round(v, 2) for v in values]


def at(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot),
                anchoredPosition=_r(pos), size=_r(size))


def stretch(top=0, bottom=0, left=0, right=0):
    """Fills the parent, inset by the given margins."""
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0, 0], anchoredPosition=[left, top],
                size=[-(left + right), -(top + bottom)])


def inactive(o):
    o["active"] = False
    return o


# ------------------------------------------------------------------ palette (the main menu's)
NAVY = "#0d1826"
CARD = "#1b3350ff"
BLUE = "#2f7fd1"
BLUE_DARK = "#1b3350"
AMBER = "#ff9f1c"
GOLD = "#ffcc33"
GOLD_DARK = "#b8860b"
GREEN = "#35b24a"
RED = "#d6453d"
WHITE = "#ffffff"
MUTED = "#a9bdd3"


# ------------------------------------------------------------------ primitives
def box(name, pos, size, color, anchor=(0.5, 0.5), pivot=(0.5, 0.5), children=(), touch=False):
    return obj(name, [at(pos, size, anchor, pivot), comp("Image", color=color, raycastTarget=touch)], children)


def disc(name, pos, diameter, color, sprite="circle", anchor=(0.5, 0.5), children=(), touch=False):
    return obj(name, [at(pos, [diameter, diameter], anchor),
                      comp("Image", sprite=sprite, color=color, raycastTarget=touch)], children)


def text(name, pos, size, value, font=26, color=WHITE, align="MiddleCenter", anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return obj(name, [at(pos, size, anchor, pivot),
                      comp("Text", text=value, fontSize=font, alignment=align, color=color)])


def triangle(name, pos, w, h, color, pointing):
    """A solid triangle built from thin bars: pointing "left", "right", "up" or "down"."""
    bars = []
    across = h if pointing in ("left", "right") else w
    along = w if pointing in ("left", "right") else h
    n = max(8, int(across / 2.5))
    step = across / n
    for k in range(n):
        length = along * (1 - abs(2 * (k + 0.5) / n - 1))
        offset = -across / 2 + (k + 0.5) * step
        if pointing == "right":
            p, s = [-w / 2 + length / 2, offset], [length, step + 0.6]
        elif pointing == "left":
            p, s = [w / 2 - length / 2, offset], [length, step + 0.6]
        elif pointing == "down":
            p, s = [offset, -h / 2 + length / 2], [step + 0.6, length]
        else:
            p, s = [offset, h / 2 - length / 2], [step + 0.6, length]
        bars.append(box(f"B{k}", p, s, color))
    return obj(name, [at(pos, [w, h])], bars)


def stroke(name, a, b, width, color):
    """A thick line from a to b made of overlapping squares (for check marks)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = max(2, int(max(abs(dx), abs(dy)) / (width * 0.35)))
    parts = [box(f"S{i}", [a[0] + dx * i / n, a[1] + dy * i / n], [width, width], color) for i in range(n + 1)]
    return obj(name, [at([0, 0], [1, 1])], parts)


# ------------------------------------------------------------------ icons (drawn in a square of side s)
# Icons the main menu draws as pictures (tools/menugen/icons.py): the same ones here, so both front ends match.
MENU_PICTURES = {"play": "ui/play", "back": "ui/back", "next": "ui/next", "left": "ui/prev", "right": "ui/next",
                 "coin": "ui/coin", "lock": "ui/lock", "check": "ui/check", "shield": "ui/armour", "home": "ui/home"}


def icon(kind, s, color=WHITE):
    if kind in MENU_PICTURES:
        tint = GOLD if kind == "coin" and color == WHITE else color
        return obj("Icon", [at([0, 0], [s * 0.84, s * 0.84]),
                            comp("Image", sprite=MENU_PICTURES[kind], color=tint, raycastTarget=False)])
    f = ICONS[kind]
    return obj("Icon", [at([0, 0], [s, s])], f(s, color))


def _play(s, c):
    return [triangle("Tri", [s * 0.06, 0], s * 0.55, s * 0.62, c, "right")]


def _next(s, c):
    return [box("Shaft", [-s * 0.12, 0], [s * 0.4, s * 0.16], c), triangle("Head", [s * 0.17, 0], s * 0.3, s * 0.5, c, "right")]


def _back(s, c):
    return [box("Shaft", [s * 0.12, 0], [s * 0.4, s * 0.16], c), triangle("Head", [-s * 0.17, 0], s * 0.3, s * 0.5, c, "left")]


def _left(s, c):
    return [triangle("Tri", [-s * 0.04, 0], s * 0.4, s * 0.56, c, "left")]


def _right(s, c):
    return [triangle("Tri", [s * 0.04, 0], s * 0.4, s * 0.56, c, "right")]


def _home(s, c):
    return [triangle("Roof", [0, -s * 0.16], s * 0.72, s * 0.32, c, "up"),
            box("Walls", [0, s * 0.14], [s * 0.48, s * 0.3], c),
            box("Door", [0, s * 0.19], [s * 0.12, s * 0.2], BLUE_DARK)]


def _coin(s, c):
    return [disc("Rim", [0, 0], s * 0.8, GOLD_DARK), disc("Face", [0, 0], s * 0.64, GOLD),
            box("Mark", [0, 0], [s * 0.12, s * 0.34], GOLD_DARK)]


def _lock(s, c):
    return [disc("Shackle", [0, -s * 0.14], s * 0.46, c, "ring"), box("Body", [0, s * 0.14], [s * 0.56, s * 0.4], c),
            disc("Keyhole", [0, s * 0.1], s * 0.11, NAVY), box("Slot", [0, s * 0.19], [s * 0.05, s * 0.12], NAVY)]


def _shield(s, c):
    return [box("Top", [0, -s * 0.14], [s * 0.56, s * 0.3], c),
            triangle("Point", [0, s * 0.16], s * 0.56, s * 0.32, c, "down"),
            box("Stripe", [0, -s * 0.02], [s * 0.08, s * 0.5], BLUE_DARK)]


def _person(s, c):
    return [disc("Head", [0, -s * 0.17], s * 0.32, c), box("Neck", [0, s * 0.05], [s * 0.14, s * 0.1], c),
            box("Chest", [0, s * 0.17], [s * 0.44, s * 0.14], c), box("Shoulders", [0, s * 0.28], [s * 0.6, s * 0.12], c)]


def _check(s, c):
    w = s * 0.14
    return [stroke("Short", [-s * 0.26, 0], [-s * 0.08, s * 0.18], w, c),
            stroke("Long", [-s * 0.08, s * 0.18], [s * 0.26, -s * 0.2], w, c)]


def _gun(s, c):
    return [box("Body", [0, 0], [s * 0.56, s * 0.14], c), box("Barrel", [s * 0.34, -s * 0.02], [s * 0.22, s * 0.06], c),
            box("Grip", [-s * 0.1, s * 0.14], [s * 0.09, s * 0.2], c), box("Mag", [s * 0.06, s * 0.13], [s * 0.08, s * 0.18], c),
            box("Stock", [-s * 0.34, s * 0.03], [s * 0.16, s * 0.16], c)]


ICONS = {"play": _play, "next": _next, "back": _back, "left": _left, "right": _right, "home": _home, "coin": _coin,
         "lock": _lock, "shield": _shield, "person": _person, "check": _check, "gun": _gun}


# ------------------------------------------------------------------ controls
def round_button(name, pos, diameter, kind, on_click, caption=None, color=BLUE, anchor=(0.5, 0.5), icon_color=WHITE,
                 extra=()):
    """A round thumb-sized button: a soft shadow, a rim, the face and an icon, with an optional caption below."""
    children = [disc("Rim", [0, 0], diameter, "#ffffff40", "ring"), icon(kind, diameter * 0.62, icon_color)]
    if caption:
        children.append(text("Caption", [0, diameter / 2 + 18], [diameter + 120, 30], caption, 20, WHITE))
    face = obj(name, [at(pos, [diameter, diameter], anchor), comp("Image", sprite="circle", color=color),
                      comp("Button", onClick=list(on_click))] + list(extra), children)
    return face


def pill(name, pos, size, caption, on_click, color=GREEN, kind=None, font=24, anchor=(0.5, 0.5)):
    """A wide button with round ends and a caption (prices, choices)."""
    w, h = size
    children = [disc("LeftEnd", [-w / 2 + h / 2, 0], h, color), disc("RightEnd", [w / 2 - h / 2, 0], h, color),
                box("Middle", [0, 0], [w - h, h], color)]
    if kind:
        children.append(obj("IconAt", [at([-w / 2 + h * 0.62, 0], [h, h])], [icon(kind, h * 0.8)]))
        children.append(text("Caption", [h * 0.3, 0], [w - h, h], caption, font))
    else:
        children.append(text("Caption", [0, 0], [w - h / 2, h], caption, font))
    return obj(name, [at(pos, size, anchor), comp("Image", color="#00000000"), comp("Button", onClick=list(on_click))],
               children)


def card(name, pos, size, children=(), anchor=(0.5, 0.5), color=CARD):
    """A panel card with rounded corners, as the main menu's windows have."""
    return obj(name, [at(pos, size, anchor), comp("Image", color=color, sprite="ui/window")], list(children))


def bar(name, pos, width, value, caption, color=AMBER):
    """A labelled stat bar with a fill."""
    return obj(name, [at(pos, [width, 44])], [
        text("Label", [0, -10], [width, 22], caption, 17, MUTED, "MiddleLeft"),
        box("Track", [0, 12], [width, 10], "#0b131c"),
        obj("Fill", [at([-width / 2, 12], [width, 10], pivot=(0, 0.5)),
                     comp("Image", color=color, fillAmount=value, raycastTarget=False)]),
    ])


def screen(name, title, children, back=None, active=False, dim=True):
    """A full-screen page: a backdrop that takes stray touches (dimmed, or clear where a soldier stands in the
    hangar behind, or a colour of its own), a top bar with the title and, when given, a round back button at its left."""
    top = [box("TopBar", [0, 0], [0, 92], "#0b131ccc", anchor=(0.5, 0), pivot=(0.5, 0)),
           text("Title", [0, 46], [760, 60], title, 38, AMBER, anchor=(0.5, 0))]
    top[0]["components"][0] = comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0],
                                   anchoredPosition=[0, 0], size=[0, 92])
    if back:
        kind, on_click = back
        top.append(round_button("Back", [64, 46], 72, kind, on_click, color=BLUE_DARK, anchor=(0, 0)))
    backdrop = dim if isinstance(dim, str) else "#0b131cb8" if dim else "#00000000"
    o = obj(name, [stretch(), comp("Image", color=backdrop), comp("PanelGroup")], top + list(children))
    return o if active else inactive(o)
