#!/usr/bin/env python3
"""Writes the piece templates (assets/Fbx/S01..S08, B01..B04, and the moving pieces SR1, SA1,
SD1, BL1, BP1, BF1, BF2, BM1), their materials and the movers' path (assets/Paths/PathVLine).

Collectibles are bright, each its own colour: gems, coins and fruit built of primitives.
Hazards are dark and spiked around a red core; their first renderer (the body) takes the
level's hazard colour (CellsMaterils/Genel/MjColor1..4) when the board is built.
Every template stands on its origin (the table top) and carries a collider and a rigid
body without gravity, so a piece stays exactly where its level puts it.
Meshes are the engine's primitives around their centre: a unit box, sphere, cylinder, cone and
gem, a capsule half a unit wide and one tall, and a torus lying in the xz plane (outer radius
0.5, tube 0.15 thick along y).

Run from the repository root: tools/piecegen.py [--out ASSETS_FOLDER]
"""
import argparse
import json
import math
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

MATERIALS = {
    "Pieces/Emerald": [0.10, 0.85, 0.35, 1],
    "Pieces/Sapphire": [0.15, 0.40, 1.00, 1],
    "Pieces/Gold": [1.00, 0.80, 0.15, 1],
    "Pieces/GoldRim": [0.85, 0.60, 0.05, 1],
    "Pieces/Silver": [0.85, 0.88, 0.92, 1],
    "Pieces/SilverRim": [0.60, 0.64, 0.70, 1],
    "Pieces/Orange": [1.00, 0.55, 0.05, 1],
    "Pieces/Leaf": [0.20, 0.70, 0.15, 1],
    "Pieces/Stem": [0.45, 0.28, 0.10, 1],
    "Pieces/Grape": [0.55, 0.20, 0.85, 1],
    "Pieces/Lemon": [1.00, 0.95, 0.25, 1],
    "Pieces/Aqua": [0.20, 0.95, 0.95, 1],
    "Pieces/HazardShell": [0.10, 0.10, 0.12, 1],
    "Pieces/HazardSpike": [0.22, 0.22, 0.25, 1],
    "Pieces/HazardCore": [1.00, 0.06, 0.04, 1],
    # Moving pieces: collectibles in warm, bright colours; moving hazards glow hot red-orange.
    "Pieces/Ruby": [1.00, 0.25, 0.60, 1],
    "Pieces/Halo": [1.00, 0.90, 0.55, 1],
    "Pieces/Ice": [0.70, 0.90, 1.00, 1],
    "Pieces/Apple": [0.55, 0.95, 0.20, 1],
    "Pieces/MoverCore": [1.00, 0.30, 0.00, 1],
    # The board builder puts one of these on a hazard's body, chosen by the level.
    "CellsMaterils/Genel/MjColor1": [0.12, 0.12, 0.14, 1],
    "CellsMaterils/Genel/MjColor2": [0.20, 0.07, 0.24, 1],
    "CellsMaterils/Genel/MjColor3": [0.07, 0.12, 0.22, 1],
    "CellsMaterils/Genel/MjColor4": [0.22, 0.13, 0.07, 1],
}


def part(name, mesh, material, position, scale, rotation=(0, 0, 0)):
    return {
        "name": name,
        "position": [round(v, 3) for v in position],
        "rotation": [round(v, 3) for v in rotation],
        "scale": [round(v, 3) for v in scale],
        # A box draws its top as a second part: it wears the same material.
        "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [material] * (2 if mesh == "box" else 1)}],
    }


def template(name, parts, collider):
    return {
        "name": name,
        # Kinematic from the start: neighbours whose colliders touch are never pushed apart in
        # the step between the build and the board's kinematic switch.
        "components": [collider, {"type": "RigidBody", "mass": 1.0, "useGravity": False, "isKinematic": True}],
        "children": parts,
    }


# Pieces are drawn at these sizes so that on a 390-point-wide phone the nearest collectible is
# 24 points across or more and a hazard a little more. The colliders grow less: a taken piece is
# pulled 1.5 units under the collector, and its collider must stay below the next piece's.
COLLECTIBLE_SIZE = 2.1
HAZARD_SIZE = 1.6


def grown(parts, k):
    for p in parts:
        p["position"] = [round(v * k, 3) for v in p["position"]]
        p["scale"] = [round(v * k, 3) for v in p["scale"]]
    return parts


def collectible(name, parts):
    k = COLLECTIBLE_SIZE
    return template(name, grown(parts, k), {"type": "SphereCollider", "center": [0, round(0.7 * k, 3), 0],
                                            "radius": 0.72, "isTrigger": False})


def hazard(name, parts):
    k = HAZARD_SIZE
    return template(name, grown(parts, k), {"type": "BoxCollider", "center": [0, 1.4, 0],
                                            "size": [1.8, 1.8, 1.8], "isTrigger": False})


def spikes_around(center, radius, count, length, material, tilt=90.0):
    """Cones pointing outward in a ring about the vertical axis."""
    out = []
    for i in range(count):
        a = 360.0 * i / count
        r = math.radians(a)
        pos = (center[0] + math.sin(r) * radius, center[1], center[2] + math.cos(r) * radius)
        # A cone points up (+y); tipping it forward by `tilt` about x, then turning by a about y, points it outward.
        out.append(part("Spike%d" % i, "cone", material, pos, (0.32, length, 0.32), (tilt, a, 0)))
    return out


def pieces():
    t = {}
    t["S01"] = collectible("S01", [part("Gem", "gem", "Pieces/Emerald", (0, 0.7, 0), (1.0, 1.1, 1.0))])
    t["S02"] = collectible("S02", [part("Gem", "gem", "Pieces/Sapphire", (0, 0.7, 0), (0.95, 0.75, 0.95), (0, 45, 0))])
    t["S03"] = collectible("S03", [
        part("Coin", "cylinder", "Pieces/Gold", (0, 0.7, 0), (0.9, 0.12, 0.9), (90, 0, 0)),
        part("Rim", "torus", "Pieces/GoldRim", (0, 0.7, 0), (1.0, 0.5, 1.0), (90, 0, 0)),
    ])
    t["S04"] = collectible("S04", [
        part("Coin", "cylinder", "Pieces/Silver", (0, 0.7, 0), (0.8, 0.12, 0.8), (90, 0, 0)),
        part("Rim", "torus", "Pieces/SilverRim", (0, 0.7, 0), (0.9, 0.5, 0.9), (90, 0, 0)),
        part("Mark", "box", "Pieces/SilverRim", (0, 0.7, -0.07), (0.12, 0.45, 0.04)),
    ])
    t["S05"] = collectible("S05", [
        part("Fruit", "sphere", "Pieces/Orange", (0, 0.62, 0), (1.0, 0.92, 1.0)),
        part("Stem", "cylinder", "Pieces/Stem", (0, 1.12, 0), (0.06, 0.15, 0.06)),
        part("Leaf", "sphere", "Pieces/Leaf", (0.15, 1.15, 0), (0.3, 0.06, 0.15), (0, 0, 20)),
    ])
    grapes = [part("Grape%d" % i, "sphere", "Pieces/Grape", p, (0.42, 0.42, 0.42)) for i, p in enumerate([
        (-0.2, 0.95, 0), (0.2, 0.95, 0), (0, 0.95, 0.2), (0, 0.95, -0.2),
        (-0.1, 0.62, 0.1), (0.12, 0.62, -0.08), (0, 0.32, 0)])]
    grapes.append(part("Stem", "cylinder", "Pieces/Stem", (0, 1.25, 0), (0.07, 0.2, 0.07)))
    t["S06"] = collectible("S06", grapes)
    t["S07"] = collectible("S07", [
        part("Fruit", "capsule", "Pieces/Lemon", (0, 0.62, 0), (1.3, 1.0, 1.3), (0, 0, 90)),
        part("Tip", "sphere", "Pieces/Lemon", (0.55, 0.62, 0), (0.18, 0.18, 0.18)),
        part("Leaf", "sphere", "Pieces/Leaf", (-0.45, 0.9, 0), (0.32, 0.06, 0.16), (0, 0, -25)),
    ])
    t["S08"] = collectible("S08", [
        part("Crystal", "gem", "Pieces/Aqua", (0, 0.85, 0), (0.55, 1.3, 0.55)),
        part("ShardL", "gem", "Pieces/Aqua", (-0.35, 0.45, 0), (0.3, 0.65, 0.3), (0, 0, 25)),
        part("ShardR", "gem", "Pieces/Aqua", (0.35, 0.45, 0), (0.3, 0.65, 0.3), (0, 0, -25)),
    ])

    shell, spike, core = "Pieces/HazardShell", "Pieces/HazardSpike", "Pieces/HazardCore"
    # Spiked mine: a dark cage ring around a red core, spikes all round.
    t["B01"] = hazard("B01", [part("Body", "torus", shell, (0, 0.7, 0), (1.2, 0.9, 1.2), (90, 0, 0)),
                              part("Core", "sphere", core, (0, 0.7, 0), (0.6, 0.6, 0.6))]
                      + spikes_around((0, 0.7, 0), 0.6, 6, 0.55, spike)
                      + [part("SpikeTop", "cone", spike, (0, 1.25, 0), (0.3, 0.5, 0.3))])
    # Spike block: a dark slab with a red dome and four upright spikes at its corners.
    t["B02"] = hazard("B02", [part("Body", "box", shell, (0, 0.3, 0), (1.2, 0.6, 1.2)),
                              part("Core", "sphere", core, (0, 0.65, 0), (0.55, 0.55, 0.55))]
                      + [part("Spike%d" % i, "cone", spike, (x, 0.95, z), (0.28, 0.7, 0.28))
                         for i, (x, z) in enumerate([(-0.42, -0.42), (0.42, -0.42), (-0.42, 0.42), (0.42, 0.42)])])
    # Spike pillar: a dark column with a glowing red band and a spike on top and round its foot.
    t["B03"] = hazard("B03", [part("Body", "cylinder", shell, (0, 0.7, 0), (0.75, 1.4, 0.75)),
                              part("Core", "torus", core, (0, 0.8, 0), (0.9, 0.5, 0.9)),
                              part("SpikeTop", "cone", spike, (0, 1.55, 0), (0.4, 0.45, 0.4))]
                      + spikes_around((0, 0.3, 0), 0.45, 4, 0.45, spike))
    # Caltrop: a dark diamond with a red heart bulging through its faces and spikes along every axis.
    t["B04"] = hazard("B04", [part("Body", "box", shell, (0, 0.7, 0), (0.7, 0.7, 0.7), (45, 45, 0)),
                              part("Core", "sphere", core, (0, 0.7, 0), (0.78, 0.78, 0.78)),
                              part("SpikeUp", "cone", spike, (0, 1.2, 0), (0.3, 0.6, 0.3))]
                      + spikes_around((0, 0.7, 0), 0.5, 4, 0.6, spike))
    return t


def with_behaviour(data, behaviour):
    data["components"].append(behaviour)
    return data


def turning_holder(name, parts, behaviour):
    """The parts under one holder that carries the turning behaviour: the piece's body and
    collider stay still, so a spin costs the physics nothing."""
    return {"name": name, "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
            "components": [behaviour], "children": parts}


def spiked_ball(name, y):
    """A dark ball bristling with spikes on every axis around a hot core: round from every side,
    so it reads the same however a mover turns it. Centred `y` above the origin."""
    shell, spike, core = "Pieces/HazardShell", "Pieces/HazardSpike", "Pieces/MoverCore"
    # Bigger than the mines that stand still, with a hot ring that shows from afar that it moves.
    parts = [part("Body", "sphere", shell, (0, y, 0), (1.1, 1.1, 1.1)),
             part("Core", "torus", core, (0, y, 0), (1.45, 0.9, 1.45)),
             part("CoreUp", "torus", core, (0, y, 0), (1.3, 0.8, 1.3), (90, 0, 0))]
    r = 0.7
    for i, (rot, off) in enumerate([((0, 0, 0), (0, r, 0)), ((180, 0, 0), (0, -r, 0)),
                                    ((90, 0, 0), (0, 0, r)), ((-90, 0, 0), (0, 0, -r)),
                                    ((0, 0, -90), (r, 0, 0)), ((0, 0, 90), (-r, 0, 0))]):
        parts.append(part("Spike%d" % i, "cone", spike, (off[0], y + off[1], off[2]), (0.38, 0.7, 0.38), rot))
    return template(name, parts, {"type": "SphereCollider", "center": [0, y, 0], "radius": 0.8, "isTrigger": False})


def moving_pieces():
    """Pieces that move, turn or appear on their own; their behaviours' fields are set here."""
    t = {}
    # Spinning pink diamond inside a golden halo.
    t["SR1"] = collectible("SR1", [turning_holder("Spin", [
        part("Gem", "gem", "Pieces/Ruby", (0, 0.75, 0), (0.7, 1.0, 0.7)),
        part("Halo", "torus", "Pieces/Halo", (0, 0.75, 0), (1.1, 0.4, 1.1))], {"type": "SelfRotate"})])
    # Ice crystal that turns into view when the board is laid.
    t["SA1"] = collectible("SA1", [turning_holder("Turn", [
        part("Crystal", "gem", "Pieces/Ice", (0, 0.8, 0), (0.6, 1.2, 0.6)),
        part("Base", "gem", "Pieces/Ice", (0, 0.35, 0), (0.9, 0.35, 0.9))], {"type": "AutoRotate", "StatusFlag": 1})])
    # Green apple that drops from the sky into its place at the start of the run.
    t["SD1"] = with_behaviour(collectible("SD1", [
        part("Fruit", "sphere", "Pieces/Apple", (0, 0.62, 0), (0.95, 0.9, 0.95)),
        part("Stem", "cylinder", "Pieces/Stem", (0, 1.1, 0), (0.06, 0.18, 0.06)),
        part("Leaf", "sphere", "Pieces/Leaf", (0.16, 1.12, 0), (0.3, 0.06, 0.15), (0, 0, 20))]),
        # A drop of 100 at 50 a second takes 2 s: a RunTime of 3 ends it soon after it lands.
        {"type": "AutoCellsStatusProc", "Status": 10, "DelayTime": 0.1, "RunSpeed": 50, "RunTime": 3})
    # Saw sweeping in from the left edge: a dark toothed disc facing the player.
    shell, spike = "Pieces/HazardShell", "Pieces/HazardSpike"
    saw = [part("Body", "cylinder", shell, (0, 0.9, 0), (1.5, 0.3, 1.5), (90, 0, 0)),
           part("Core", "torus", "Pieces/MoverCore", (0, 0.9, 0), (1.2, 0.9, 1.2), (90, 0, 0))]
    for i in range(8):
        a = 360.0 * i / 8
        r = math.radians(a)
        # A cone points up; turned about z by a it points a degrees round from up.
        saw.append(part("Tooth%d" % i, "cone", spike, (-math.sin(r) * 0.85, 0.9 + math.cos(r) * 0.85, 0),
                        (0.3, 0.55, 0.3), (0, 0, a)))
    t["BL1"] = with_behaviour(hazard("BL1", saw), {"type": "FreeMoveLeftRightScript"})
    # Spiked ball travelling round the path laid where it stands; the path carries its height.
    t["BP1"] = with_behaviour(spiked_ball("BP1", 0.0), {"type": "MovePathScript", "DelayTime": 0.5})
    # Spiked balls that slide on their own: toward the player along its lane, and into a place.
    t["BF1"] = with_behaviour(spiked_ball("BF1", 0.7), {"type": "FreeMoveScript", "Status": 2, "DelayTime": 0.5,
                                                       "Speed": 2.0, "NewPosition": [17, 0, -2000]})
    t["BF2"] = with_behaviour(spiked_ball("BF2", 0.7), {"type": "FreeMoveScript", "Status": 2, "DelayTime": 0.5,
                                                       "Speed": 3.5, "NewPosition": [17, 0, -2000]})
    t["BM1"] = with_behaviour(spiked_ball("BM1", 0.7), {"type": "MoveToPosScript", "Status": 1,
                                                       "NewPosition": [30, 0, 40]})
    return t


# Half width and half depth of the movers' loop, and the height it carries a piece at.
PATH_HALF_X, PATH_HALF_Z, PATH_Y = 5.0, 1.5, 0.7


def path_vline():
    """A closed loop across the track, four cubic segments of an ellipse: it ends where it starts,
    so a follower going round never jumps."""
    k = 0.5523  # handle length of a quarter ellipse, as a share of its half axes
    a, b, y = PATH_HALF_X, PATH_HALF_Z, PATH_Y
    pts = [(-a, 0), (-a, k * b), (-k * a, b), (0, b), (k * a, b), (a, k * b), (a, 0),
           (a, -k * b), (k * a, -b), (0, -b), (-k * a, -b), (-a, -k * b), (-a, 0)]
    return {"name": "PathVLine", "components": [{"type": "BezierPath", "points": [[x, y, z] for x, z in pts]}]}


def write(root, path, data):
    full = os.path.join(root, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        text = json.dumps(data, indent=1)
        # Short lists of numbers and names read better on one line.
        text = re.sub(r"\[\s+([^\[\]{}]*?)\s+\]", lambda m: "[" + " ".join(m.group(1).split()) + "]", text)
        f.write(text + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=ROOT, help="the assets folder to write into")
    root = ap.parse_args().out
    for path, color in MATERIALS.items():
        write(root, path, {"color": color})
    for name, data in pieces().items():
        assert len(name) == 3, name
        write(root, "Fbx/" + name, data)
    for name, data in moving_pieces().items():
        assert len(name) == 3, name
        write(root, "Fbx/" + name, data)
    write(root, "Paths/PathVLine", path_vline())


if __name__ == "__main__":
    main()
