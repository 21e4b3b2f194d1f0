"""The parachute intro "CutScene": an airfield where the soldier runs to a helicopter on the navigation mesh and
takes off, a flying camera over the field, then the flying helicopter copied over the chosen level's drop point
(25 of them over three drop zones that look like the levels' village, compound and ridge ground), the jump, the
free fall, the canopy and the landing on the ground tagged "Terrain"."""
import math
import random

from levelgen import LEVELS, SNIPER
from ui import (GOLD, advertising, arrow_down, bar, bind, canopy_icon, canvas, chevrons, comp, image, label, obj,
                rect, round_button, stretch)

OLIVE, OLIVE_DARK, GLASS, METAL = "#4d5b3b", "#3a4530", "#8fb0bf", "#2b2f33"
ALTITUDE = 260.0
ZONES = [  # village, compound, ridge: where and what the ground looks like
    {"centre": (1000.0, 0.0), "ground": "#b9a67a"},
    {"centre": (2000.0, 0.0), "ground": "#a99876"},
    {"centre": (3000.0, 0.0), "ground": "#8d9168"},
]


def quat(e):
    cx, cy, cz = (math.cos(math.radians(a) / 2) for a in e)
    sx, sy, sz = (math.sin(math.radians(a) / 2) for a in e)
    return (cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
            cx * cy * sz - sx * sy * cz)


def turn(e, v):
    """A vector turned by Euler degrees the way the engine reads a scene's rotation."""
    w, x, y, z = quat(e)
    r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    return [sum(r[i][j] * v[j] for j in range(3)) for i in range(3)]


def look(frm, to):
    """Euler degrees [pitch down, yaw, 0] that point an object's +z from `frm` at `to`."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def along_y(d):
    """Euler degrees [x, 0, z] that turn an object's +y along direction d (for cords and struts)."""
    n = math.sqrt(sum(c * c for c in d))
    d = [c / n for c in d]
    best = None
    for ax in range(-90, 91, 2):
        for az in range(-90, 91, 2):
            y = turn([ax, 0, az], [0, 1, 0])
            err = sum((y[i] - d[i]) ** 2 for i in range(3))
            if best is None or err < best[0]:
                best = (err, [ax, 0, az])
    return best[1]


def r3(v):
    return [round(c, 3) for c in v]


def mesh(name, shape, size, color, pos=(0, 0, 0), rot=None, offset=None, **kw):
    fields = {"shape": shape, "size": r3(size), "color": color}
    if offset:
        fields["offset"] = r3(offset)
    o = obj(name, [comp("MeshRenderer", **fields)], position=r3(pos), **kw)
    if rot:
        o["rotation"] = r3(rot)
    return o


def rotor_blades(name, span, chord, pos, rot, spin_axis):
    """Two crossing bars (four blades) round a hub; the blades lie across the axis the rotor spins about."""
    if spin_axis == "z":
        blades = [mesh("BladeA", "box", [span, chord, 0.06], METAL), mesh("BladeB", "box", [chord, span, 0.06], METAL)]
    else:
        blades = [mesh("BladeA", "box", [0.06, span, chord], METAL), mesh("BladeB", "box", [0.06, chord, span], METAL)]
    hub = mesh("Hub", "sphere", [0.45, 0.45, 0.45] if spin_axis == "z" else [0.25, 0.25, 0.25], "#1d2023")
    o = obj(name, children=[hub] + blades, position=r3(pos))
    o["rotation"] = rot
    return o


def airframe(with_door):
    """The helicopter's body from primitives, facing +z, the cabin door on its left (-x) side."""
    parts = [
        mesh("Cabin", "sphere", [2.7, 2.5, 4.4], OLIVE, [0, 1.75, 0.7]),
        mesh("Nose", "sphere", [2.1, 1.7, 2.0], GLASS, [0, 1.95, 2.55]),
        mesh("Belly", "box", [2.5, 1.2, 3.4], OLIVE_DARK, [0, 1.0, -0.2]),
        mesh("Back", "box", [2.3, 2.0, 2.6], OLIVE, [0, 1.7, -1.5]),
        mesh("Engine", "box", [1.4, 0.7, 2.4], OLIVE_DARK, [0, 3.0, -0.6]),
        mesh("Exhaust", "cylinder", [0.5, 0.6, 0.5], "#1a1a1a", [0, 3.0, -2.0], rot=[90, 0, 0]),
        mesh("Boom", "box", [0.7, 0.7, 6.6], OLIVE, [0, 2.2, -5.6]),
        mesh("Fin", "box", [0.18, 2.0, 1.1], OLIVE, [0, 3.0, -8.7]),
        mesh("Stabiliser", "box", [2.4, 0.1, 0.7], OLIVE_DARK, [0, 2.25, -7.9]),
        mesh("Roundel", "sphere", [0.05, 0.6, 0.6], "#d8d0b0", [-0.37, 2.2, -4.2]),
        mesh("RoundelIn", "sphere", [0.06, 0.3, 0.3], "#a03a2a", [-0.38, 2.2, -4.2]),
        mesh("Mast", "cylinder", [0.3, 0.6, 0.3], METAL, [0, 3.45, 0.3]),
        mesh("Doorway", "box", [0.05, 1.4, 1.5], "#151515", [-1.36, 1.55, 1.2]),
    ]
    for side in (-1, 1):
        parts += [mesh(f"Skid{side}", "box", [0.16, 0.16, 4.8], METAL, [1.15 * side, 0.08, 0.6]),
                  mesh(f"StrutFront{side}", "box", [0.12, 0.9, 0.12], METAL, [1.05 * side, 0.5, 1.9]),
                  mesh(f"StrutBack{side}", "box", [0.12, 0.9, 0.12], METAL, [1.05 * side, 0.5, -0.7])]
    parts += [rotor_blades("MainRotor", 11.5, 0.4, [0, 3.8, 0.3], [-90, 0, 0], "z"),
              rotor_blades("TailRotor", 1.9, 0.22, [0.38, 3.0, -8.75], [0, 0, 0], "x")]
    if with_door:
        door = obj("Door", [comp("Animator", controller="door"), comp("DoorHinge", direction=1.0)],
                   [mesh("Panel", "box", [0.08, 1.45, 1.45], OLIVE, offset=[0, 0, -0.72]),
                    mesh("Window", "box", [0.1, 0.45, 0.6], GLASS, offset=[0, 0.25, -0.72])],
                   position=[-1.4, 1.55, 1.95], tag="doorOpen")
        door["components"][0]["enabled"] = False
        parts.append(door)
    return parts


def spin(owner):
    return comp("HelicopterWingsRotation", HeliCopterWing1=owner + "/MainRotor", HeliCopterWing2=owner + "/TailRotor")


def soldier(name, state=None, pos=(0, 0, 0), rot=None, animator=None, active=True, rifle=True):
    comps = []
    if animator:
        comps.append(comp("Animator", controller=animator))
    fields = {"model": "humanoid", "color": "#55613f", "secondaryColor": "#38412c", "rifle": rifle}
    if state:
        fields["state"] = state
    comps.append(comp("ModelRenderer", **fields))
    o = obj(name, comps, position=r3(pos))
    if rot:
        o["rotation"] = rot
    if not active:
        o["active"] = False
    return o


def camera(name, pos, target, priority, active=True, fov=60, extra=(), far=1400):
    o = obj(name, [comp("Camera", priority=priority, fieldOfView=fov, farClip=far)] + list(extra),
            position=r3(pos))
    o["rotation"] = look(pos, target)
    if not active:
        o["active"] = False
    return o


def canopy():
    """A ram-air canopy of seven cells in an arc over the jumper, red and white, with its cords to his harness."""
    radius, top = 4.6, 6.2
    cells, cords = [], []
    for k in range(-3, 4):
        a = math.radians(k * 12.5)
        x, y = radius * math.sin(a), top + radius * math.cos(a) - radius
        cells.append(mesh(f"Cell{k + 3}", "box", [1.25, 0.42, 2.6], "#d8402f" if k % 2 else "#f1ece0", [x, y, 0],
                          rot=[0, 0, -k * 12.5]))
        if k in (-3, -1, 1, 3):
            for z in (-1.0, 1.0):
                frm, to = (x * 0.97, y - 0.25, z), (0.18 * (1 if k > 0 else -1), 1.55, 0.05 * z)
                d = [frm[i] - to[i] for i in range(3)]
                length = math.sqrt(sum(c * c for c in d))
                mid = [(frm[i] + to[i]) / 2 for i in range(3)]
                cords.append(mesh(f"Cord{k + 3}{int(z > 0)}", "cylinder", [0.025, length, 0.025], "#e8e4d8", mid,
                                  rot=along_y(d)))
    return cells + cords


def jumper_rig():
    """The jumper in the doorway: his body falls on physics; the Flyer rig rides on him (free-fall camera and wind,
    and the canopy that is hung on him when it opens)."""
    free_fall = obj("FreeFall", [comp("Animator", controller="jumper"), comp("AudioSource", clip="wind", loop=True,
                                                                                    playOnAwake=True, volume=0.9)],
                    [camera("FallCamera", [0, 5.0, -2.6], [0, 0.4, 1.2], 6, fov=70)], active=False)
    free_fall["components"][0]["enabled"] = False
    chute = obj("Parachute", [comp("AudioSource", clip="canopy_open", playOnAwake=True)],
                [obj("Canopy", children=canopy()), camera("ChuteCamera", [-2.5, 3.6, -10.5], [0, 2.2, 0], 7, fov=64)], active=False)
    flyer = obj("Flyer", children=[free_fall, chute], tag="Flyer")
    return obj("Jumper", [comp("Animator", controller="jumper"), comp("RemoveableScript", parachute="./Flyer/Parachute"),
                          comp("Collider", shape="Capsule", radius=0.35, height=1.8, center=[0, 0.9, 0]),
                          comp("ModelRenderer", model="humanoid", color="#55613f", secondaryColor="#38412c",
                               rifle=False)],
               [flyer], position=[-1.5, 0.2, 1.2], rotation=[0, -90, 0], layer=13)


def fly_helicopter():
    rig = jumper_rig()
    for c in rig["components"]:
        if c["type"] == "RemoveableScript":
            c["enabled"] = False
    body = obj("Airframe", [spin("."), comp("AudioSource", clip="rotor", loop=True, playOnAwake=True, volume=0.5)],
               airframe(with_door=False))
    view = camera("DropCamera", [-7.5, 2.2, 5.5], [-1.2, 0.2, 1.0], 5, fov=62)
    return obj("FlyHelicopter", children=[body, rig, view], tag="helicop", active=False, position=[0, ALTITUDE, 0])


def takeoff_helicopter():
    body = airframe(with_door=True)
    crew = soldier("Crew", "Sitting", [-0.5, 1.05, 1.0], rot=[0, -90, 0], active=False)
    chase = camera("HeliCamera", [-9, 6.5, -15], [0, 2.5, 4], 4, active=False, fov=62)
    return obj("Helicopter", [comp("Animator", controller="helicopter", applyRootMotion=True),
                              spin("."),
                              comp("AudioSource", clip="rotor", loop=True, playOnAwake=True, volume=0.45)],
               body + [crew, chase], position=[0, 0, 20])


def airfield():
    rng = random.Random(7)
    parts = [
        obj("Field", [comp("Collider", shape="Box", size=[320, 1, 760]),
                      comp("MeshRenderer", shape="box", size=[320, 1, 760], color="#7f8f52")], position=[0, -0.5, 220]),
        mesh("Runway", "box", [24, 0.04, 420], "#44474a", [38, 0.02, 160]),
        mesh("Apron", "box", [46, 0.04, 40], "#5a5d5f", [0, 0.02, 14]),
        mesh("Pad", "cylinder", [16, 0.05, 16], "#3e4143", [0, 0.04, 20]),
        mesh("PadMark", "box", [1.2, 0.06, 7], "#e8e2cf", [0, 0.06, 20]),
        mesh("PadMarkBar", "box", [6, 0.06, 1.2], "#e8e2cf", [0, 0.06, 20]),
        mesh("Hangar", "box", [26, 10, 18], "#6b7262", [-34, 5, 34]),
        mesh("HangarRoof", "cylinder", [26, 18, 26], "#5b6253", [-34, 10, 34], rot=[0, 0, 90]),
        mesh("HangarDoor", "box", [0.2, 8, 14], "#2b2e2a", [-20.9, 4, 34]),
        mesh("Tower", "box", [4, 12, 4], "#a8a39a", [22, 6, -20]),
        mesh("TowerCab", "box", [6, 3, 6], "#4a6470", [22, 13.5, -20]),
        mesh("Windsock", "capsule", [0.6, 2.6, 0.6], "#e8672e", [14, 6, 6], rot=[0, 0, 80]),
        mesh("WindsockPole", "cylinder", [0.15, 6, 0.15], "#cccccc", [12.6, 3, 6]),
    ]
    for i in range(14):
        parts.append(mesh(f"Drum{i}", "cylinder", [0.8, 1.1, 0.8], "#2f4a33" if i % 3 else "#8a3b2a",
                          [-14 + rng.uniform(-3, 3), 0.55, -2 + i * 0.9 + rng.uniform(-0.2, 0.2)]))
    for i in range(30):  # a perimeter fence of posts
        parts.append(mesh(f"Post{i}", "box", [0.2, 1.6, 0.2], "#6a5a45", [-60, 0.8, -40 + i * 5]))
    for i in range(24):
        x, z = rng.uniform(-150, 150), rng.uniform(80, 560)
        if abs(x - 38) < 20:
            continue
        h = rng.uniform(6, 11)
        parts.append(mesh(f"Tree{i}", "capsule", [h * 0.45, h, h * 0.45], "#4d6b34", [x, h / 2, z]))
    return parts


def zone_props(kind, cx, cz, rng):
    """The look of a level's ground seen from the air: village streets, a walled compound or a rocky ridge."""
    props = []
    if kind == 0:
        for i in range(46):
            x, z = cx + rng.uniform(-110, 110), cz + rng.uniform(-110, 110)
            if abs(x - cx) < 5 or abs(z - cz) < 5:
                continue  # the main streets
            w, d, h = rng.uniform(5, 9), rng.uniform(5, 9), rng.uniform(3, 7)
            props.append(mesh(f"House{i}", "box", [w, h, d], rng.choice(["#c9b48f", "#b89f7a", "#d4c4a4", "#a89070"]),
                              [x, h / 2, z], rot=[0, rng.choice([0, 90, 15, -20]), 0]))
            props.append(mesh(f"Roof{i}", "box", [w + 0.6, 0.4, d + 0.6], "#7a4a36", [x, h + 0.2, z],
                              rot=props[-1]["rotation"]))
        props += [mesh("StreetNS", "box", [8, 0.05, 240], "#9c8a66", [cx, 0.03, cz]),
                  mesh("StreetEW", "box", [240, 0.05, 8], "#9c8a66", [cx, 0.03, cz])]
    elif kind == 1:
        for side, (dx, dz, w, d) in enumerate([(0, 60, 124, 3), (0, -60, 124, 3), (60, 0, 3, 124), (-60, 0, 3, 124)]):
            props.append(mesh(f"Wall{side}", "box", [w, 5, d], "#8f8068", [cx + dx, 2.5, cz + dz]))
        for i in range(10):
            x, z = cx + rng.uniform(-45, 45), cz + rng.uniform(-45, 45)
            w, d, h = rng.uniform(8, 16), rng.uniform(8, 14), rng.uniform(4, 8)
            props.append(mesh(f"Block{i}", "box", [w, h, d], rng.choice(["#b3a07f", "#9f8e70"]), [x, h / 2, z]))
        for i in range(6):
            props.append(mesh(f"Tower{i}", "box", [4, 10, 4], "#7d705c",
                              [cx + (58 if i % 2 else -58), 5, cz + rng.uniform(-55, 55)]))
        props.append(mesh("Yard", "box", [116, 0.05, 116], "#b8a88a", [cx, 0.03, cz]))
    else:
        for i in range(18):
            x, z = cx + rng.uniform(-160, 160), cz + rng.uniform(-160, 160)
            s = rng.uniform(20, 60)
            props.append(mesh(f"Hill{i}", "sphere", [s, s * rng.uniform(0.25, 0.5), s], rng.choice(["#7c8259", "#8a8d62"]),
                              [x, 0, z]))
        for i in range(40):
            x, z = cx + rng.uniform(-140, 140), cz + rng.uniform(-140, 140)
            s = rng.uniform(1.5, 4.5)
            props.append(mesh(f"Rock{i}", "sphere", [s, s * 0.7, s * 1.2], "#77746a", [x, s * 0.25, z]))
    return props


def drop_zones():
    zones = []
    for kind, zone in enumerate(ZONES):
        cx, cz = zone["centre"]
        rng = random.Random(300 + kind)
        ground = obj("Ground", [comp("Collider", shape="Box", size=[900, 1, 900]),
                                 comp("MeshRenderer", shape="box", size=[900, 1, 900], color=zone["ground"])],
                     position=[cx, -0.5, cz], tag="Terrain")
        zones.append(obj(["Village", "Compound", "Ridge"][kind], children=[ground] + zone_props(kind, cx, cz, rng)))
    return obj("DropZones", children=zones)


def drop_points():
    """One drop point per level over the zone that looks like its ground, 260 m up, each at its own heading."""
    points = []
    for i in range(LEVELS):
        kind = 2 if i in SNIPER else i % 2
        rng = random.Random(500 + i)
        cx, cz = ZONES[kind]["centre"]
        points.append(obj(f"Level{i}", position=[round(cx + rng.uniform(-50, 50), 1), ALTITUDE,
                                                 round(cz + rng.uniform(-50, 50), 1)],
                          rotation=[0, round(rng.uniform(-180, 180), 1), 0]))
    return obj("DropPoints", children=points)


def flying_camera():
    start, turn_at, aim = (-80.0, 22.0, -40.0), (-40.0, 22.0, -40.0), (0.0, 2.0, 20.0)
    end = tuple(turn_at[i] + 0.55 * (aim[i] - turn_at[i]) for i in range(3))  # on the way to the helicopter
    cam = obj("FlyCamera", [comp("Camera", priority=3, fieldOfView=60, farClip=1400),
                            comp("Rigidbody", useGravity=False, freezeRotation=True),
                            comp("Collider", shape="Sphere", radius=0.4), comp("AnimatedCam", m_Speed=13)],
              position=list(start), layer=20)
    cam["rotation"] = look(start, turn_at)
    heading = look(turn_at, aim)
    markers = [obj("NewPos1", [comp("Collider", shape="Box", size=[6, 6, 6], isTrigger=True)], position=list(turn_at),
                   rotation=heading, tag="NewPos"),
               obj("EndPos", [comp("Collider", shape="Box", size=[8, 8, 8], isTrigger=True)], position=r3(end),
                   tag="EndPos")]
    return cam, markers


def interface():
    c, intro = "/Canvas", "/Intro"
    call = lambda op: bind(intro, op, component="CutSceneController")
    # Raised so its cords end above the caption.
    canopy_glyph = canopy_icon("Icon", [0.5, 0.5], [0, -20], 0.45, body=False)
    # The level panels' look: the content on a rounded navy card over the dimmed view.
    card = obj("Card", [rect([0.5, 0.5], [0, -40], [900, 400], [0.5, 0.5]),
                        comp("ControlGraphic", shape="rounded", color="#0f1d33f0", rimColor="#ffffff30", rimWidth=2,
                             cornerRadius=28, raycastTarget=False)])
    panel = obj("Landed", [stretch(), comp("Image", color="#000000a8"), comp("PanelGroup")], [
        card,
        label("Title", [0.5, 0.5], [0, -150], [900, 80], "TOUCHDOWN", 72, color=GOLD),
        label("Text", [0.5, 0.5], [0, -60], [1000, 50], "Training drop complete. Your first mission is ready.", 32),
        # The level's panels' look: a green pill with the play arrow in its left end.
        obj("Continue", [rect([0.5, 0.5], [0, 80], [320, 88], [0.5, 0.5]),
                         comp("ControlGraphic", shape="rounded", color="#2f9e48", rimColor="#ffffff70", rimWidth=2,
                              cornerRadius=44, icon="play", iconSize=0.5),
                         comp("Button", onClick=[call("SkipButton")])],
            [label("Label", [0.5, 0.5], [26, 0], [320, 88], "CONTINUE", 34)])], active=False)
    return canvas([
        round_button("Jump", [1, 1], [-150, -170], 170, "JUMP", [call("jumpNow")], icon=arrow_down(),
                     color="#c9572bee", active=False),
        round_button("OpenParachute", [1, 1], [-150, -170], 170, "OPEN", [call("openParachuteButton")],
                     icon=[canopy_glyph], color="#2e7d4fee", active=False),
        round_button("Boost", [1, 1], [-150, -170], 150, "BOOST", [call("boostPressed")], icon=arrow_down(),
                     color="#c98a2bee", active=False, component="ControlButton", release=[call("boostReleased")]),
        round_button("Skip", [1, 0], [-90, 150], 110, "SKIP", [call("SkipButton")], icon=chevrons(), active=False),
        panel,
    ], focus=True)


def scene():
    cam, markers = flying_camera()
    runner = obj("Runner", [
        comp("NPCPlayerMove", target="/Boarding", player1="/Runner/Soldier", player2="/Helicopter/Crew",
             helicopter="/Helicopter", helicopterCamera="/Helicopter/HeliCamera", fadeImage="/FadeCanvas/Fade",
             startCamera="/StartCamera"),
        comp("NavMeshAgent", speed=4.5, acceleration=20, angularSpeed=540, radius=0.4, height=1.8),
        comp("Collider", shape="Capsule", radius=0.35, height=1.8, center=[0, 0.9, 0])],
        [soldier("Soldier", animator="runner")], position=[-22, 0, -14], rotation=[0, 30, 0], layer=13)
    positions = [f"/DropPoints/Level{i}" for i in range(LEVELS)]
    objects = advertising() + [
        obj("Sun", [comp("Light", intensity=1.05)], rotation=[48, -30, 0]),
        obj("Atmosphere", [comp("RenderSettings", fogColor="#cfd8dc", fogStart=260, fogEnd=1300, skyZenith="#4f86c6",
                                skyHorizon="#dfe6e3")]),
        obj("NavMesh", [comp("NavMeshSurface", agentRadius=0.4, cellSize=0.3, tileSize=0, layerMask=1, useBounds=True,
                             boundsCenter=[-10, 0, 5], boundsSize=[70, 12, 70])]),
        mesh("Land", "box", [9000, 1, 9000], "#9c9a70", [1500, -0.62, 0]),  # the country to the horizon
        obj("Airfield", children=airfield()),
        takeoff_helicopter(),
        obj("Boarding", position=[-2.6, 0, 20.2]),
        obj("StopAgent", [comp("Collider", shape="Box", size=[2.2, 2.5, 3.0], isTrigger=True)],
            position=[-3.6, 1.25, 20.0], tag="stopeAgent"),
        runner,
        camera("StartCamera", [-16, 2.4, 4], [-3, 1.2, 19], 1, fov=55),
        cam] + markers + [
        drop_zones(),
        drop_points(),
        fly_helicopter(),
        interface(),
        obj("FadeCanvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)],
            [obj("Fade", [stretch(), comp("Image", color="#000000", raycastTarget=False),
                          comp("Animator", controller="fade"), comp("FadeOverlay")])]),
        obj("Intro", [comp("CutSceneController", playerPositions=positions, flyHelicopter="/FlyHelicopter",
                           fadeImage="/FadeCanvas/Fade", helicopterCamera="/Helicopter/HeliCamera",
                           helicopter="/Helicopter", camera1="/FlyCamera", jumpButton="/Canvas/Jump",
                           openParachuteBtn="/Canvas/OpenParachute", skipButton="/Canvas/Skip", boost="/Canvas/Boost",
                           parachutePlayer="/FlyHelicopter/Jumper", heliBase="/Helicopter",
                           levelFailedPanel="/Canvas/Landed")]),
    ]
    return {"name": "CutScene", "$comment": "Written by tools/roadgen/roadgen.py; edit the generator, not this file.",
            "objects": objects}
