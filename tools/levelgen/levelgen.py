#!/usr/bin/env python3
"""Writes the gameplay scene content/scenes/level.json: the catalogue of 25 levels, the head-up display,
the panels, the on-screen controls, the player and 25 level layouts built from three kinds of ground
(village street, walled compound, open ridge for the sniper levels). Run from the repository root, then
add the fighting (real terrorists, pickups, barrels, the horse) with add_combat.py:
    python3 tools/levelgen/levelgen.py && tools/levelgen/add_combat.py content/scenes/level.json
The output is deterministic; the player rig (camera, look, weapons) is copied from the shooting range."""
import json
import math
import random
import sys
from pathlib import Path

import curve
from placement import clear_line, footprints, pick

ROOT = Path(__file__).resolve().parents[2]
LEVELS = 25
SNIPER = {4, 9, 14, 19, 24}
CHARACTER_LAYER = 13


def obj(name, components=(), children=(), **kw):
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def block(name, pos, size, color, rot=None, layer=None):
    o = obj(name, [comp("Collider", shape="Box", size=size), comp("MeshRenderer", shape="box", size=size, color=color)],
            position=pos)
    if rot is not None:
        o["rotation"] = [0, rot, 0]
    if layer is not None:
        o["layer"] = layer
    return o


# ---------------------------------------------------------------- interface helpers (1280 x 720 canvas)
def rect(anchor, pos, size, pivot=None):
    return comp("UiRect", anchorMin=anchor, anchorMax=anchor, pivot=pivot or anchor, anchoredPosition=pos, size=size)


def stretch():
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0], size=[0, 0])


def label(name, anchor, pos, size, text="", font=26, align="MiddleCenter", color="#ffffff", active=True):
    o = obj(name, [rect(anchor, pos, size), comp("Text", text=text, fontSize=font, alignment=align, color=color)])
    if not active:
        o["active"] = False
    return o


def image(name, anchor, pos, size, color, children=(), **fields):
    return obj(name, [rect(anchor, pos, size), comp("Image", color=color, **fields)], children)


def bind(target, op, arg=None, component=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    if component:
        b["component"] = component
    return b


# The panels' buttons: the way on is green like the menu's PLAY, the others the menu's blue.
GO, BLUE = "#2f9e48", "#2e5d8a"


def button(name, anchor, pos, size, caption, on_click=(), interactable=True, color=BLUE, font=26, icon=""):
    """A pill button; with an icon the icon sits in its left end and the caption moves over to make room."""
    shift = size[1] * 0.3 if icon else 0
    return obj(name, [rect(anchor, pos, size),
                      comp("ControlGraphic", shape="rounded", color=color, rimColor="#ffffff70", rimWidth=2,
                           cornerRadius=size[1] // 2, icon=icon, iconSize=0.42),
                      comp("Button", interactable=interactable, onClick=list(on_click))],
               [label("Label", [0.5, 0.5], [shift, 0], size, caption, font)])


GAME = "/Game"
PLAYER = "/Player"


def control(name, pos, size, icon, press=(), release=(), fill="#141b24a8", children=(), corner=(1, 1)):
    """A round on-screen control, placed from a bottom corner (the right one unless told)."""
    return obj(name, [rect(list(corner), pos, size, [0.5, 0.5]),
                      comp("ControlGraphic", icon=icon, color=fill, rimColor="#ffffffb0", rimWidth=3,
                           iconColor="#ffffffee"),
                      comp("ControlButton", onPress=list(press), onRelease=list(release))], children)


def hold(op):
    return [bind(PLAYER, op, True, "InputControl")], [bind(PLAYER, op, False, "InputControl")]


# The right thumb's cluster, centre and size in canvas units from the bottom-right corner. The fire button
# sits in the corner; the others ring it with a clear lane to its left (where the fire prompt's arrow runs)
# and stay off the bottom middle, where the weapon is held, and off the top bar.
CLUSTER = {
    "Fire": ([-150, -150], 176), "Reload": ([-320, -70], 84), "Zoom": ([-330, -300], 96),
    "Jump": ([-185, -335], 96), "Crouch": ([-60, -300], 80), "Weapon": ([-110, -450], 84),
}
# The grenade goes under the left thumb, beside the stick (centre and size from the bottom-left corner).
GRENADE = ([375, -90], 84)
# Tutorial prompts: a bubble in the free band above the weapon and beside the cluster, and an arrow from the
# bubble to its control that threads between the other controls. Corner the points are measured from,
# bubble centre, arrow start and tip.
RIGHT, LEFT = [1, 1], [0, 1]
PROMPTS = [
    ("PressFire", "Tap FIRE to shoot", RIGHT, [-560, -300], [-400, -290], [-234, -163]),
    ("PressZoom", "Tap ZOOM to aim", RIGHT, [-600, -300], [-440, -300], [-382, -300]),
    ("ChangeWeapon", "Tap to switch weapons", RIGHT, [-520, -510], [-360, -505], [-150, -460]),
    ("PressGrenade", "Tap to throw a grenade", LEFT, [500, -300], [420, -270], [385, -135]),
    ("PressJump", "Tap JUMP to jump", RIGHT, [-560, -410], [-400, -405], [-225, -360]),
]
BUBBLE = [320, 60]
GOLD = "#ffd24d"


def cluster(name, icon, press=(), release=(), **kw):
    pos, size = CLUSTER[name]
    return control(name, pos, [size, size], icon, press, release, **kw)


def prompt(name, text, corner, centre, start, tip):
    """A tutorial prompt: its bubble and text, and an arrow to the control it teaches (points from the
    bottom-right corner, like the cluster)."""
    lo = [min(start[0], tip[0]), min(start[1], tip[1])]
    size = [max(abs(tip[0] - start[0]), 1), max(abs(tip[1] - start[1]), 1)]
    # The arrow's rectangle spans start to tip; from/to say which corners, 0..1 across it (y down).
    frm = [(start[0] - lo[0]) / size[0], (start[1] - lo[1]) / size[1]]
    to = [(tip[0] - lo[0]) / size[0], (tip[1] - lo[1]) / size[1]]
    arrow = obj("Arrow", [comp("UiRect", anchorMin=corner, anchorMax=corner, pivot=[0, 0],
                               anchoredPosition=lo, size=size),
                          comp("ControlGraphic", shape="arrow", color=GOLD, rimWidth=0, **{"from": frm}, to=to,
                               raycastTarget=False)])
    bubble = obj("Bubble", [rect(corner, centre, BUBBLE, [0.5, 0.5]),
                            comp("ControlGraphic", shape="rounded", color="#101820d8", rimColor=GOLD, rimWidth=2,
                                 cornerRadius=24, raycastTarget=False)],
                 [label("Text", [0.5, 0.5], [0, 0], BUBBLE, text, 24, color=GOLD)])
    return obj(name, [stretch()], [arrow, bubble], active=False)


TOP_BAR = 64  # the HUD's top bar, in canvas units


def hud():
    c = "/Canvas"
    fire_p, fire_r = hold("Fire_UI")
    jump_p, jump_r = hold("Jump_UI")
    crouch_p, crouch_r = hold("Crouch_UI")
    reload_p, reload_r = hold("Reload_UI")
    gren_p, gren_r = hold("ThrowGrenades")
    weap_p, weap_r = hold("SwitchWeapon")
    pick_p, pick_r = hold("PickWeapon")
    tutorial = lambda op: bind(GAME, op, component="GameplayController")
    # A group of their own, so the cover can fade the thumb controls out behind a panel and switch them off.
    controls = obj("Controls", [comp("PanelGroup")], children=[
        # Looking: every touch on the right three quarters that no control takes.
        obj("LookPad", [comp("UiRect", anchorMin=[0.28, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                             anchoredPosition=[0, 0], size=[0, 0]), comp("TouchPad", sensitivity=1.0),
                        comp("DragHandeler", touchPad=c + "/Controls/LookPad", MouseLook=PLAYER + "/PlayerCamera")]),
        obj("Joystick", [rect([0, 1], [190, -185], [250, 250], [0.5, 0.5]),
                         comp("ControlGraphic", icon="stick", iconSize=0.92, color="#ffffff1c", rimColor="#ffffff80",
                              rimWidth=3, iconColor="#ffffffa0"),
                         comp("Joystick", knob=c + "/Controls/Joystick/Knob")],
            [obj("Knob", [rect([0.5, 0.5], [0, 0], [104, 104]),
                          comp("ControlGraphic", color="#ffffff99", rimColor="#ffffffe0", rimWidth=2)])]),
        cluster("Fire", "fire", fire_p + [tutorial("PressFireBtn")], fire_r, fill="#c0392bd0"),
        cluster("Zoom", "zoom", [bind(PLAYER, "Zoom_UI", True, "InputControl"), tutorial("PressZoomBtn")]),
        cluster("Jump", "jump", jump_p + [tutorial("PressJumpBtn")], jump_r),
        cluster("Crouch", "crouch", crouch_p, crouch_r),
        cluster("Reload", "reload", reload_p, reload_r),
        cluster("Weapon", "weapon", weap_p + [tutorial("ChangeWeaponButton")], weap_r),
        control("Grenade", GRENADE[0], [GRENADE[1]] * 2, "grenade", gren_p + [tutorial("PressGeranadeBtn")], gren_r,
                corner=LEFT),
        obj("Desktop", [comp("DesktopMapper", joystick=c + "/Controls/Joystick", touchPad=c + "/Controls/LookPad",
                             fire=c + "/Controls/Fire", zoom=c + "/Controls/Zoom", jump=c + "/Controls/Jump",
                             crouch=c + "/Controls/Crouch", reload=c + "/Controls/Reload",
                             grenade=c + "/Controls/Grenade", weapon=c + "/Controls/Weapon", use=c + "/HUD/PickUp",
                             pause=c + "/HUD/PauseBtn")]),
    ])
    quiet = comp("PanelGroup", interactable=False, blocksRaycasts=False)
    swipe = obj("SwipeTouch", [stretch()], [
        obj("Bubble", [rect([0.5, 0.5], [0, -150], [520, 64], [0.5, 0.5]),
                       comp("ControlGraphic", shape="rounded", color="#101820d8", rimColor=GOLD, rimWidth=2,
                            cornerRadius=26, raycastTarget=False)],
            [label("Text", [0.5, 0.5], [0, 0], [520, 64], "Swipe the screen to look around", 26, color=GOLD)]),
        obj("Left", [rect([0.5, 0.5], [-330, -150], [90, 30], [0.5, 0.5]),
                     comp("ControlGraphic", shape="arrow", color=GOLD, **{"from": [1, 0.5]}, to=[0, 0.5],
                          raycastTarget=False)]),
        obj("Right", [rect([0.5, 0.5], [330, -150], [90, 30], [0.5, 0.5]),
                      comp("ControlGraphic", shape="arrow", color=GOLD, **{"from": [0, 0.5]}, to=[1, 0.5],
                           raycastTarget=False)])], active=False)
    prompts = obj("Prompts", [stretch(), quiet], [swipe] + [prompt(*p) for p in PROMPTS])
    effects = obj("Effects", [stretch(), quiet], [
        obj("KillReward", [rect([0.5, 0.5], [0, -90], [220, 50]), comp("Text", text="+100", fontSize=40,
                                                                      alignment="MiddleCenter", color=GOLD)],
            active=False)])
    hudpanel = obj("HUD", children=[
        obj("Blood", [stretch(), comp("ControlGraphic", shape="vignette", color="#a0000098", edgeDepth=0.2,
                                      rimWidth=0, raycastTarget=False)], active=False),
        # Across the whole top, however wide the screen.
        obj("TopBar", [comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 0],
                            size=[0, TOP_BAR]), comp("Image", color="#00000066", raycastTarget=False)]),
        label("AliveLabel", [0, 0], [20, 8], [120, 24], "ALIVE", 18, "MiddleLeft", "#ffcc66"),
        label("Alive", [0, 0], [20, 30], [120, 30], "0", 28, "MiddleLeft"),
        label("KillsLabel", [0, 0], [150, 8], [120, 24], "KILLS", 18, "MiddleLeft", "#ffcc66"),
        label("Kills", [0, 0], [150, 30], [120, 30], "0", 28, "MiddleLeft"),
        label("TargetLabel", [0.5, 0], [0, 8], [200, 24], "TARGET", 18, "MiddleCenter", "#ffcc66"),
        label("Target", [0.5, 0], [0, 30], [200, 30], "0", 28),
        label("CashLabel", [1, 0], [-250, 8], [120, 24], "REWARD", 18, "MiddleRight", "#ffcc66"),
        label("Cash", [1, 0], [-250, 30], [120, 30], "0", 28, "MiddleRight"),
        label("RewardLabel", [1, 0], [-110, 8], [90, 24], "BONUS", 18, "MiddleRight", "#ffcc66"),
        label("Reward", [1, 0], [-110, 30], [90, 30], "0", 28, "MiddleRight"),
        # The health gauge: rounded like the controls, its colour running from green to red as health falls.
        obj("Health", [rect([0, 0], [20, 68], [300, 30]), comp("HealthGauge", fillAmount=1.0, raycastTarget=False)]),
        obj("PickUp", [rect([0.5, 0.5], [0, 100], [300, 64]),
                       comp("ControlGraphic", shape="rounded", icon="use", iconSize=0.6, color="#101820c0",
                            rimColor="#7dff7a", rimWidth=2, iconColor="#7dff7a", cornerRadius=20),
                       comp("ControlButton", onPress=pick_p, onRelease=pick_r)],
            [label("Info", [0.5, 0.5], [24, 0], [240, 56], "", 24)], active=False),
        obj("PauseBtn", [rect([1, 0], [-12, 6], [52, 52], [1, 0]),
                         comp("ControlGraphic", icon="pause", iconSize=0.5, color="#00000066", rimColor="#ffffff90",
                              rimWidth=2),
                         comp("Button", onClick=[bind(GAME, "GamePause", component="GameplayController")])]),
    ])

    def panel(name, comps, children, card, active=False):
        """A full-screen panel: the dimmed view, and its content on a card like the menu's windows (centre y
        and height), so nothing of the HUD behind shows between its lines at any screen shape. The card and
        its content are centred in the space under the top bar, which at 21:9 is only about 565 units high,
        so the card never covers the bar's figures, the health bar or the weapon display."""
        shift = TOP_BAR // 2 - card[0]
        for child in children:
            child["components"][0]["fields"]["anchoredPosition"][1] += shift
        back = obj("Card", [rect([0.5, 0.5], [0, TOP_BAR // 2], [860, card[1]]),
                            comp("ControlGraphic", shape="rounded", color="#0f1d33f0", rimColor="#ffffff30",
                                 rimWidth=2, cornerRadius=28, raycastTarget=False)])
        o = obj(name, [stretch(), comp("Image", color="#000000b0"), comp("PanelGroup")] + comps, [back] + children)
        o["active"] = active
        return o

    p = c + "/Panels"
    gp = lambda op: bind(GAME, op, component="GameplayController")
    panels = obj("Panels", children=[
        panel("Objective", [comp("LevelObjective", _panel=p + "/Objective", _objectiveTxt=p + "/Objective/Text",
                                 _rewardTxt=p + "/Objective/Reward", CloseBtn=p + "/Objective/Close")],
              [label("Title", [0.5, 0.5], [0, -200], [800, 60], "MISSION OBJECTIVE", 44, color="#ffcc66"),
               label("Text", [0.5, 0.5], [0, -90], [820, 120], "", 32),
               label("RewardLabel", [0.5, 0.5], [-110, 20], [200, 40], "REWARD", 28, "MiddleRight", "#ffcc66"),
               label("Reward", [0.5, 0.5], [110, 20], [200, 40], "", 32, "MiddleLeft"),
               button("Close", [0.5, 0.5], [0, 160], [260, 80], "PLAY", color=GO, icon="play")], (-15, 500),
              active=True),
        panel("Complete", [comp("LevelComplete", CashReward=p + "/Complete/Cash", Button1=p + "/Complete/Continue",
                                Button2=p + "/Complete/Replay")],
              [label("Title", [0.5, 0.5], [0, -195], [800, 70], "LEVEL COMPLETE", 56, color="#7dff7a"),
               label("KillsLabel", [0.5, 0.5], [-130, -95], [240, 40], "KILLS", 30, "MiddleRight", "#ffcc66"),
               label("TotalKills", [0.5, 0.5], [130, -95], [240, 40], "0", 32, "MiddleLeft"),
               label("CashLabel", [0.5, 0.5], [-130, -40], [240, 40], "REWARD", 30, "MiddleRight", "#ffcc66"),
               label("Cash", [0.5, 0.5], [130, -40], [240, 40], "", 32, "MiddleLeft"),
               button("Continue", [0.5, 0.5], [-170, 80], [280, 80], "CONTINUE", [gp("OnContinueePressed")], False, color=GO, icon="play"),
               button("Replay", [0.5, 0.5], [170, 80], [280, 80], "REPLAY", [gp("OnReplayPressed")], False, icon="reload"),
               button("Home", [0.5, 0.5], [0, 180], [220, 64], "HOME", [gp("OnHomePressed")], False, icon="home")],
              (-10, 480)),
        panel("Failed", [comp("LevelFailed", CashReward=p + "/Failed/Cash", Button1=p + "/Failed/Home",
                              Button2=p + "/Failed/Replay")],
              [label("Title", [0.5, 0.5], [0, -150], [800, 70], "MISSION FAILED", 56, color="#ff6a5a"),
               label("CashLabel", [0.5, 0.5], [-130, -50], [240, 40], "REWARD", 30, "MiddleRight", "#ffcc66"),
               label("Cash", [0.5, 0.5], [130, -50], [240, 40], "", 32, "MiddleLeft"),
               button("Home", [0.5, 0.5], [-170, 80], [280, 80], "HOME", [gp("OnHomePressed")], False, icon="home"),
               button("Replay", [0.5, 0.5], [170, 80], [280, 80], "REPLAY", [gp("OnReplayPressed")], False, icon="reload")],
              (-20, 400)),
        panel("Pause", [comp("LevelPause", SenSlider=p + "/Pause/Slider", senTxt=p + "/Pause/Sen")],
              [label("Title", [0.5, 0.5], [0, -195], [800, 70], "PAUSED", 56),
               label("SenLabel", [0.5, 0.5], [0, -110], [400, 40], "AIM SENSITIVITY", 28, color="#ffcc66"),
               obj("Slider", [rect([0.5, 0.5], [-40, -50], [420, 30]),
                              comp("ControlGraphic", shape="rounded", color="#ffffff40", rimWidth=0, cornerRadius=15),
                              comp("Slider", minValue=1, maxValue=10, value=3, handleRect=p + "/Pause/Slider/Handle",
                                   onValueChanged=[bind(p + "/Pause", "updateSliderValue", component="LevelPause")])],
                   [obj("Handle", [rect([0, 0.5], [0, 0], [44, 44]),
                                   comp("ControlGraphic", color="#ffcc66", rimColor="#ffffffd0", rimWidth=2)])]),
               label("Sen", [0.5, 0.5], [220, -50], [80, 40], "3.0", 30),
               button("Resume", [0.5, 0.5], [0, 60], [300, 70], "RESUME", [gp("GamePause")], color=GO, icon="play"),
               button("Replay", [0.5, 0.5], [-170, 160], [280, 70], "REPLAY", [gp("OnReplayPressed")], icon="reload"),
               button("Home", [0.5, 0.5], [170, 160], [280, 70], "HOME", [gp("OnHomePressed")], icon="home")],
              (-15, 480)),
    ])
    # Drawn in this order: the controls, the HUD, the prompts and pop-ups, then the panels over all of them.
    # The look pad under the controls takes every touch nothing above it takes, so the HUD's own buttons
    # (pause, pick up) come after it, and its pictures let a swipe through.
    # While a panel is up it dims the view, and the controls, prompts and pop-ups fade out (HudCover).
    cover = comp("HudCover", panels=[p + "/" + n for n in ("Objective", "Complete", "Failed", "Pause")],
                 hide=[c + "/Controls", c + "/Prompts", c + "/Effects"])
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5), cover],
               [controls, hudpanel, prompts, effects, panels])


# ---------------------------------------------------------------- layouts
HOUSE = ["#c9b48f", "#b89f7a", "#d4c4a4", "#a89070", "#cdb995"]
ROOF = "#7a4a36"


def house(name, x, z, w, d, h, rng, rot=0):
    color = rng.choice(HOUSE)
    parts = [block("Walls", [0, h / 2, 0], [w, h, d], color), block("Roof", [0, h + 0.25, 0], [w + 0.6, 0.5, d + 0.6], ROOF)]
    door = obj("Door", [comp("MeshRenderer", shape="box", size=[1.2, 2.2, 0.1], color="#4a3422")],
               position=[0, 1.1, -d / 2 - 0.06])
    return obj(name, children=parts + [door], position=[x, 0, z], rotation=[0, rot, 0])


def crate(name, x, z, s=1.2):
    return block(name, [x, s / 2, z], [s, s, s], "#8a6a3c")


def sandbags(name, x, z, rot=0, height=1.0):
    return block(name, [x, height / 2, z], [3.2, height, 0.8], "#b5a67c", rot)


def terrorist(name, x, z, facing, behave, alert_behave, waypoints=None, alerted=False):
    o = {"name": name, "copy": "Terrorist", "position": [x, 0, z], "rotation": [0, facing, 0],
         "override": {"TerroristAI": {"_StartBehave": behave, "_AlertBehave": alert_behave,
                                      "canAlertOther": alerted}}}
    if waypoints:
        o["children"] = [obj("Waypoints", children=[obj(f"W{i}", position=[round(wx - x, 2), 0, round(wz - z, 2)])
                                                     for i, (wx, wz) in enumerate(waypoints)])]
        o["override"]["TerroristAI"]["wayPoints"] = "./Waypoints"
    return o


def village(i, rng):
    kids = []
    for s in range(5):
        z = 14 + s * 14
        kids.append(house(f"HouseL{s}", -11 - rng.uniform(0, 2), z, rng.uniform(7, 9), rng.uniform(8, 10),
                          rng.uniform(3.5, 6), rng, 90))
        kids.append(house(f"HouseR{s}", 11 + rng.uniform(0, 2), z, rng.uniform(7, 9), rng.uniform(8, 10),
                          rng.uniform(3.5, 6), rng, -90))
    for c in range(6):
        kids.append(crate(f"Crate{c}", rng.uniform(-4, 4), 8 + c * 11 + rng.uniform(-2, 2)))
    kids.append(block("Wreck", [rng.uniform(-3, 3), 0.8, 40], [2.0, 1.6, 4.4], "#5a5f66", rng.uniform(-30, 30)))
    # The street between the two rows of houses.
    return kids, lambda near, far: (rng.uniform(-5.5, 5.5), rng.uniform(near, far)), \
        lambda x, z: abs(x) <= 5.5 and 4 <= z <= 84


def compound(i, rng):
    kids = []
    half = 24
    for side, (x, z, w, d) in enumerate([(0, 40 + half, 2 * half, 1), (-half, 40, 1, 2 * half), (half, 40, 1, 2 * half),
                                         (-half / 2 - 3, 40 - half, half - 6, 1), (half / 2 + 3, 40 - half, half - 6, 1)]):
        kids.append(block(f"Wall{side}", [x, 1.5, z], [w, 3, d], "#bfa982"))
    kids.append(house("Keep", 0, 46, 12, 10, 7, rng))
    for t, (x, z) in enumerate([(-half + 2, 40 + half - 2), (half - 2, 40 + half - 2)]):
        kids.append(obj(f"Tower{t}", children=[
            block("Legs", [0, 2.5, 0], [2.5, 5, 2.5], "#6e5a44"), block("Deck", [0, 5.2, 0], [4, 0.4, 4], "#8a6a3c")],
            position=[x, 0, z]))
    for c in range(8):
        kids.append(crate(f"Crate{c}", rng.uniform(-18, 18), rng.uniform(22, 60)))
    kids.append(sandbags("Sandbags0", -3, 10))
    kids.append(sandbags("Sandbags1", 4, 12, 20))
    # Inside the walls.
    return kids, lambda near, far: (rng.uniform(-21, 21), rng.uniform(max(near, 19), min(far, 62))), \
        lambda x, z: abs(x) <= 21 and 19 <= z <= 62


def ridge(i, rng):
    # The nest's front wall: chest high on the first ridge, so its rounds pass over; knee high after, so the
    # enemy's rounds reach the sniper too.
    kids = [sandbags("Nest", 0, 2, height=curve.nest_height(i)), sandbags("NestL", -2.4, 1, 60),
            sandbags("NestR", 2.4, 1, -60)]
    for h in range(6):
        kids.append(house(f"Hut{h}", rng.uniform(-40, 40), rng.uniform(70, 110), rng.uniform(6, 9), rng.uniform(6, 9),
                          rng.uniform(3, 5), rng, rng.choice([0, 90, 180])))
    for r in range(10):
        s = rng.uniform(1.5, 4)
        kids.append(block(f"Rock{r}", [rng.uniform(-50, 50), s / 3, rng.uniform(20, 110)], [s, s / 1.5, s * 1.2],
                          "#8c8478", rng.uniform(0, 90)))

    def sample(near, far):
        # In front of the nest, within a 70-degree fan.
        a, r = math.radians(rng.uniform(-35, 35)), rng.uniform(near, far)
        return r * math.sin(a), r * math.cos(a)
    return kids, sample, lambda x, z: True


OBJECTIVES = [
    "Clear the village street of {n} gunmen.",
    "Storm the compound and take out {n} terrorists.",
    "Hold the ridge and pick off {n} targets with the sniper rifle.",
]
EYE = 1.65     # the player's eye above the ground
CHEST = 1.2    # where a rifleman aims at a standing man


def place_terrorists(i, rng, kids, sample, area, start, sniper):
    """The level's terrorists on free ground, tuned by the difficulty curve; sniper targets in plain
    sight of the nest. Returns the placed copies and the level's tuning."""
    tune = curve.level(i, sniper)
    blocks = footprints(kids)
    eye = (start[0], EYE, start[2])
    spots = []

    def ok(x, z):
        if any(math.dist((x, z), s) < 3.0 for s in spots):
            return False
        return not sniper or clear_line(blocks, eye, (x, CHEST, z))
    for _ in range(tune["count"]):
        spots.append(pick(rng, blocks, lambda: sample(*tune["band"]), ok))
    placed = []
    for k, (x, z) in enumerate(spots):
        behave = "WALKER" if k % 3 == 1 else "IDLE"
        alert = "FOLLOWER" if (not sniper and k < tune["followers"]) else "WAYPOINTS"

        def near_post():
            a, r = rng.uniform(0, 2 * math.pi), rng.uniform(12, 16)
            return x + r * math.cos(a), z + r * math.sin(a)
        # Patrol points it can reach, on the layout's ground and, on the ridge, in sight of the nest.
        wp = [pick(rng, blocks, near_post, lambda wx, wz: area(wx, wz) and (
            not sniper or clear_line(blocks, eye, (wx, CHEST, wz)))) for _ in range(3)]
        facing = 180 + rng.uniform(-40, 40)
        t = terrorist(f"Terrorist{k}", x, z, round(facing, 1), behave, alert, wp,
                      alerted=k >= tune["count"] - tune["alerted"])
        t["override"]["TerroristAI"].update(tune["fighter"])
        placed.append(t)
        # A low wall between some posts and the player: the body hides, the head and the rifle show.
        d = math.hypot(x - start[0], z - start[2]) or 1
        cx, cz = x - 1.3 * (x - start[0]) / d, z - 1.3 * (z - start[2]) / d
        if k < tune["covered"] and all(math.dist((cx, cz), o) > 2.5 for o in spots if o != (x, z)):
            kids.append(sandbags(f"Cover{k}", round(cx, 2), round(cz, 2),
                                 round(math.degrees(math.atan2(x - start[0], z - start[2])), 1)))
    return placed, tune


def layouts():
    out, designs, catalogue = [], [], []
    for i in range(LEVELS):
        rng = random.Random(1000 + i)
        sniper = i in SNIPER
        kind = 2 if sniper else i % 2
        kids, sample, area = [village, compound, ridge][kind](i, rng)
        start = [0, 0.05, 0 if sniper else -2]
        placed, tune = place_terrorists(i, rng, kids, sample, area, start, sniper)
        root = f"Level{i}"
        kids += placed
        kids.insert(0, obj("Start", position=start))
        out.append(obj(root, children=kids))
        designs.append({"PlayerStartPose": f"/Levels/{root}/Start", "LevelObj": f"/Levels/{root}",
                        "isSniperLevel": sniper, "SniperBullets": tune["sniperRounds"]})
        catalogue.append({"objective": OBJECTIVES[kind].format(n=tune["target"]), "reward": 200 + 50 * i,
                          "target": tune["target"], "isSniperLevel": sniper})
    return out, designs, catalogue


def terrorist_template():
    return obj("Terrorist", [
        comp("TerroristAI", agent=".", model="./Model", muzzle="./Model/Muzzle", FireSound="shot_ak47",
             AlertDialogues=["alert1", "alert2", "alert3"], ShootingDistance=18, FireRate=0.6,
             PlayerDamageApply=4),
        comp("NavMeshAgent", speed=1.5, radius=0.4, height=1.8),
        comp("AudioSource", spatialBlend=1.0)],
        [obj("Model", [comp("ModelRenderer", model="humanoid", color="#5b5a3c", secondaryColor="#3b3a2a",
                            rifle=True)],
             [obj("Muzzle", position=[0.25, 1.35, 0.7], active=False,
                  components=[comp("MeshRenderer", shape="sphere", size=[0.12, 0.12, 0.12], color="#ffd46b")])]),
         obj("Body", [comp("Collider", shape="Capsule", radius=0.35, height=1.8, center=[0, 0.9, 0])],
             layer=CHARACTER_LAYER)], tag="terrorist")


# Where the player holds a weapon, in the eye's space: low and near the middle, so the bottom middle of the
# screen shows the weapon and the corners stay free for the thumbs' controls.
def give_flashes(weapons, path):
    """Gives each firearm under a weapon list its muzzle flash at the barrel's tip and the hit tick;
    `path` is the list's scene path. Running it again replaces what it gave."""
    for w in weapons["children"]:
        barrel = next((ch for ch in w.get("children", []) if ch["name"] == "Barrel"), None)
        if barrel is None:
            continue  # knife and grenade: nothing to flash
        tip = barrel["position"][2] + barrel["components"][0]["fields"]["size"][1] / 2
        flash = obj("Flash", [comp("MuzzleFlash", showFor=0.05),
                              comp("MeshRenderer", shape="sphere", size=[0.06, 0.06, 0.13], color="#fff1b8", glow=True)],
                    [obj("Star", [comp("MeshRenderer", shape="box", size=[0.13, 0.018, 0.01], color="#ffc25a", glow=True)]),
                     obj("Star2", [comp("MeshRenderer", shape="box", size=[0.018, 0.13, 0.01], color="#ffc25a", glow=True)])],
                    position=[0, barrel["position"][1], round(tip + 0.07, 3)], active=False)
        w["children"] = [ch for ch in w["children"] if ch["name"] != "Flash"] + [flash]
        fields = next(c for c in w["components"] if c["type"] == "Weapon")["fields"]
        fields["muzzleFlash"] = path + "/" + w["name"] + "/Flash"
        fields["hitSound"] = "click"  # the tick that goes with the hit marker


def hold_weapons(rig):
    """Arms the guns with their flashes under the level's player (their models and the pose in hand are the
    range's, written by view_models.py)."""
    eye = next(ch for ch in rig["children"] if ch["name"] == "PlayerCamera")
    weapons = next(ch for ch in eye["children"] if ch["name"] == "FPS Weapons")
    give_flashes(weapons, PLAYER + "/PlayerCamera/FPS Weapons")


def player_rig():
    """The kit player from the shooting range, with the game's input bridge in place of the desktop mapper."""
    range_scene = json.loads((ROOT / "content/scenes/range.json").read_text())
    rig = next(o for o in range_scene["objects"] if o["name"] == "FPS Player")
    text = json.dumps(rig).replace("/FPS Player", PLAYER).replace("FPS Camera", "PlayerCamera")
    rig = json.loads(text)
    rig["name"] = "Player"
    rig["position"] = [0, 0.05, 0]
    rig["components"] = [c for c in rig["components"] if c["type"] != "DesktopControls"]
    for c in rig["components"]:
        if c["type"] == "FPSPlayer":
            c.setdefault("fields", {})["respawnDelay"] = 0
        if c["type"] == "FPSHud":  # the level's own health bar, weapon display and blood stand in for the kit's
            c.setdefault("fields", {}).update(showHealth=False, showAmmo=False, showHitFlash=False)
    for weapon in walk(rig):
        fields = weapon.setdefault("fields", {})
        # Grenades and the sniper rifle come from the store (the ownership pass) or a sniper level's loadout.
        if fields.get("displayName") in ("Grenade", "Sniper Rifle"):
            fields.update(haveWeapon=False, ammo=0, bulletsLeft=0)
        if fields.get("displayName") in REACH:
            fields["range"] = REACH[fields["displayName"]]
    rig["components"].append(comp("InputControl", Joystick="/Canvas/Controls/Joystick",
                                  ItemPickUpObj="/Canvas/HUD/PickUp", ItemInfoTxt="/Canvas/HUD/PickUp/Info"))
    rig["children"].append(obj("Hit", [comp("AudioSource", clip="hit")]))
    hold_weapons(rig)
    templates = dict(range_scene["templates"])
    pool = next((o for o in range_scene["objects"] if o["name"] == "Pool"), None)
    return rig, templates, pool


# How far each gun's rounds carry in the levels: the starting MP5 and the handguns are for the street,
# the rifles sold in the store reach across the compound and the ridge.
REACH = {"Pistol": 40, "Revolver": 50, "Shotgun": 30, "MP5": 45, "AK-47": 110, "M4 Rifle": 140, "Sniper Rifle": 600}


def walk(o):
    """Every Weapon component in an object tree."""
    for c in o.get("components", []):
        if c["type"] == "Weapon":
            yield c
    for k in o.get("children", []):
        yield from walk(k)


WEAPON_ICONS = ["icon_knife", "icon_pistol", "icon_revolver", "icon_shotgun", "icon_mp5", "icon_ak47", "icon_m4",
                "icon_sniper"]


def weapon_display():
    """The game's weapon display under the health bar: the weapon in hand and magazine/reserve."""
    return obj("Weapon", [rect([0, 0], [20, 102], [240, 56])], [
        obj("Back", [rect([0, 0], [0, 0], [240, 56]), comp("ControlGraphic", shape="rounded", color="#101820a0",
                                                         rimWidth=0, cornerRadius=14, raycastTarget=False)]),
        image("Icon", [0, 0], [10, 4], [120, 48], "#ffffff", sprite=WEAPON_ICONS[4], raycastTarget=False),
        label("Ammo", [0, 0], [138, 6], [96, 44], "", 28, "MiddleLeft")])


def grenade_count():
    """Grenades left, a badge on the grenade button (hidden with it when none are owned)."""
    return obj("Count", [rect([1, 1], [-6, -6], [36, 28], [1, 1]),
                         comp("ControlGraphic", shape="rounded", color="#d8a030f0", rimWidth=0, cornerRadius=12)],
               [label("Text", [0.5, 0.5], [0, 0], [36, 28], "", 20)])


def scene():
    levels, designs, catalogue = layouts()
    rig, templates, pool = player_rig()
    g = "/Canvas/HUD"
    controller = comp("GameplayController", BulletHit=PLAYER + "/Hit", BloodImg=g + "/Blood", CashTExt=g + "/Cash",
                      Alive=g + "/Alive", Kills=g + "/Kills", TotalKills="/Canvas/Panels/Complete/TotalKills",
                      enimiDeadReward="/Canvas/Effects/KillReward", gamePlayReward=g + "/Reward", TargetTxt=g + "/Target",
                      PlayerHealthBar=g + "/Health", Player=PLAYER, _levelObjectivePanel="/Canvas/Panels/Objective",
                      _levelComplete="/Canvas/Panels/Complete", _levelFailed="/Canvas/Panels/Failed",
                      _levelPaused="/Canvas/Panels/Pause", AllLevels=designs,
                      joyStick="/Canvas/Controls/Joystick", ZoomBtn="/Canvas/Controls/Zoom",
                      fireBtn="/Canvas/Controls/Fire", jumpBtn="/Canvas/Controls/Jump",
                      ChangeWeaponbtn="/Canvas/Controls/Weapon", granadeBtn="/Canvas/Controls/Grenade",
                      SwipeTouch="/Canvas/Prompts/SwipeTouch", PressFire="/Canvas/Prompts/PressFire",
                      PressZoom="/Canvas/Prompts/PressZoom", ChangeWeapon="/Canvas/Prompts/ChangeWeapon",
                      PressJump="/Canvas/Prompts/PressJump", PressGrenade="/Canvas/Prompts/PressGrenade",
                      untaughtControls=["/Canvas/Controls/Crouch", "/Canvas/Controls/Reload"])
    canvas = hud()
    next(c for c in canvas["children"] if c["name"] == "HUD")["children"].append(weapon_display())
    controls = next(c for c in canvas["children"] if c["name"] == "Controls")
    next(c for c in controls["children"] if c["name"] == "Grenade").setdefault("children", []).append(grenade_count())
    objects = [
        obj("Catalogue", [comp("GameData", Missions=[{"name": "Operation Paradrop",
                                                       "description": "Drop behind the lines and clear the valley.",
                                                       "Levels": catalogue}])]),
        obj("Sound", [comp("SoundController", menuMusic="music_menu", ingameMusic="music_ingame",
                           btnClickSound="click", playButtonClick="play_click", rewardSound="reward",
                           gameOverMusic="game_over", gameComplete="level_complete", cashCountSound="cash_count",
                           checkPointSound="checkpoint", audioLoop="/Sound/Music", audioPlayOneShoot="/Sound/Effects")],
            [obj("Music", [comp("AudioSource", loop=True, volume=0.6)]), obj("Effects", [comp("AudioSource")])]),
        obj("Sun", [comp("Light", intensity=1.0)], rotation=[50, -35, 0]),
        obj("Atmosphere", [comp("RenderSettings", fogColor="#d9cfb8", fogStart=70, fogEnd=260, skyZenith="#5d8fc9",
                                skyHorizon="#e6dcc4")]),
        obj("NavMesh", [comp("NavMeshSurface")]),
        # The ground is walked on here and seen as the one slab below, which runs on out to the far plane
        # (the fog takes it to the horizon): two slabs in one plane would make every ground pixel be drawn twice.
        obj("Ground", [comp("Collider", shape="Box", size=[260, 1, 300])], position=[0, -0.5, 50]),
        obj("Horizon", [comp("MeshRenderer", shape="box", size=[1400, 1, 1400], color="#b9a67a")],
            position=[0, -0.5, 50]),
        obj("Game", [comp("GameManager"), controller]),
        rig,
        canvas,
        obj("Levels", children=levels),
    ] + advertising()
    if pool:
        objects.insert(5, pool)
    return {"name": "GamePlay",
            "$comment": "Written by tools/levelgen/levelgen.py; edit the generator, not this file.",
            "templates": {**templates, "Terrorist": terrorist_template()}, "objects": objects}




def advertising():
    """The mediation controller and the banner controller every scene that shows ads carries (the banner
    controller outlives its scene and a later scene's copy removes itself)."""
    return [obj("AdsController", [comp("AdsController")]),
            obj("BannerController", [comp("BannerController", Banner="/BannerTemplate")]),
            obj("BannerTemplate", [comp("FB_Banner")], active=False)]


def write_all():
    scenes = ROOT / "content/scenes"
    (scenes / "level.json").write_text(json.dumps(scene(), indent=1) + "\n")


if __name__ == "__main__":
    write_all()
    print("wrote content/scenes/level.json (the menu: tools/menugen)", file=sys.stderr)
