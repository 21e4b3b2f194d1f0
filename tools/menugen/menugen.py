#!/usr/bin/env python3
"""Writes the main-menu scene content/scenes/menu.json (build index 1): the 3-D backdrop, the menu
controller, the panels of `Menues` (one function each, so more objects can be slotted in), the store with its
weapon cards, the rewarded-video buttons, the return-from-level cover, the cash bar and the focus ring for
keyboard and gamepad players. The catalogue and the sound controller are copied from the level scene, so run
it after tools/levelgen. The interface pictures come from tools/menugen/icons.py. Deterministic; run from
anywhere:
    python3 tools/menugen/menugen.py"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LEVELS = 25
MENU = "/Menu"  # the object holding UIManager
STORE = "/Canvas/Menues/Store"
ADS = "/AdsController"

# One style for every screen: dark navy glass, an orange accent, green for go, red for stop.
NAVY = "#0d1826"
GLASS = "#0f1f33f8"
GLASS_LIGHT = "#1b3350ff"
ORANGE = "#ff9f1c"
GREEN = "#35b24a"
RED = "#d6453d"
BLUE = "#2f7fd1"
GOLD = "#ffcc33"
WHITE = "#ffffff"
MUTED = "#a9bdd3"
KEYS = "#d3e0ee"  # the settings' key list: read at a glance on a phone
DIM = "#000000a0"


# ---------------------------------------------------------------- scene helpers
sys.path.insert(0, str(ROOT / "tools/levelgen"))
from levelgen import bind, comp, obj  # noqa: E402  (the scene tools both generators share)
import promotions  # noqa: E402  (the cross-promotion objects)


def menu_op(op, arg=None):
    return bind(MENU, op, arg, "UIManager")


def rect(anchor, pos, size, pivot=None):
    return comp("UiRect", anchorMin=anchor, anchorMax=anchor, pivot=pivot or [0.5, 0.5], anchoredPosition=pos,
                size=size)


def stretch(inset=0):
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                size=[-2 * inset, -2 * inset])


def label(name, anchor, pos, size, text="", font=24, align="MiddleCenter", color=WHITE, active=True):
    o = obj(name, [rect(anchor, pos, size), comp("Text", text=text, fontSize=font, alignment=align, color=color)])
    if not active:
        o["active"] = False
    return o


def image(name, anchor, pos, size, color=WHITE, sprite=None, children=(), touch=False, pivot=None, **kw):
    fields = {"color": color, "raycastTarget": touch}
    if sprite:
        fields["sprite"] = sprite
    return obj(name, [rect(anchor, pos, size, pivot), comp("Image", **fields)], children, **kw)


def icon(name, size, color=WHITE, pos=(0, 0), anchor=(0.5, 0.5)):
    return image("Icon", list(anchor), list(pos), [size, size], color, f"ui/{name}")


def round_button(name, anchor, pos, diameter, icon_name, color, caption=None, on_click=(), tag=None,
                 caption_size=20, extra=()):
    """The menu's button: a coloured disc with a white icon, its caption under it."""
    kids = [image("Rim", [0.5, 0.5], [0, 0], [diameter, diameter], "#ffffff30", "ring"),
            icon(icon_name, int(diameter * 0.52))]
    if caption:
        kids.append(label("Caption", [0.5, 1], [0, 18], [diameter + 80, 30], caption, caption_size))
    kids.extend(extra)
    o = obj(name, [rect(anchor, pos, [diameter, diameter]), comp("Image", color=color, sprite="circle"),
                   comp("Button", onClick=list(on_click))], kids)
    if tag:
        o["tag"] = tag
    return o


def pill_button(name, anchor, pos, width, caption, color, on_click=(), icon_name=None, font=None, tag=None,
                active=True, caption_name="Label"):
    """A wide button in the pill shape (drawn at the 24:7 shape the picture was made for)."""
    height = round(width * 7 / 24)
    font = font or round(height * 0.42)
    kids = []
    if icon_name:
        kids.append(icon(icon_name, round(height * 0.55), pos=(-width / 2 + height * 0.55, 0)))
        kids.append(label(caption_name, [0.5, 0.5], [height * 0.25, 0], [width - height, height], caption, font))
    else:
        kids.append(label(caption_name, [0.5, 0.5], [0, 0], [width, height], caption, font))
    o = obj(name, [rect(anchor, pos, [width, height]), comp("Image", color=color, sprite="ui/pill"),
                   comp("Button", onClick=list(on_click))], kids)
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    return o


def panel(name, children, dim=False):
    """A full-screen panel of `Menues`: hidden and deaf until the menu fades it in."""
    kids = [obj("Dim", [stretch(), comp("Image", color=DIM)])] if dim else []
    return obj(name, [stretch(), comp("PanelGroup", alpha=0, interactable=False, blocksRaycasts=False)],
               kids + list(children))


def window(name, size, title, children, pos=(0, 0)):
    """A centred glass window with a title strip."""
    return obj(name, [rect([0.5, 0.5], list(pos), size), comp("Image", color=GLASS, sprite="ui/window")],
               [label("Title", [0.5, 0], [0, 44], [size[0] - 120, 50], title, 36, color=ORANGE)] + list(children))


def back_button(on_click=None):
    return round_button("BackBtn", [0, 0], [70, 64], 76, "back", GLASS_LIGHT,
                        on_click=on_click or [menu_op("Back")])


def header(title, subtitle=None):
    kids = [label("Header", [0.5, 0], [0, 60], [700, 60], title, 44, color=WHITE)]
    if subtitle:
        kids.append(label("SubHeader", [0.5, 0], [0, 100], [700, 30], subtitle, 20, color=MUTED))
    return kids


# ---------------------------------------------------------------- content copied from the level scene
def level_objects():
    level = json.loads((ROOT / "content/scenes/level.json").read_text())
    by_name = {o["name"]: o for o in level["objects"]}
    return by_name["Catalogue"], by_name["Sound"]


def catalogue_levels(catalogue):
    return catalogue["components"][0]["fields"]["Missions"][0]["Levels"]


# ---------------------------------------------------------------- the 3-D backdrop
def box(name, pos, size, color, rot=None):
    o = obj(name, [comp("MeshRenderer", shape="box", size=size, color=color)], position=pos)
    if rot is not None:
        o["rotation"] = rot
    return o


def mesh(name, shape, pos, size, color, rot=None):
    o = obj(name, [comp("MeshRenderer", shape=shape, size=size, color=color)], position=pos)
    if rot is not None:
        o["rotation"] = rot
    return o


def helicopter(pos, facing):
    olive, dark, glass = "#4b5a3a", "#2c3426", "#9ec3d6"
    rotor = obj("Rotor", [comp("Rotor", speed=720)], [
        box("BladeA", [0, 0, 0], [9.0, 0.05, 0.3], "#1c1f22"),
        box("BladeB", [0, 0, 0], [0.3, 0.05, 9.0], "#1c1f22")], position=[0, 1.25, 0.2])
    tail_rotor = obj("TailRotor", [comp("Rotor", speed=900)], [
        box("Blade", [0, 0, 0], [1.6, 0.04, 0.15], "#1c1f22")], position=[0.22, 0.55, -5.3], rotation=[0, 0, 90])
    return obj("Helicopter", [comp("Rotor", speed=0, bob=0.35, bobSeconds=3.5)], [
        mesh("Body", "capsule", [0, 0, 0], [1.5, 4.2, 1.5], olive, rot=[90, 0, 0]),
        mesh("Canopy", "sphere", [0, 0.15, 1.45], [1.3, 1.1, 1.4], glass),
        box("Boom", [0, 0.35, -3.4], [0.35, 0.35, 3.6], olive),
        box("Fin", [0, 0.9, -5.1], [0.12, 1.1, 0.7], dark),
        box("Mast", [0, 0.95, 0.2], [0.2, 0.4, 0.2], dark),
        box("SkidL", [-0.7, -1.05, 0.2], [0.08, 0.08, 3.4], dark),
        box("SkidR", [0.7, -1.05, 0.2], [0.08, 0.08, 3.4], dark),
        box("StrutL", [-0.6, -0.8, 0.2], [0.06, 0.5, 0.06], dark),
        box("StrutR", [0.6, -0.8, 0.2], [0.06, 0.5, 0.06], dark),
        rotor, tail_rotor], position=pos, rotation=[4, facing, -6])


def soldier(name, pos, facing, state, rifle=True, color="#4d5a3a"):
    return obj(name, [comp("ModelRenderer", model="humanoid", color=color, secondaryColor="#333a28", rifle=rifle,
                           state=state, cycleSeconds=2.4)], position=pos, rotation=[0, facing, 0])


def backdrop():
    """A village edge at dusk: sand, walls and houses, a helicopter lifting off and two soldiers standing guard,
    seen from a camera that sways slowly."""
    houses = []
    spots = [(-14, 26, 7, 6, 5, 10), (-4, 34, 9, 7, 6, -8), (9, 30, 6, 6, 4.5, 15), (20, 38, 10, 8, 7, -5),
             (-24, 40, 8, 7, 6, 20), (30, 26, 7, 7, 5, -20)]
    walls = ["#c9b48f", "#b89f7a", "#d4c4a4", "#a89070", "#cdb995", "#bfa883"]
    for k, (x, z, w, d, h, r) in enumerate(spots):
        houses.append(obj(f"House{k}", children=[
            box("Walls", [0, h / 2, 0], [w, h, d], walls[k]),
            box("Roof", [0, h + 0.2, 0], [w + 0.6, 0.4, d + 0.6], "#7a4a36"),
            box("Door", [0, 1.1, -d / 2 - 0.01], [1.2, 2.2, 0.05], "#3b2a1e"),
            box("Window", [w / 4, h * 0.62, -d / 2 - 0.01], [1.0, 0.9, 0.05], "#22313d")],
            position=[x, 0, z], rotation=[0, r, 0]))
    props = [box("Crate1", [3.2, 0.6, 9], [1.2, 1.2, 1.2], "#8a6a3e", rot=[0, 20, 0]),
             box("Crate2", [4.3, 0.5, 8.4], [1.0, 1.0, 1.0], "#7c5e36", rot=[0, -10, 0]),
             box("Sandbags1", [-3.5, 0.4, 8], [3.2, 0.8, 0.9], "#a2946e", rot=[0, 12, 0]),
             box("Sandbags2", [-5.6, 0.4, 9.4], [2.4, 0.8, 0.9], "#9a8c66", rot=[0, 50, 0]),
             box("Barrel", [2.2, 0.55, 10.5], [0.8, 1.1, 0.8], "#6a2d24")]
    camera = obj("MenuCamera", [comp("Camera", priority=1, fieldOfView=55)], position=[0, 2.2, -4],
                 rotation=[4, 0, 0])
    return [
        obj("Sun", [comp("Light", intensity=1.1, color="#ffd9a8", ambientColor="#5a6478")], rotation=[28, -50, 0]),
        obj("Atmosphere", [comp("RenderSettings", fogColor="#d7a46e", fogStart=40, fogEnd=160, skyZenith="#27406a",
                                skyHorizon="#f0a860", skyGround="#6b5a44")]),
        camera,
        obj("Backdrop", children=[
            box("Ground", [0, -0.5, 40], [300, 1, 200], "#b39b70"),
            box("Road", [0, 0.01, 30], [6, 0.02, 120], "#8f7d5c")] + houses + props + [
            helicopter([7.5, 6.5, 24], -30),
            soldier("Soldier", [2.6, 0, 5.2], 200, "Idle"),
            soldier("Guard", [-4.5, 0, 12], 150, "Walk", color="#5b5a3c")]),
    ]


# ---------------------------------------------------------------- panels
def main_menu():
    """Home: the title, PLAY, the round buttons to the other panels and the outside pages."""
    row = [("MissionsBtn", "missions", BLUE, "MISSIONS", [menu_op("OpenMenu", "Missions")]),
           ("StoreBtn", "store", ORANGE, "STORE", [menu_op("OpenMenu", "Store")]),
           ("SettingsBtn", "settings", GLASS_LIGHT, "SETTINGS", [menu_op("OpenMenu", "Settings")]),
           ("ClassicBtn", "classic", "#8a5cc7", "CLASSIC", [menu_op("PlayClassic")])]
    buttons = [round_button(n, [0, 1], [110 + 150 * i, -150], 104, ic, col, cap, click)
               for i, (n, ic, col, cap, click) in enumerate(row)]
    pages = [("MoreGamesBtn", "moregames", "MORE GAMES", "MoreGames"), ("RateBtn", "rate", "RATE US", "Rateus"),
             ("PrivacyBtn", "privacy", "PRIVACY", "Privacy")]
    links = [round_button(n, [1, 1], [-400 + 110 * i, -120], 68, ic, GLASS_LIGHT, cap,
                          [menu_op("OnButtonClick", arg)], caption_size=15) for i, (n, ic, cap, arg) in enumerate(pages)]
    return panel("MainMenu", [
        shade(),
        label("Title", [0, 0], [360, 110], [640, 110], "PARADROP", 100, color=ORANGE),
        label("Subtitle", [0, 0], [360, 180], [640, 40], "COMMANDO  STRIKE  FORCE", 26, color=WHITE),
        pill_button("PlayBtn", [0, 0.5], [290, -20], 380, "PLAY", GREEN, [menu_op("OpenMenu", "LevelSelection")],
                    icon_name="play", font=50),
    ] + buttons + links + [
        round_button("ExitBtn", [1, 1], [-70, -120], 68, "exit", RED, "EXIT", [menu_op("OpenMenu", "ExitMenu")],
                     caption_size=15)] + promotions.main_menu_promotions("/Canvas/Menues/MainMenu"))


def shade():
    """A dark wash behind the home panel's column that fades out towards the backdrop."""
    strips = [image(f"Strip{k}", [0, 0], [560 + 16 * k, 0], [16, 0], f"#0d1826{0x90 - 9 * k:02x}", pivot=[0, 0])
              for k in range(16)]
    for s_ in strips:
        s_["components"][0]["fields"].update(anchorMax=[0, 1])
    body = image("Body", [0, 0], [0, 0], [560, 0], "#0d182690", pivot=[0, 0])
    body["components"][0]["fields"].update(anchorMax=[0, 1])
    return obj("Shade", children=[body] + strips)


def exit_menu():
    """Quit or stay."""
    return panel("ExitMenu", [window("Window", [620, 360], "QUIT GAME?", [
        label("Question", [0.5, 0.5], [0, -30], [520, 80], "The valley still needs you, soldier. Leave now?", 24,
              color=MUTED),
        # STAY first: the keys' focus starts on the first of equal buttons, and it must not start on QUIT.
        pill_button("StayBtn", [0.5, 1], [140, -80], 220, "STAY", GREEN, [menu_op("Back")], icon_name="check"),
        pill_button("QuitBtn", [0.5, 1], [-140, -80], 220, "QUIT", RED, [menu_op("quitApplication")], icon_name="exit")])],
        dim=True)


def settings_menu():
    """Sound and music switches, the aim sensitivity of the pause panel, and the controls (read only)."""
    popup = "/Canvas/Menues/Settings/Window"
    toggles = [round_button("SoundBtn", [0.5, 0], [-230, 150], 96, "sound_on", BLUE, "SOUND",
                            [bind(popup, "SoundBtnClick", component="SettingsPopUp")]),
               round_button("MusicBtn", [0.5, 0], [-90, 150], 96, "music_on", BLUE, "MUSIC",
                            [bind(popup, "MusicBtnClick", component="SettingsPopUp")])]
    slider = obj("AimSlider", [rect([0.5, 0], [160, 175], [260, 18]), comp("Image", color="#0a1422", sprite="ui/bar"),
                               comp("Slider", minValue=1, maxValue=10, value=3, fillRect=popup + "/AimSlider/Fill",
                                    handleRect=popup + "/AimSlider/Handle",
                                    onValueChanged=[bind(popup, "updateSliderValue", component="LevelPause")])],
                 [obj("Fill", [comp("UiRect", anchorMin=[0, 0], anchorMax=[0.3, 1], pivot=[0, 0.5],
                                    anchoredPosition=[0, 0], size=[0, 0]),
                               comp("Image", color=ORANGE, sprite="ui/bar", raycastTarget=False)]),
                  obj("Handle", [comp("UiRect", anchorMin=[0.3, 0.5], anchorMax=[0.3, 0.5], pivot=[0.5, 0.5],
                                      anchoredPosition=[0, 0], size=[40, 40]),
                                 comp("Image", color=WHITE, sprite="circle", raycastTarget=False)])])
    aim = [icon("aim", 36, ORANGE, pos=(50, 125), anchor=(0.5, 0)) | {"name": "AimIcon"},
           label("AimLabel", [0.5, 0], [150, 125], [160, 30], "AIM SPEED", 20, align="MiddleLeft"),
           label("AimValue", [0.5, 0], [250, 125], [80, 30], "3.0", 24, align="MiddleRight", color=ORANGE),
           slider]
    win = window("Window", [700, 500], "SETTINGS", toggles + aim + [
        image("Rule", [0.5, 0], [0, 272], [620, 2], "#ffffff30"),
        icon("keyboard", 34, MUTED, pos=(-280, 306), anchor=(0.5, 0)) | {"name": "KeysIcon"},
        label("KeysTitle", [0.5, 0], [-100, 306], [300, 30], "CONTROLS", 20, align="MiddleLeft", color=WHITE),
        obj("Bindings", [rect([0.5, 0], [-150, 410], [300, 150]),
                         comp("Text", fontSize=19, alignment="UpperLeft", color=KEYS),
                         comp("InputBindingsText", secondColumn=popup + "/Bindings2")]),
        obj("Bindings2", [rect([0.5, 0], [160, 410], [300, 150]),
                          comp("Text", fontSize=19, alignment="UpperLeft", color=KEYS)]),
        round_button("CloseBtn", [1, 0], [-20, 20], 64, "close", RED, on_click=[menu_op("Back")])])
    win["components"] += [
        comp("SettingsPopUp", btnImgList=["ui/sound_on", "ui/sound_off", "ui/music_on", "ui/music_off"],
             soundImg=popup + "/SoundBtn/Icon", musicImg=popup + "/MusicBtn/Icon"),
        comp("LevelPause", SenSlider=popup + "/AimSlider", senTxt=popup + "/AimValue")]
    return panel("Settings", [win], dim=True)


def missions_menu():
    """The mission board: the campaign from the catalogue, and the operations still to come."""
    def card(name, x, title, text, locked, on_click=()):
        kids = [image("Badge", [0.5, 0], [0, 80], [96, 96], ORANGE if not locked else "#55657a", "circle",
                      [icon("lock" if locked else "missions", 56)]),
                label("Name", [0.5, 0], [0, 160], [280, 40], title, 26, color=WHITE if not locked else MUTED),
                label("Description", [0.5, 0], [0, 230], [270, 90], text, 18, color=MUTED)]
        comps = [rect([0.5, 0.5], [x, 20], [310, 400]), comp("Image", color=GLASS if locked else GLASS_LIGHT,
                                                            sprite="ui/card")]
        if not locked:
            kids.append(pill_button("GoBtn", [0.5, 1], [0, -50], 220, "DEPLOY", GREEN, on_click, icon_name="play"))
            comps.append(comp("Button", onClick=list(on_click)))
        else:
            kids.append(label("Soon", [0.5, 1], [0, -50], [240, 40], "COMING SOON", 22, color=ORANGE))
        return obj(name, comps, kids)
    deploy = [menu_op("OpenMenu", "LevelSelection")]
    return panel("Missions", header("MISSIONS", "Choose your operation") + [back_button(),
        card("Mission1", -340, "", "", False, deploy),
        card("Mission2", 0, "Desert Fox", "Hunt the convoy across the dunes.", True),
        card("Mission3", 340, "Night Owl", "A rescue behind the lines, after dark.", True)])


def level_grid(levels):
    """The 25 level discs under `LevelParent` (5 x 5), each with its lock overlay from level 1 on, and the grid's
    last child, a hint that is not a level button."""
    size, gap = 76, 14
    kids = []
    for i in range(LEVELS):
        col, row = i % 5, i // 5
        x = (col - 2) * (size + gap)
        y = (row - 2) * (size + gap)
        extra = [label("Number", [0.5, 0.5], [0, 0], [size, size], str(i + 1), 30, color=NAVY),
                 image("Selected", [0.5, 0.5], [0, 0], [size + 16, size + 16], GREEN, "ring", active=False)]
        if levels[i]["isSniperLevel"]:
            extra.append(image("Scope", [0, 0], [10, 10], [30, 30], BLUE, "circle", [icon("aim", 22, WHITE)]))
        if i > 0:
            extra.append(image("Lock", [1, 1], [-10, -10], [36, 36], NAVY, "circle", [icon("lock", 22, WHITE)]))
        kids.append(obj(f"Level{i + 1}", [rect([0.5, 0.5], [x, y], [size, size]),
                                           comp("Image", color=WHITE, sprite="ui/level"),
                                           comp("Button", onClick=[menu_op("SelectLevel", i)])], extra))
    kids.append(label("Hint", [0.5, 1], [0, 22], [470, 30], "Win a level to open the next one", 17, color=MUTED))
    return obj("LevelParent", [rect([0.5, 0.5], [-230, 34], [470, 470]), comp("Image", color=GLASS, sprite="ui/card")],
               kids)


def level_info():
    """The brief of the level tapped: typed objective, level and reward, the start panel, the unlock video."""
    p = "/Canvas/Menues/LevelSelection/Info"
    return obj("Info", [rect([0.5, 0.5], [310, 34], [420, 470]), comp("Image", color=GLASS, sprite="ui/card")], [
        label("InfoTitle", [0.5, 0], [0, 40], [380, 40], "BRIEFING", 28, color=ORANGE),
        label("LevelTxt", [0.5, 0], [0, 90], [380, 36], "", 26),
        obj("Description", [rect([0.5, 0], [0, 170], [380, 110]),
                            comp("Text", text="Tap a level to read its orders.", fontSize=21,
                                 alignment="UpperCenter", color=MUTED)]),
        image("RewardIcon", [0.5, 0], [-40, 260], [34, 34], GOLD, "ui/coin", active=False),
        label("RewardTxt", [0.5, 0], [40, 260], [100, 36], "", 26, align="MiddleLeft", color=GOLD),
        obj("GameStartPanel", [rect([0.5, 0], [0, 320], [380, 50])], [
            label("Go", [0.5, 0.5], [0, 0], [380, 50], "GET READY...", 28, color=GREEN)], active=False),
        pill_button("UnlockVideoBtn", [0.5, 1], [0, -72], 280, "UNLOCK NEXT", BLUE,
                    [bind(ADS, "levelsVideos", component="VireoRewardedVideoCalling"),
                     bind(ADS, "ShowRewardedAd", component="VireoRewardedVideoCalling")], icon_name="video", font=26),
        label("UnlockHint", [0.5, 1], [0, -14], [380, 24], "Watch a video to open the next level", 15, color=MUTED)])


def level_selection(levels):
    return panel("LevelSelection", header("SELECT LEVEL") + [back_button(), level_grid(levels), level_info()])


def mission_level_selection(n):
    """A mission's own level page; the campaign's one progress track lives on "LevelSelection"."""
    return panel(f"Mission{n}LevelSelection", header(f"MISSION {n}") + [back_button(),
        pill_button("LevelsBtn", [0.5, 0.5], [0, 0], 300, "LEVELS", GREEN, [menu_op("OpenMenu", "LevelSelection")],
                    icon_name="play")])


# ---------------------------------------------------------------- the store
GUNS = [  # slot order of the buy and watch-video buttons: mp5, ak47, m4rifle, shotgun, sniperrifle
    # (card name, item id, title, details, price, grant tag, video request)
    ("MP5", "mp5", "HK MP5", "Powerfull gun with high accuracy & damage", 0, "gun2", "mp5"),
    ("AK47", "ak47", "AK-47", "Hard-hitting assault rifle for close and mid range", 1500, "gun3", "ak47"),
    ("M4", "m4rifle", "M4 RIFLE", "Steady automatic rifle with a fast fire rate", 2500, "gun4", "m416"),
    ("Shotgun", "shotgun", "SHOTGUN", "Eight pellets a shot: clears a room at once", 200, "gun1", "shootgun"),
    ("Sniper", "sniperrifle", "SNIPER RIFLE", "One shot, one kill, from across the valley", 3500, "gun5", "sniper"),
]
EXTRAS = [
    ("Grenades", "grenades", "GRENADES", "A belt of frag grenades for every level", 1000, "gun6", "grenade"),
    ("UnlockAll", "unlock_guns", "ALL GUNS", "Every weapon of the armoury, in every level", 8000, "gun7", "store"),
]
CARD_ORDER = ["MP5", "Shotgun", "AK47", "M4", "Sniper"]  # cheapest first on the shelf


def card_rect(x):
    """A store card: hung from the top under the tabs, short enough that LET'S GO fits under it on the shortest
    window (21:9 with the banner up)."""
    return rect([0.5, 0], [x, 190 + 150], [208, 300])


def purchase_flash():
    """A white sheet over the whole card that the store flashes and fades when the card is bought."""
    return obj("Flash", [stretch(), comp("Image", color="#fff1c4cc", sprite="ui/card", raycastTarget=False),
                         comp("FlashFade")], active=False)


def gun_card(card, x, sub):
    name, item, title, details, price, tag, video = card
    path = f"{STORE}/{sub}/{name}"
    picture = f"weapons/{item}"
    kids = [image("Picture", [0.5, 0], [0, 72], [196, 98], WHITE, picture)
            if (ROOT / "content/textures" / f"{picture}.png").exists() else obj("Picture"),
            label("Name", [0.5, 0], [0, 138], [200, 34], title, 22),
            obj("Details", [rect([0.5, 0], [0, 180], [188, 50]),
                            comp("Text", fontSize=15, alignment="UpperCenter", color=MUTED)]),
            label("Owned", [0.5, 1], [0, -72], [180, 40], "OWNED", 24, color=GREEN),
            pill_button("BuyBtn", [0.5, 1], [0, -72], 168, str(price), ORANGE, icon_name="coin", font=22, tag=tag,
                        caption_name="Price")]
    if video:
        kids.append(pill_button("VideoBtn", [0.5, 1], [0, -28], 134, "FREE", BLUE,
                                [bind(ADS, video, component="VireoRewardedVideoCalling"),
                                 bind(ADS, "ShowRewardedAd", component="VireoRewardedVideoCalling")],
                                icon_name="video", font=16))
    kids.append(purchase_flash())
    record = {"name": title, "details": details, "LocalValue": price, "ProductID": item,
              "nameTxt": path + "/Name", "detaiksTxt": path + "/Details", "localPriceTxt": path + "/BuyBtn/Price",
              "buyLocalBtn": path + "/BuyBtn"}
    return obj(name, [card_rect(x), comp("Image", color=GLASS_LIGHT, sprite="ui/card")],
               kids), record


def store_menu():
    """The armoury: gun cards and extras on two tabs, the cash, the not-enough-cash notice and LET'S GO."""
    records, gun_cards, extra_cards = [], {}, []
    for k, name in enumerate(CARD_ORDER):
        card = next(c for c in GUNS if c[0] == name)
        o, rec = gun_card(card, (k - 2) * 220, "GunStore")
        gun_cards[name] = o
        records.append(rec)
    for k, card in enumerate(EXTRAS):
        o, rec = gun_card(card[:6] + (None,), (k - 1) * 260, "ItemStore")
        o["children"][0] = image("Picture", [0.5, 0], [0, 70], [100, 100], GOLD, f"ui/{card[6]}")
        extra_cards.append(o)
        records.append(rec)
    cash_video = obj("CashVideo", [card_rect(260),
                                   comp("Image", color=GLASS_LIGHT, sprite="ui/card")], [
        image("Picture", [0.5, 0], [0, 80], [110, 110], GOLD, "ui/coin"),
        label("Name", [0.5, 0], [0, 158], [200, 34], "+100 CASH", 24, color=GOLD),
        label("Details", [0.5, 0], [0, 200], [188, 50], "Watch a short video for free cash", 15, color=MUTED),
        pill_button("VideoBtn", [0.5, 1], [0, -50], 168, "WATCH", BLUE, menu_video_bindings(), icon_name="video",
                    font=20)])
    def sub(n, tab_x, kids):
        """A sub-panel, with the underline that marks its tab."""
        mark = image("TabMark", [0.5, 0], [tab_x, 178], [120, 6], ORANGE, "ui/bar")
        return obj(n, [stretch(), comp("PanelGroup", alpha=0, interactable=False, blocksRaycasts=False)],
                   [mark] + kids)
    slots = {"MP5": 0, "AK47": 1, "M4": 2, "Shotgun": 3, "Sniper": 4}
    by_slot = sorted(slots, key=slots.get)
    buy = [f"{STORE}/GunStore/{n}/BuyBtn" for n in by_slot]
    videos = [f"{STORE}/GunStore/{n}/VideoBtn" for n in by_slot]
    tabs = [pill_button("GunsTab", [0.5, 0], [-110, 140], 200, "GUNS", GLASS_LIGHT,
                        [bind(STORE, "OpenSubmenu", "GunStore", "StoreUIManager")], font=22),
            pill_button("ItemsTab", [0.5, 0], [110, 140], 200, "EXTRAS", GLASS_LIGHT,
                        [bind(STORE, "OpenSubmenu", "ItemStore", "StoreUIManager")], font=22)]
    notice = notice_box("NotEnoughCash", "#1a0d0dff", RED, [
        image("Coin", [0, 0.5], [70, 0], [64, 64], GOLD, "ui/coin"),
        label("Text", [0.5, 0.5], [40, -20], [420, 40], "NOT ENOUGH CASH!", 30, color=RED),
        label("Hint", [0.5, 0.5], [40, 22], [420, 40], "Win levels or watch a video to earn more.", 19, color=WHITE)])
    # The sub-panels go first: once shown they catch the touches on their whole rectangle, so the header, the
    # back button and the tabs are drawn after them, on top.
    store = panel("Store", [
        sub("GunStore", -110, [gun_cards[n] for n in CARD_ORDER]),
        sub("ItemStore", 110, extra_cards + [cash_video])] + header("STORE") + [back_button()] + tabs + [
        pill_button("LetsGoBtn", [0.5, 1], [0, -50], 260, "LET'S GO!", GREEN, [menu_op("OpenMenu", "LevelSelection")],
                    icon_name="play", active=False),
        notice])
    store["components"].append(comp("StoreUIManager", Submenues=[STORE + "/GunStore", STORE + "/ItemStore"],
                                    TotalPlayerCashTxt="/Canvas/CashBar/Cash", totalPurchaseables=records,
                                    BuyBtns=buy, RewardedBtns=videos, ImageCOin=STORE + "/NotEnoughCash",
                                    LetsGoBtn=STORE + "/LetsGoBtn"))
    return store


def menu_video_bindings():
    return [bind(ADS, "menuVideos", component="VireoRewardedVideoCalling"),
            bind(ADS, "ShowRewardedAd", component="VireoRewardedVideoCalling")]


# ---------------------------------------------------------------- always on top
def cash_bar():
    """The cash balance, on every panel, with the +100 video beside it."""
    return obj("CashBar", [rect([1, 0], [-190, 56], [250, 62]), comp("Image", color=GLASS, sprite="ui/bar")], [
        image("Coin", [0, 0.5], [34, 0], [46, 46], GOLD, "ui/coin"),
        label("Cash", [0, 0.5], [120, 0], [130, 50], "0", 30, align="MiddleLeft", color=GOLD),
        round_button("CashVideoBtn", [1, 0.5], [-30, 0], 58, "video", GREEN, on_click=menu_video_bindings(),
                     # A gold badge on the button's foot, so the pay reads as part of the offer.
                     extra=[image("PlusBadge", [0.5, 1], [0, 8], [68, 28], GOLD, "ui/pill",
                                  [label("Plus", [0.5, 0.5], [0, 0], [68, 28], "+100", 19, color=NAVY)])]),
        obj("Flash", [stretch(), comp("Image", color="#fff1c4cc", sprite="ui/bar", raycastTarget=False),
                      comp("FlashFade", seconds=0.6)], active=False)])


def no_video_notice():
    """Said for a moment when a watch-video button finds no video to play."""
    return notice_box("NoVideoNotice", "#0f1f33ff", BLUE, [
        image("Badge", [0, 0.5], [70, 0], [72, 72], BLUE, "circle", [icon("video", 40)]),
        label("Text", [0.5, 0.5], [40, -20], [420, 40], "NO VIDEO RIGHT NOW", 30, color=WHITE),
        label("Hint", [0.5, 0.5], [40, 22], [420, 40], "Try again in a moment.", 19, color=MUTED)])


def notice_box(name, color, rim, children):
    """A short message in the middle of the screen, hidden until said: a solid box with a coloured rim."""
    return obj(name, [rect([0.5, 0.5], [0, 0], [560, 150])], [
        image("Rim", [0.5, 0.5], [0, 0], [568, 158], rim, "ui/notice"),
        image("Body", [0.5, 0.5], [0, 0], [560, 150], color, "ui/notice")] + children, active=False)


def spinner(pos, radius=30, dots=8):
    """Dots in a ring that light up in turn (DotSpinner)."""
    kids = [image(f"Dot{k}", [0.5, 0.5], [round(radius * math.sin(2 * math.pi * k / dots), 1),
                                         round(-radius * math.cos(2 * math.pi * k / dots), 1)], [14, 14], ORANGE,
                  "circle") for k in range(dots)]
    return obj("Spinner", [rect([0.5, 0.5], pos, [2 * radius + 14, 2 * radius + 14]), comp("DotSpinner")], kids)


def loading_cover():
    """Covers the menu on the way back from a finished level."""
    return obj("LoadingPanel2", [stretch(), comp("Image", color=NAVY), comp("PanelGroup")], [
        label("Title", [0.5, 0.5], [0, -60], [800, 100], "PARADROP", 80, color=ORANGE),
        label("Text", [0.5, 0.5], [0, 30], [800, 40], "MISSION DEBRIEF...", 28),
        spinner([0, 120]),
        label("Tip", [0.5, 1], [0, -60], [900, 30], "Tip: a sniper level gives you the rifle and a few bullets, "
              "so make every shot count.", 18, color=MUTED)], active=False)


def canvas(levels):
    menues = obj("Menues", children=[main_menu(), exit_menu(), settings_menu(), missions_menu(),
                                     level_selection(levels)] +
                 [mission_level_selection(n) for n in (1, 2, 3)] + [store_menu()])
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5),
                          comp("ButtonClickSounds")], [
        obj("Vignette", [stretch(), comp("Image", color="#0d182640", raycastTarget=False)]),
        menues, cash_bar(), no_video_notice(), promotions.splash("/Canvas"), loading_cover(),
        obj("Focus", [stretch(), comp("FocusNavigator", onBack=[menu_op("Back")], color=WHITE,
                                      wideSprite="ui/pill_ring")])])


def menu_controller(catalogue):
    m = "/Canvas/Menues"
    panels = ["MainMenu", "ExitMenu", "Settings", "Missions", "LevelSelection", "Mission1LevelSelection",
              "Mission2LevelSelection", "Mission3LevelSelection", "Store"]
    grid = m + "/LevelSelection/LevelParent"
    info = m + "/LevelSelection/Info"
    return obj("Menu", [comp("UIManager", Menues=[f"{m}/{p}" for p in panels], StorePanel=m + "/Store",
                             settingsPanel=m + "/Settings/Window", exitPanel=m + "/ExitMenu/Window",
                             loadingPanel2="/Canvas/LoadingPanel2",
                             MissionTitleTxt=m + "/Missions/Mission1/Name",
                             MissionDescriptionTxt=m + "/Missions/Mission1/Description", LevelParent=grid,
                             lockButtons=[f"{grid}/Level{i + 1}/Lock" for i in range(1, LEVELS)],
                             DescriptionTxt=info + "/Description", LevelTxt=info + "/LevelTxt",
                             RewardTxt=info + "/RewardTxt", RewardIcon=info + "/RewardIcon",
                             GameStartPanel=info + "/GameStartPanel",
                             typingSpeed=0.03)])


def advertising():
    """The mediation controller with the rewarded-video controller beside it, and the banner controller."""
    store = [f"{STORE}/GunStore/{n}/VideoBtn" for n in ("MP5", "AK47", "M4", "Shotgun", "Sniper")]
    return [obj("AdsController", [comp("AdsController"),
                                  comp("VireoRewardedVideoCalling", mStoreUIManager=STORE, mUimanager=MENU,
                                       rewardBtn=store, noVideoNotice="/Canvas/NoVideoNotice",
                                       cashFlash="/Canvas/CashBar/Flash")]),
            obj("BannerController", [comp("BannerController", Banner="/BannerTemplate")]),
            obj("BannerTemplate", [comp("FB_Banner")], active=False)]


def scene():
    catalogue, sound = level_objects()
    levels = catalogue_levels(catalogue)
    return {"name": "Menu",
            "$comment": "Written by tools/menugen/menugen.py; edit the generator, not this file.",
            "objects": [catalogue, sound] + advertising() + backdrop() + [menu_controller(catalogue),
                                                                          canvas(levels),
                                                                          promotions.native()]}


def main():
    out = ROOT / "content/scenes/menu.json"
    out.write_text(json.dumps(scene(), indent=1) + "\n")
    print(f"wrote {out.relative_to(ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
