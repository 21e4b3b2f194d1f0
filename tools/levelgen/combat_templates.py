#!/usr/bin/env python3
"""Writes content/templates/combat.json: the templates of the level layouts' fighting content (terrorists,
weapon pickups, explosive barrels, the horse and its riding rig) in the scene files' template form.

    tools/levelgen/combat_templates.py            # rewrites content/templates/combat.json
    tools/levelgen/add_combat.py SCENE          # copies them and the placements into a level scene
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHARACTER_LAYER = 13


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def zone(name, tag, collider, extra=()):
    return {"name": name, "tag": tag, "layer": CHARACTER_LAYER,
            "components": [comp("Collider", **collider), *extra]}


def terrorist():
    """An armed soldier: nav agent, animator, voice, the behaviour; model with muzzle flash, head and body
    zones on the character layer and a detection volume. A placement adds its own "Waypoints" child and
    points `wayPoints` at it."""
    return {
        "name": "Terrorist", "tag": "terrorist",
        "components": [
            comp("NavMeshAgent", speed=3.5, acceleration=8, radius=0.4, height=1.8, updateRotation=False,
                 angularSpeed=360),
            comp("Animator", controller="terrorist"),
            comp("AudioSource", spatialBlend=1.0, minDistance=2, maxDistance=60),
            comp("TerroristAI", agent=".", model="./Model", muzzle="./Model/Muzzle", animator=".",
                 FireSound="shot_ak47", AlertDialogues=["alert1", "alert2", "alert3"], DeathSound="death",
                 ShootingDistance=12, FireRate=0.6, PlayerDamageApply=3.5),
        ],
        "children": [
            {"name": "Model", "components": [comp("ModelRenderer", model="humanoid", rifle=True,
                                                  color=[0.36, 0.40, 0.28, 1], secondaryColor=[0.22, 0.24, 0.20, 1])],
             "children": [{"name": "Muzzle", "active": False, "position": [0.18, 1.38, 0.75],
                           "components": [comp("MeshRenderer", shape="sphere", size=[0.16, 0.16, 0.22],
                                               color="#ffd27a")]}]},
            zone("Head", "Head", {"shape": "Sphere", "radius": 0.16, "center": [0, 1.62, 0]},
                 [comp("AudioSource", clip="hit", spatialBlend=1.0), comp("Damage", HeadShot=".")]),
            zone("Body", "Body", {"size": [0.55, 1.0, 0.35], "center": [0, 1.0, 0]}, [comp("Damage")]),
            zone("Legs", "Legs", {"size": [0.45, 0.5, 0.3], "center": [0, 0.25, 0]}, [comp("Damage")]),
            {"name": "Detector",
             "components": [comp("Collider", shape="Sphere", radius=9, isTrigger=True), comp("PlayerDetector")]},
        ],
    }


def pickup(name, number, display, color):
    return {"name": name, "tag": "Usable",
            "components": [comp("Collider", size=[0.9, 0.3, 0.35], center=[0, 0.15, 0]),
                           comp("MeshRenderer", shape="box", size=[0.9, 0.18, 0.22], offset=[0, 0.12, 0], color=color),
                           comp("WeaponPickup", weaponNumber=number, NameOfItem=display, pickupSound="reward",
                                fullSound="empty_click", weaponPickupReticle="pickup")]}


def barrel():
    return {"name": "ExplosiveBarrel",
            "components": [comp("Collider", shape="Capsule", radius=0.35, height=1.1, center=[0, 0.55, 0]),
                           comp("MeshRenderer", shape="cylinder", size=[0.7, 1.1, 0.7], offset=[0, 0.55, 0],
                                color="#b0302a"),
                           comp("ExplosiveObject")]}


def horse():
    """The horse with its rider (hidden until mounted), its ride volume and its camera; the controls and the
    holders are placed by add_combat.py, which knows the scene's canvas."""
    return {
        "name": "Horse",
        "components": [comp("Animator", controller="horse", applyRootMotion=True),
                       comp("ModelRenderer", model="horse", color=[0.45, 0.30, 0.18, 1],
                            secondaryColor=[0.15, 0.10, 0.07, 1]),
                       comp("AudioSource", clip="horse_gallop", spatialBlend=1.0)],
        "children": [
            {"name": "Rider", "active": False, "position": [0, 1.0, -0.1],
             "components": [comp("ModelRenderer", model="humanoid", rifle=False, state="Idle",
                                 color=[0.25, 0.35, 0.55, 1])]},
            {"name": "RideVolume", "tag": "Ride",
             "components": [comp("Collider", shape="Sphere", radius=3, isTrigger=True)]},
            {"name": "HorseCamera", "active": False, "position": [0, 2.6, -4.5], "rotation": [12, 0, 0],
             "components": [comp("Camera")]},
        ],
    }


def main():
    templates = {"Terrorist": terrorist(),
                 "PickupShotgun": pickup("PickupShotgun", 3, "Shotgun", "#6b4a2b"),
                 "PickupMP5": pickup("PickupMP5", 4, "MP5", "#2b2b2b"),
                 "PickupAK47": pickup("PickupAK47", 5, "AK-47", "#7a5230"),
                 "PickupM4": pickup("PickupM4", 6, "M4 Rifle", "#3a3f36"),
                 "PickupSniper": pickup("PickupSniper", 7, "Sniper Rifle", "#24303a"),
                 "ExplosiveBarrel": barrel(),
                 "Horse": horse()}
    out = ROOT / "content" / "templates" / "combat.json"
    out.write_text(json.dumps({"$comment": "Written by tools/levelgen/combat_templates.py; edit that instead.",
                               "templates": templates}, indent=1) + "\n")
    print(f"wrote {out.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
