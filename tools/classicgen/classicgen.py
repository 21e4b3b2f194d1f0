#!/usr/bin/env python3
"""Writes the classic front end, content/scenes/classic.json: the start page, the soldier shop with two
soldiers in their outfits, the weapon carousel and gun shop, the weapon-or-armour branch, the armour page and
the level grid, over a small hangar with the soldiers standing in it. Run from anywhere:
    python3 tools/classicgen/classicgen.py
The output is deterministic."""
import json
from pathlib import Path

from shapes import (AMBER, BLUE, BLUE_DARK, GOLD, GREEN, MUTED, RED, WHITE, at, bar, bind, box, card, comp,
                    disc, icon, inactive, obj, pill, round_button, screen, stretch, text)

ROOT = Path(__file__).resolve().parents[2]
C = "/Canvas"
SOUND = "click"
GRID_LEVELS = 15

SOLDIERS = [
    # name, role, outfit (uniform, gear), price, stats (armour, speed, aim)
    ("RANGER", "Woodland recon. Light on his feet, sharp at range.", ("#56653a", "#2c331f"), 2000, (0.55, 0.85, 0.8)),
    ("SPECTRE", "Urban assault. Heavy plates, close-quarters killer.", ("#3c4656", "#16191f"), 5000, (0.9, 0.6, 0.7)),
]

GUNS = [
    # carousel place: (gun number, name, blurb, price or None when free, stats (damage, rate, range), colour)
    (1, "VX-9 SMG", "Compact and fast. Sprays the room clean.", 500, (0.45, 0.95, 0.4), "#8d98a6"),
    (2, "KR-47 RIFLE", "Heavy rounds that reach across the valley.", 1000, (0.8, 0.65, 0.8), "#a07c52"),
    (3, "P-11 SIDEARM", "Issued to every soldier. Always on the belt.", None, (0.3, 0.45, 0.3), "#6f7780"),
]


def startpanel_call(op, arg=None):
    return [bind(C, op, arg, "StartPanel")]


def next_button(name, op_bind, caption="NEXT", kind="next", color=GREEN):
    return round_button(name, [-96, -112], 112, kind, op_bind, caption, color=color, anchor=(1, 1))


# ------------------------------------------------------------------ the 3-D hangar behind the pages
def soldier(name, pos, outfit, yaw=180, active=True, state="Idle"):
    o = obj(name, [comp("ModelRenderer", model="humanoid", color=outfit[0], secondaryColor=outfit[1], state=state,
                        cycleSeconds=2.4)], position=pos, rotation=[0, yaw, 0])
    return o if active else inactive(o)


def world():
    def block(name, pos, size, color):
        return obj(name, [comp("MeshRenderer", shape="box", size=size, color=color)], position=pos)

    stage = [-0.95, 0, 0]

    def platform():
        return [obj("Platform", [comp("MeshRenderer", shape="cylinder", size=[1.5, 0.12, 1.5], color="#2a3a4a")],
                    position=[stage[0], 0.06, stage[2]]),
                obj("PlatformRim", [comp("MeshRenderer", shape="cylinder", size=[1.62, 0.08, 1.62], color="#d9a43a")],
                    position=[stage[0], 0.03, stage[2]])]
    return [
        obj("Atmosphere", [comp("RenderSettings", skyZenith="#223347", skyHorizon="#8c7a5c", fogMode="Linear",
                                fogColor="#4a4a44", fogStart=12, fogEnd=40)]),
        obj("Camera", [comp("Camera", fieldOfView=52, priority=1)], position=[0, 1.25, -3.6], rotation=[6, 0, 0]),
        obj("Sun", [comp("Light", color="#fff2dc", intensity=1.3, ambientColor="#8890a0")], rotation=[40, -35, 0]),
        obj("Hangar", children=[
            block("Floor", [0, -0.05, 6], [30, 0.1, 30], "#5d605a"),
            block("BackWall", [0, 3, 9], [30, 6.5, 0.3], "#51677a"),
            block("LeftWall", [-7, 3, 4], [0.3, 6.5, 14], "#475a6b"),
            block("RightWall", [7, 3, 4], [0.3, 6.5, 14], "#475a6b"),
            block("Stripe", [0, 0.02, 2.2], [12, 0.02, 0.18], "#d9a43a"),
            block("CrateA", [2.4, 0.5, 3.2], [1, 1, 1], "#7a5a34"),
            block("CrateB", [3.3, 0.4, 3.6], [0.8, 0.8, 0.8], "#6d5030"),
            block("CrateC", [2.8, 1.35, 3.4], [0.7, 0.7, 0.7], "#81603a"),
            block("Locker", [-3.4, 1.1, 5.5], [1.6, 2.2, 0.6], "#44525e"),
        ]),
        # The soldiers on sale (shown by the start panel with the soldier page) and the armour on show.
        inactive(obj("Palyers", children=[soldier(f"Soldier{i + 1}", stage, s[2], active=i == 0)
                                          for i, s in enumerate(SOLDIERS)] + platform())),
        inactive(obj("ArmourModel", children=[soldier("Soldier", stage, ("#7d6b4c", "#232629"), yaw=200)] + platform())),
    ]


# ------------------------------------------------------------------ pages
def coin_badge():
    """The coin balance, over every page."""
    return obj("CoinBadge", [comp("UiRect", anchorMin=[1, 0], anchorMax=[1, 0], pivot=[1, 0.5],
                                  anchoredPosition=[-24, 46], size=[220, 60]), comp("Image", color="#00000000")], [
        disc("LeftEnd", [-80, 0], 60, "#263a50"),
        box("Middle", [0, 0], [160, 60], "#263a50"),
        disc("RightEnd", [80, 0], 60, "#263a50"),
        obj("CoinAt", [at([-80, 0], [60, 60])], [icon("coin", 56)]),
        text("Coins", [24, 0], [150, 50], "5000", 30, GOLD),
    ])


def start_page():
    return screen("StartPanel", "CLASSIC OPERATIONS", [
        text("Title", [0, -150], [900, 100], "PARADROP", 92, AMBER),
        text("Subtitle", [0, -78], [900, 40], "Choose a soldier, arm him and pick your level", 26, WHITE),
        round_button("StartBtn", [0, 60], 168, "play", startpanel_call("StartButton"), "START", color=GREEN),
        pill("LoadoutBtn", [0, 232], [250, 64], "LOADOUT", startpanel_call("OpenWeaponOrArmour"), color=BLUE,
             kind="shield"),
        # The two soldiers on sale stand either side of the start page, in the hangar behind it.
        obj("Showcase", children=[soldier(f"Soldier{i + 1}", [(-2.6, 2.6)[i], 0, 1.0], s[2], yaw=(165, 195)[i])
                                  for i, s in enumerate(SOLDIERS)]),
    ], back=("home", [bind("/Loader", "Load", component="SceneLoader")]), active=True, dim="#0b131c60")


def soldier_card(i, s):
    """What shows with soldier i: its card, and a ring round its pick button."""
    name, role, outfit, price, stats = s
    ring = disc("Picked", [96 + i * 150, -112], 122, AMBER, "ring", anchor=(0, 1))
    return obj(f"Info{i + 1}", [stretch()], [ring, card("Card", [-262, -16], [440, 400], [
        text("Name", [0, -150], [400, 56], name, 44, AMBER),
        text("Role", [0, -98], [390, 60], role, 19, MUTED),
        bar("Armour", [0, -34], 360, stats[0], "ARMOUR"),
        bar("Speed", [0, 18], 360, stats[1], "SPEED"),
        bar("Aim", [0, 70], 360, stats[2], "AIM"),
        # Under the buy button: shown once the buy button goes.
        text("Owned", [0, 146], [300, 60], "OWNED", 30, GREEN),
        pill(f"Buy{i + 1}", [0, 146], [300, 70], f"BUY  {price}",
             [bind(C + "/CharacterSelection", f"BuyButtonP{i + 1}", component="PlayerSelectionManger")],
             color=GREEN, kind="coin"),
    ], anchor=(1, 0.5))])


def soldier_page():
    page = screen("CharacterSelection", "CHOOSE YOUR SOLDIER", [
        round_button(f"Pick{i + 1}", [96 + i * 150, -112], 104, "person",
                     [bind(C + "/CharacterSelection", "PlayerSelection", i, "PlayerSelectionManger")], s[0],
                     color=s[2][0], anchor=(0, 1))  # each in his uniform's colour
        for i, s in enumerate(SOLDIERS)] + [soldier_card(i, s) for i, s in enumerate(SOLDIERS)] + [
        next_button("Next", startpanel_call("CharacterNext")),
    ], back=("back", startpanel_call("BackofCharacterSelection")), dim=False)
    page["components"].append(comp("AudioSource"))
    page["components"].append(comp("PlayerSelectionManger", selectPlayer=SOUND, displayScore=C + "/CoinBadge/Coins",
                                   buyButtons=[C + f"/CharacterSelection/Info{i + 1}/Card/Buy{i + 1}" for i in range(2)],
                                   playerInfo=[C + f"/CharacterSelection/Info{i + 1}" for i in range(2)],
                                   players=[f"/Palyers/Soldier{i + 1}" for i in range(2)]))
    return page


def gun_silhouette(colour):
    """A rifle side view from rectangles."""
    return obj("Gun", [comp("UiRect", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5],
                            anchoredPosition=[0, -100], size=[380, 130])], [
        box("Stock", [-150, 6], [80, 40], colour),
        box("StockJoin", [-104, -2], [30, 26], colour),
        box("Body", [-20, -6], [150, 40], colour),
        box("Rail", [-20, -30], [110, 8], "#2b2f33"),
        box("Scope", [-20, -42], [84, 18], "#2b2f33"),
        box("Grip", [-50, 30], [24, 44], "#2b2f33"),
        box("Mag", [14, 34], [30, 52], "#2b2f33"),
        box("Guard", [90, -4], [70, 26], "#3a3f44"),
        box("Barrel", [150, -8], [70, 10], "#2b2f33"),
        box("Muzzle", [188, -8], [12, 16], "#1c1f22"),
    ])


def gun_card(place, gun):
    number, name, blurb, price, stats, colour = gun
    children = [
        gun_silhouette(colour),
        text("Name", [0, -8], [500, 50], name, 36, AMBER),
        text("Blurb", [0, 28], [500, 30], blurb, 19, MUTED),
        bar("Damage", [-170, 76], 150, stats[0], "DAMAGE"),
        bar("Rate", [0, 76], 150, stats[1], "RATE"),
        bar("Range", [170, 76], 150, stats[2], "RANGE"),
    ]
    select = pill(f"Select{number}", [0, 138], [270, 66], "SELECT", [bind(C + "/GunsPanel", "SelectGunButton", number,
                                                                         "SelectGun")], color=BLUE, kind="check")
    if price is not None:
        children.append(inactive(select))
        children.append(pill(f"Buy{number}", [0, 138], [270, 66], f"BUY  {price}",
                             [bind(C + "/GunsPanel", "gunBuyButton", number, "buyGuns")], color=GREEN, kind="coin"))
        # The lock over a gun still for sale.
        children.append(obj(f"Lock{number}", [at([0, -100], [400, 140]), comp("Image", color="#0b131cb0",
                                                                            sprite="ui/picture", raycastTarget=False)],
                            [disc("Badge", [0, 0], 86, RED), icon("lock", 56)]))
    else:
        children.append(select)
        children.append(text("Free", [206, -176], [140, 30], "FREE", 22, GREEN))
    # Place markers: this card's own place lit.
    children += [disc(f"Dot{k}", [-30 + 30 * k, 184], 14, AMBER if k == place else "#3d5a78") for k in range(3)]
    c = card(f"Gun{place}", [600 * place, 0], [560, 400], children)
    return c if place == 0 else inactive(c)


def guns_pages():
    shop = screen("GunsPanel", "ARMOURY", [
        text("Hint", [0, -26], [560, 30], "Buy a gun to deploy with it", 20, MUTED, anchor=(0.5, 1)),
        inactive(next_button("Next", startpanel_call("NextOfWeaponSelection"))),
    ], back=("back", startpanel_call("BackofWeaponSelection")))
    row = C + "/WeaponSelection/Row"
    shop["components"] += [
        comp("buyGuns", gunsbuy1Btn=row + "/Gun0/Buy1", gunsbuy2Btn=row + "/Gun1/Buy2",
             gun1SelectBtn=row + "/Gun0/Select1", gun2SelectBtn=row + "/Gun1/Select2",
             gun3SelectBtn=row + "/Gun2/Select3", NextButton=C + "/GunsPanel/Next",
             lookimg1=row + "/Gun0/Lock1", lookimg2=row + "/Gun1/Lock2", moneyDisplay=C + "/CoinBadge/Coins"),
        comp("SelectGun"),
    ]
    carousel = inactive(obj("WeaponSelection", [stretch(top=92, bottom=60)], [
        obj("Row", [at([0, 0], [560, 400]), comp("Animator", controller="carousel"), comp("CarouselSlide")],
            [gun_card(p, g) for p, g in enumerate(GUNS)]),
        # The arrow held in `up` steps back and the one in `down` steps on.
        round_button("Prev", [-348, 0], 92, "left", [bind(C + "/WeaponSelection", "DownMoveButton",
                                                          component="WeaponSelection")], color=BLUE_DARK),
        round_button("Following", [348, 0], 92, "right", [bind(C + "/WeaponSelection", "UpMoveButton",
                                                               component="WeaponSelection")], color=BLUE_DARK),
    ]))
    carousel["components"] += [comp("AudioSource"),
                               comp("WeaponSelection", up=C + "/WeaponSelection/Prev", down=C + "/WeaponSelection/Following",
                                    selectSound=SOUND, todo=row, guns=[row + f"/Gun{p}" for p in range(3)])]
    return [shop, carousel]


def loadout_page():
    return screen("WeaponOrArmour", "LOADOUT", [
        text("Ask", [0, -160], [800, 40], "What do you want to kit out?", 28, WHITE),
        round_button("Weapons", [-170, 10], 190, "gun", startpanel_call("WeaponORArmourBtn", 1), "WEAPONS"),
        round_button("Armour", [170, 10], 190, "shield", startpanel_call("WeaponORArmourBtn", 2), "ARMOUR"),
        next_button("Skip", startpanel_call("NextOfWeaponOrArmour"), "SKIP"),
    ], back=("back", startpanel_call("BackOfweaponOrArmour")))


def armour_page():
    return screen("ArmourSelection", "ARMOUR", [
        card("Info", [-262, -16], [440, 400], [
            text("Name", [0, -150], [400, 56], "PLATE CARRIER", 40, AMBER),
            text("Role", [0, -98], [390, 60], "Ceramic plates front and back. Issued free to every soldier.", 19, MUTED),
            bar("Protection", [0, -30], 360, 0.85, "PROTECTION"),
            bar("Weight", [0, 30], 360, 0.5, "WEIGHT"),
            obj("Issued", [at([0, 136], [300, 60])], [obj("CheckAt", [at([-96, 0], [48, 48])], [icon("check", 44, GREEN)]),
                                                       text("Label", [24, 0], [200, 60], "EQUIPPED", 30, GREEN)]),
        ], anchor=(1, 0.5)),
        next_button("Next", startpanel_call("NextofArmourSelection")),
    ], back=("back", startpanel_call("BackofArmourSelection")), dim=False)


def level_page():
    grid = C + "/LevelSelection/Grid"
    buttons = []
    for i in range(GRID_LEVELS):
        col, row = i % 5, i // 5
        buttons.append(obj(f"Level{i}", [at([(col - 2) * 150, (row - 1) * 132], [100, 100]),
                                         comp("Image", sprite="circle", color=BLUE),
                                         comp("Button", onClick=[bind(C + "/LevelSelection", "LevelSelectionButtons", i,
                                                                      "LevelSlectionManager")])], [
            disc("Rim", [0, 0], 100, "#ffffff40", "ring"),
            text("Number", [0, 0], [100, 100], str(i + 1), 40, WHITE),
            inactive(disc("Highlight", [0, 0], 134, AMBER, "ring")),
            obj("Lock", [at([0, 0], [100, 100]), comp("Image", sprite="circle", color="#16222f", raycastTarget=False)],
                [icon("lock", 46, "#d6dde4")]),
        ]))
    page = screen("LevelSelection", "SELECT LEVEL", [
        obj("Grid", [at([0, 24], [760, 380])], buttons),
        round_button("Play", [-96, -112], 120, "play", [bind(C + "/LevelSelection", "PlayButton",
                                                              component="LevelSlectionManager")], "PLAY",
                     color=GREEN, anchor=(1, 1)),
    ], back=("back", startpanel_call("BackofLevelSelection")))
    page["components"] += [
        comp("AudioSource"),
        comp("LevelSlectionManager", selectSound=SOUND, imageButton=[grid + f"/Level{i}/Highlight" for i in range(GRID_LEVELS)]),
        comp("LockedLevels", locks=[grid + f"/Level{i}/Lock" for i in range(GRID_LEVELS)]),
    ]
    return page


def canvas():
    pages = [start_page(), loadout_page(), soldier_page()] + guns_pages() + [armour_page(), level_page()]
    back_key = obj("BackKey", [comp("PageBack", pages=[f"{C}/{p['name']}" for p in pages])])
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5), comp("AudioSource"),
                          comp("StartPanel", Palyers="/Palyers", selectSound=SOUND, displayMoney=C + "/CoinBadge/Coins",
                               armour="/ArmourModel", armourSelection=C + "/ArmourSelection",
                               weaponOrArmour=C + "/WeaponOrArmour", levelSelection=C + "/LevelSelection",
                               gunsPanel=C + "/GunsPanel", WeaponSelection=C + "/WeaponSelection",
                               startPanel=C + "/StartPanel", CharacterSelection=C + "/CharacterSelection")],
               pages + [coin_badge(), back_key,
                        # Keyboard and gamepad players: arrows move a ring between the controls, Escape goes back.
                        obj("Focus", [stretch(), comp("FocusNavigator", onBack=[bind(C + "/BackKey", "Back",
                                                                                      component="PageBack")])])])


def scene():
    return {"name": "Classic",
            "$comment": "Written by tools/classicgen/classicgen.py; edit the generator, not this file.",
            "objects": world() + [canvas(), obj("Loader", [comp("SceneLoader", buildIndex=1)])]}


def dump(o, depth=1):
    """One object a line, its children indented below it, so a change to the generator reads well in a diff."""
    pad = " " * depth
    head = {k: v for k, v in o.items() if k != "children"}
    line = json.dumps(head, separators=(",", ":"))
    if "children" not in o:
        return pad + line
    inner = ",\n".join(dump(c, depth + 1) for c in o["children"])
    return f'{pad}{line[:-1]},"children":[\n{inner}\n{pad}]}}'


def main():
    out = ROOT / "content" / "scenes" / "classic.json"
    doc = scene()
    objects = ",\n".join(dump(o) for o in doc["objects"])
    out.write_text(f'{{"name":"Classic","$comment":{json.dumps(doc["$comment"])},"objects":[\n{objects}\n]}}\n')
    print(f"wrote {out.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
