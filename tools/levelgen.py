#!/usr/bin/env python3
"""Writes the 360 level files under assets/LevelTab/LevelE|LevelM|LevelH/ from one seed.

Every level is laid along a planned run line: a smooth curve x(z) the collector can follow.
Collectibles sit in patterns (lines, zig-zags, arcs, rings, clusters, grids) within 1.5
units of that line (up to 1.8 times as far on late hard levels), so the collector (3.2 wide,
reaching 2.3 to either side of its centre with a piece's own collider) takes all of them with
room to spare; hazards (walls with a gap at the line, lanes flanking it, scattered mines) keep
at least 6.5 units from it, more where the patterns spread; late hard levels set guards, hazards
close beside a share of the collectibles, at least 3.45 units from the line. Counts and hazards grow
along each difficulty's play order. The tool checks each level it makes and refuses to write one
that breaks these rules, and keeps three stars within reach of its safe-run search.

A second, separate step (its own random numbers, so the layout above never shifts) brings the
board to life from easy level 21 on: some collectible patterns spin, turn into view or drop
from the sky (SR1, SA1, SD1), and from the medium levels on moving hazards join them, more and
faster along the catalogue: saws sweeping in from the left edge (BL1), spiked balls going round
a loop (BP1) and spiked balls rolling toward the player (BF1, BF2). Every place a mover can
reach keeps MOVER_CLEARANCE from the run line and clear of every other piece, so a path
through exists at every moment and no mover ever pushes another piece.

Lines are written as the layout tool saves a board: `"S01,0001,000,01700,00000,...,050,*"+`,
closed by a line holding a single comma.

Run from the repository root: tools/levelgen.py [--seed N] [--out ASSETS_FOLDER]
"""
import argparse
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LEVEL_NAMES = os.path.join(ROOT, "tools", "level_names.txt")

X_MIN, X_MAX = 1.0, 33.0          # where pieces may stand
LINE_MIN, LINE_MAX = 6.0, 28.0    # where the run line may go
Z_START = 15.0
FINISH = {0: 300.0, 1: 400.0, 2: 500.0}
FOLDER = {0: "LevelE", 1: "LevelM", 2: "LevelH"}
COUNTS = {0: (30, 120), 1: (60, 180), 2: (90, 260)}
NEAR_LINE = 1.5                   # collectibles stay this close to the line
HAZARD_CLEARANCE = 6.5            # hazards stay this far from it: a person keeps room from spikes
COLLECTIBLES = ["S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08"]
HAZARDS = ["B01", "B02", "B03", "B04"]
FACING = {"S03", "S04"}           # coins face the player
LIVING = ["SR1", "SA1", "SD1"]    # collectibles that spin, turn into view or drop in
MOVER_CLEARANCE = 4.0             # every place a moving hazard reaches stays this far from the line
MOVER_RADIUS = 0.8                # a moving hazard's collider (tools/piecegen.py)
PATH_HALF_X, PATH_HALF_Z = 5.0, 1.5   # the loop of Paths/PathVLine (tools/piecegen.py)
SWEEP_LEFT, SWEEP_RIGHT = -5.0, 5.0   # FreeMoveLeftRightScript swings between these
SPREAD_LATE = 2.2                 # the last fifth of the hard levels spreads wider still
WEAVE_STEPS = 4                   # tried from the widest swing down to none
GUARD_SHARE = 0.9                 # of the collectibles on the last hard level, beside a hazard
GUARD_SIDE = (1.75, 1.95)         # a guard stands this far sideways beside its collectible
GUARD_FROM_LINE = 3.45            # and at least this far from the run line: one who keeps room swerves
GUARD_ONE_SIDE = 20.0             # guards closer than this along the track share a side of the line
GUARD_STARS = 0.87                # a safe run still takes this share with every guard in place
HUMAN_ROOM = 4.1                  # sideways room a careful player keeps from a hazard's centre
GUARD_LANE = 2.0                  # the lane such a player must still find beside a guard
GUARD_LANE_Z = 10.0               # along this much of the track around it
CARRIER_SPEED = {0: 8.5, 1: 9.1, 2: 9.7}   # PlayScript::kCarrierSpeed
ROLL_SPEED = {"BF1": 2.0, "BF2": 3.5}       # FreeMoveScript speeds of the rolling balls


def read_tables():
    """The level names of each difficulty in play order; a unit test holds the game's table to them."""
    with open(LEVEL_NAMES, encoding="utf-8") as f:
        names = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    assert len(names) == 360, "%s: %d names, not 360" % (LEVEL_NAMES, len(names))
    return {diff: names[diff * 120:(diff + 1) * 120] for diff in range(3)}


class RunLine:
    """A smooth curve x(z) through control points, eased between them."""

    def __init__(self, rng, z_end):
        self.points = [(0.0, 17.0), (Z_START + 4.0, 17.0)]
        z, x = self.points[-1]
        while z < z_end + 20:
            dz = rng.uniform(22, 42)
            dx = rng.uniform(-0.34, 0.34) * dz
            nx = min(max(x + dx, LINE_MIN), LINE_MAX)
            z, x = z + dz, nx
            self.points.append((z, x))

    def x(self, z):
        pts = self.points
        for (z0, x0), (z1, x1) in zip(pts, pts[1:]):
            if z <= z1:
                t = 0.0 if z <= z0 else (z - z0) / (z1 - z0)
                e = 0.5 - 0.5 * math.cos(math.pi * t)
                return x0 + (x1 - x0) * e
        return pts[-1][1]

    def distance(self, x, z):
        """Nearest distance from (x, z) to the curve, sampled finely around z."""
        best = 1e9
        s = z - HAZARD_CLEARANCE - 1
        while s <= z + HAZARD_CLEARANCE + 1:
            best = min(best, math.hypot(x - self.x(s), z - s))
            s += 0.25
        return best


def coarse_yaw(degrees):
    """Turns come in steps of 15 degrees and places in tenths of a unit: nobody sees finer, and
    the level files, downloaded by the browser build, compress a fifth better."""
    return round(degrees / 15) * 15 % 360


class Level:
    def __init__(self, line, s=1.0):
        self.line = line
        self.near = NEAR_LINE * s
        # Hazards keep their room from the widest pattern as well as from the line.
        self.clearance = HAZARD_CLEARANCE + self.near - NEAR_LINE
        self.pieces = []  # (name, x, z, yaw)
        self.movers = []  # (name, x, z, places it can reach)
        self.guards = set()  # (x, z) of the hazards set beside a collectible (guard_collectibles)

    def free(self, x, z, gap):
        return all((px - x) ** 2 + (pz - z) ** 2 >= gap * gap for _, px, pz, _ in self.pieces)

    def add_collectible(self, name, x, z, rng):
        yaw = 0.0 if name in FACING else coarse_yaw(rng.uniform(0, 359.9))
        x, z = round(x, 1), round(z, 1)
        if X_MIN <= x <= X_MAX and self.free(x, z, 1.45):
            self.pieces.append((name, x, z, yaw))
            return True
        return False

    def add_mover(self, name, x, z, diff):
        """A moving hazard, if every place it can reach keeps clear of the line and of every piece."""
        reach = mover_reach(name, x, z, diff)
        for rx, rz in reach:
            if rz < Z_START + 5 or self.line.distance(rx, rz) < MOVER_CLEARANCE + MOVER_RADIUS:
                return False
            if not self.free(rx, rz, 2.3):
                return False
            for _, mx, mz, mreach in self.movers:
                if any((rx - ox) ** 2 + (rz - oz) ** 2 < 2.3 ** 2 for ox, oz in mreach):
                    return False
        # Movers turn only by their own behaviour: a turned sweeper would never meet its bounds.
        self.movers.append((name, x, z, reach))
        return True

    def add_hazard(self, name, x, z, rng):
        x, z = round(x, 1), round(z, 1)
        if not (X_MIN <= x <= X_MAX) or z < Z_START + 10:
            return False
        if self.line.distance(x, z) < self.clearance or not self.free(x, z, 2.3):
            return False
        self.pieces.append((name, x, z, coarse_yaw(rng.uniform(0, 359.9))))
        return True

    def add_guard(self, name, x, z, rng):
        """A hazard close beside a collectible: clear of the line by GUARD_FROM_LINE, of other
        collectibles by the gap between two, of hazards by theirs."""
        if not (X_MIN <= x <= X_MAX) or z < Z_START + 10 or self.line.distance(x, z) < GUARD_FROM_LINE:
            return False
        # Guards near each other stand on one side of the line: the other side stays open.
        side = x > self.line.x(z)
        if any(abs(gz - z) < GUARD_ONE_SIDE and (gx > self.line.x(gz)) != side for gx, gz in self.guards):
            return False
        for n, px, pz, _ in self.pieces:
            gap = 1.7 if n[0] == "S" else 2.3
            if (px - x) ** 2 + (pz - z) ** 2 < gap * gap:
                return False
        # A careful player, who keeps HUMAN_ROOM from every hazard, must still find a lane of
        # GUARD_LANE between the guard and whatever stands across the line, moving hazards
        # anywhere they go included.
        across = [(px, pz) for n, px, pz, _ in self.pieces if n[0] == "B"]
        across += [q for _, _, _, reach in self.movers for q in reach]
        for px, pz in across:
            if (px - x) ** 2 + (pz - z) ** 2 < 2.3 * 2.3:
                return False
            if abs(pz - z) < GUARD_LANE_Z and (px > self.line.x(pz)) != side and abs(x - px) - 2 * HUMAN_ROOM < GUARD_LANE:
                return False
        self.pieces.append((name, x, z, coarse_yaw(rng.uniform(0, 359.9))))
        self.guards.add((x, z))
        return True


def spread(diff, index):
    """How far the patterns reach sideways, as a factor of their width on easy levels: the later
    two thirds of the hard levels spread wider than the collector, so three stars there ask for
    quick and exact steering."""
    t = index / 119.0
    if diff != 2:
        return 1.0
    return 1.0 + 0.8 * max(0.0, t - 0.3) / 0.7


def weave(diff, index):
    """How much further the weaving patterns (zig-zags and arcs, one piece to a row) swing on
    the last fifth of the hard levels: following them asks for quick, exact steering, but any
    one row stays within the collector's reach."""
    t = index / 119.0
    return SPREAD_LATE * max(0.0, t - 0.8) / 0.2 if diff == 2 else 0.0


def guard_share(diff, index):
    """The share of collectibles that late hard levels set beside a hazard, on the far side
    from the run line: an exact player slips between them, one who keeps a safe distance from
    spikes leaves the piece. None before the last two fifths of the hard levels."""
    t = index / 119.0
    if diff != 2:
        return 0.0
    return GUARD_SHARE * max(0.0, t - 0.6) / 0.4


def best_safe_run(pieces, finish):
    """The most collectibles a run that touches no hazard can take, or -1 when every run touches
    one: tests/levels/LevelContentTest.cpp's BestSafeRun, the referee of three stars, in Python
    (rows a unit apart, columns a quarter unit, half a unit sideways per row)."""
    cols, reach, rows = 137, 2, int(finish) + 1
    blocked = [bytearray(cols) for _ in range(rows)]
    gain = [[0] * cols for _ in range(rows)]
    for name, x, z in pieces:
        lo, hi = (2.0, 2.0) if name[0] == "S" else (2.5, 2.5)
        c0 = max(0, math.ceil((x - lo) / 0.25 - 1e-6))
        c1 = min(cols - 1, math.floor((x + hi) / 0.25 + 1e-6))
        if name[0] == "S":
            r = int(math.floor(z + 0.5))
            if 0 <= r < rows:
                for c in range(c0, c1 + 1):
                    if abs(x - c * 0.25) <= 2.0:
                        gain[r][c] += 1
            continue
        for r in range(max(0, int(z - 2.75)), min(rows - 1, int(z + 2.75) + 1) + 1):
            if abs(z - r) < 2.75:
                for c in range(c0, c1 + 1):
                    if abs(x - c * 0.25) < 2.5:
                        blocked[r][c] = 1
    best = [-1] * cols
    best[68] = 0
    for r in range(1, rows):
        padded = [-1] * reach + best + [-1] * reach
        near = map(max, *(padded[k:k + cols] for k in range(2 * reach + 1)))
        best = [-1 if b or n < 0 else n + g for n, b, g in zip(near, blocked[r], gain[r])]
    return max(best)


def guard_collectibles(level, diff, index, seed):
    """Hazards beside a share of the collectibles, placed with random numbers of their own so
    that every other level stays as it was. A guard keeps GUARD_FROM_LINE from the run line and
    the hazards' usual room from every other hazard, so a way past is always open."""
    share = guard_share(diff, index)
    if share <= 0:
        return
    rng = random.Random(seed * 104729 + diff * 1000 + index + 777)
    collectibles = [p for p in level.pieces if p[0][0] == "S"]
    want = round(share * len(collectibles))
    # The pieces furthest from the line first: their guard stands furthest out.
    order = sorted(collectibles, key=lambda p: -abs(p[1] - level.line.x(p[2])) + rng.uniform(0, 1.0))
    for name, x, z, _ in order:
        if want <= 0:
            break
        off = x - level.line.x(z)
        side = (1 if off > 0 else -1) if abs(off) > 0.05 else rng.choice((-1, 1))
        gx, gz = round(x + side * rng.uniform(*GUARD_SIDE), 1), round(z + rng.uniform(-0.4, 0.4), 1)
        if level.add_guard(rng.choice(HAZARDS), gx, gz, rng):
            want -= 1
    # Three stars must stay within reach of a player who threads every gap: keep the most guards,
    # in the order placed, that leave a safe run to GUARD_STARS of the collectibles.
    guards = [p for p in level.pieces if p[0][0] == "B" and (p[1], p[2]) in level.guards]
    others = [p for p in level.pieces if p[0][0] == "S" or (p[1], p[2]) not in level.guards]
    movers = [(n, x, z) for n, x, z, _ in level.movers]
    finish = FINISH[diff]

    def taken(k):
        return best_safe_run([(n, x, z) for n, x, z, _ in others + guards[:k]] + movers, finish)

    # A layout already short of that share keeps what it had.
    need = min(GUARD_STARS * len(collectibles), taken(0))
    keep = len(guards)
    if taken(keep) < need:
        lo, hi = 0, keep  # enough with none, short with all
        fine = lambda k: taken(k) >= need  # noqa: E731
        while hi - lo > 1:
            mid = (lo + hi) // 2
            lo, hi = (mid, hi) if fine(mid) else (lo, mid)
        keep = lo
    for n, x, z, yaw in guards[keep:]:
        level.pieces.remove((n, x, z, yaw))
        level.guards.discard((x, z))


def pattern_offsets(kind, k, za, zb, s=1.0):
    """k (dx, z) places for a pattern over [za, zb]; dx is sideways from the run line, times `s`."""
    return [(dx * s, z) for dx, z in base_offsets(kind, k, za, zb)]


def base_offsets(kind, k, za, zb):
    if k <= 0:
        return []
    length = max(zb - za, 0.0)
    single = int(length / 1.8) + 1
    if kind == "ring" and length >= 3.0 and k <= 6 * max(1, int(length / 4.5)):
        rings = max(1, math.ceil(k / 6))
        out = []
        for r in range(rings):
            n = k // rings + (1 if r < k % rings else 0)
            cz = za + (r + 0.5) * length / rings
            for i in range(n):
                a = 2 * math.pi * i / max(n, 1) + 0.3 * r
                out.append((1.5 * math.cos(a), cz + 1.5 * math.sin(a)))
        return out
    if kind in ("line", "zigzag", "arc") and k <= single:
        out = []
        for j in range(k):
            t = 0.5 if k == 1 else j / (k - 1)
            z = za + t * length
            if kind == "line":
                dx = 0.0
            elif kind == "zigzag":
                dx = 1.4 * (1 - 4 * abs((t * 3) % 1 - 0.5))
            else:
                dx = 1.5 * math.sin(math.pi * t) * (1 if (k % 2) else -1)
            out.append((dx, z))
        return out
    # Grids (and clusters, their tight form) fill rows of up to three across.
    columns = min(3, max(1, math.ceil(k / single)))
    if kind == "cluster":
        columns = 3 if k >= 3 else k
    rows = math.ceil(k / columns)
    span = (rows - 1) * 1.7 if kind == "cluster" else length
    z0 = za + (length - span) / 2
    across = {1: [0.0], 2: [-0.75, 0.75], 3: [-1.5, 0.0, 1.5]}[columns]
    out = []
    for r in range(rows):
        z = z0 + (0.5 if rows == 1 else r / (rows - 1)) * span
        for dx in across:
            if len(out) < k:
                out.append((dx, z))
    return out


def split_sections(rng, z_end):
    cuts = [Z_START]
    while cuts[-1] < z_end - 12:
        cuts.append(min(cuts[-1] + rng.uniform(12, 26), z_end))
    if cuts[-1] < z_end:
        cuts.append(z_end)
    # A sliver at the end joins the section before it.
    if len(cuts) > 2 and cuts[-1] - cuts[-2] < 10:
        del cuts[-2]
    return list(zip(cuts, cuts[1:]))


def allot(total, weights):
    raw = [total * w / sum(weights) for w in weights]
    out = [int(r) for r in raw]
    order = sorted(range(len(raw)), key=lambda i: raw[i] - out[i], reverse=True)
    for i in order[: total - sum(out)]:
        out[i] += 1
    return out


def hazard_plan(diff, index):
    """How many walls, lanes and scattered mines a level gets."""
    t = index / 119.0
    if diff == 0:
        if index < 5:
            return 0, 0, 0
        return round(t * 5), round(t * 3), round(2 + t * 10)
    if diff == 1:
        return round(1 + t * 7), round(1 + t * 4), round(4 + t * 14)
    return round(3 + t * 14), round(2 + t * 6), round(8 + t * 20)


def make_level(diff, index, seed):
    """The level, its weaving patterns swung as far as WEAVE_STEPS allow while a safe run still
    takes GUARD_STARS of its collectibles (tests/levels/LevelContentTest.cpp's three stars)."""
    most = weave(diff, index)
    if most <= 0:
        return lay_level(diff, index, seed, 0.0)
    for k in range(WEAVE_STEPS, -1, -1):
        level = lay_level(diff, index, seed, most * k / WEAVE_STEPS)
        collectibles = [(n, x, z) for n, x, z, _ in level.pieces if n[0] == "S"]
        others = [(n, x, z) for n, x, z, _ in level.pieces if n[0] != "S"] + [(n, x, z) for n, x, z, _ in level.movers]
        if k == 0 or best_safe_run(collectibles + others, FINISH[diff]) >= GUARD_STARS * len(collectibles):
            return level


def lay_level(diff, index, seed, swing_more):
    rng = random.Random(seed * 1000003 + diff * 1000 + index)
    z_end = FINISH[diff] - 10.0
    lo, hi = COUNTS[diff]
    target = round(lo + (hi - lo) * index / 119.0 * rng.uniform(0.93, 1.0))
    target = max(lo, min(hi, target))
    line = RunLine(rng, z_end)
    wide = spread(diff, index)
    level = Level(line, wide + swing_more)

    sections = split_sections(rng, z_end)
    walls, lanes, mines = hazard_plan(diff, index)
    # A gap before a wall keeps the pattern and the wall apart; walls sit on section edges.
    edges = [a for a, _ in sections[1:]]
    wall_at = sorted(rng.sample(edges, min(walls, len(edges))))
    lane_on = set(rng.sample(range(len(sections)), min(lanes, len(sections))))

    counts = allot(target, [b - a for a, b in sections])
    kinds = ["line", "zigzag", "arc", "ring", "cluster", "grid"]
    for si, ((za, zb), k) in enumerate(zip(sections, counts)):
        name = rng.choice(COLLECTIBLES)
        kind = rng.choice(kinds)
        inner_a, inner_b = za + 1.5, zb - 1.5
        swing = wide + (swing_more if kind in ("zigzag", "arc") else 0.0)
        for dx, z in pattern_offsets(kind, k, inner_a, inner_b, swing):
            x = line.x(z) + dx
            if not level.add_collectible(name, x, z, rng):
                # Squeezed out by a neighbour: take the run line itself a little further on.
                for step in range(1, 40):
                    if level.add_collectible(name, line.x(z + 0.5 * step), min(z + 0.5 * step, z_end), rng):
                        break
        if si in lane_on:
            hz = rng.choice(HAZARDS)
            z = za + 1.0
            while z <= zb - 1.0:
                for side in (-1, 1):
                    level.add_hazard(hz, line.x(z) + side * (level.clearance + 0.6), z, rng)
                z += 2.6
    for wz in wall_at:
        hz = rng.choice(HAZARDS)
        x = X_MIN + 0.5
        while x <= X_MAX:
            level.add_hazard(hz, x, wz, rng)
            x += 2.4
    for _ in range(mines):
        hz = rng.choice(HAZARDS)
        for _attempt in range(30):
            if level.add_hazard(hz, rng.uniform(X_MIN, X_MAX), rng.uniform(Z_START + 10, z_end), rng):
                break
    bring_to_life(level, diff, index, seed)
    guard_collectibles(level, diff, index, seed)
    check(level, diff, target)
    return level


def mover_reach(name, x, z, diff):
    """The places (x, z) a moving hazard can occupy while it matters to the player."""
    if name == "BP1":
        return [(x + PATH_HALF_X * math.cos(a / 20.0 * math.pi), z + PATH_HALF_Z * math.sin(a / 20.0 * math.pi))
                for a in range(40)]
    if name == "BL1":
        right = max(SWEEP_RIGHT, x)
        return [(SWEEP_LEFT + 0.5 * i, z) for i in range(int((right - SWEEP_LEFT) / 0.5) + 1)]
    # A rolling ball comes toward the player until a little after they meet.
    speed = ROLL_SPEED[name]
    meet = z / (CARRIER_SPEED[diff] + speed) + 2.0
    return [(x, z - speed * t * 0.25) for t in range(int(meet * 4) + 1)]


def mover_plan(diff, index):
    """How many of each moving hazard a level gets: none on easy, more along the catalogue."""
    if diff == 0:
        return {}
    t = index / 119.0
    if diff == 1:
        return {"BL1": round(t * 3), "BP1": round(1 + t * 3), "BF1": round(t * 2)}
    return {"BL1": round(1 + t * 3), "BP1": round(2 + t * 4), "BF1": round(1 - t), "BF2": round(t * 3)}


def bring_to_life(level, diff, index, seed):
    """The living pieces, placed after the layout with their own random numbers."""
    if diff == 0 and index < 20:
        return
    rng = random.Random(seed * 7919 + diff * 1000 + index + 424242)
    t = index / 119.0
    share = 0.15 + 0.35 * t if diff == 0 else 0.3 + 0.4 * t
    # Whole patterns change kind: a run of equal names is one pattern.
    runs, start = [], 0
    pieces = level.pieces
    for i in range(1, len(pieces) + 1):
        if i == len(pieces) or pieces[i][0] != pieces[start][0]:
            runs.append((start, i))
            start = i
    for a, b in runs:
        if pieces[a][0][0] != "S" or rng.random() >= share:
            continue
        kind = rng.choice(LIVING)
        # A drop lands about 2.2 s after the board is laid: well before the carrier comes.
        if kind == "SD1" and min(p[2] for p in pieces[a:b]) < 40:
            kind = "SR1"
        for i in range(a, b):
            name, x, z, yaw = pieces[i]
            pieces[i] = (kind, x, z, yaw)
    z_end = FINISH[diff] - 10.0
    for name, count in mover_plan(diff, index).items():
        for _ in range(count):
            for _attempt in range(60):
                z = rng.uniform(Z_START + 25, z_end - 5)
                if name == "BL1":
                    x = rng.uniform(X_MIN, 4.0)
                elif name == "BP1":
                    x = rng.uniform(X_MIN + PATH_HALF_X, X_MAX - PATH_HALF_X)
                else:
                    x = rng.uniform(X_MIN + 1, X_MAX - 1)
                x, z = round(x, 1), round(z, 1)
                if level.add_mover(name, x, z, diff):
                    break


def check(level, diff, target):
    z_end = FINISH[diff] - 10.0
    counted = [p for p in level.pieces if p[0][0] == "S"]
    assert len(counted) == target, (len(counted), target)
    for name, x, z, _ in level.pieces:
        assert X_MIN <= x <= X_MAX and Z_START <= z <= z_end, (name, x, z)
        d = level.line.distance(x, z)
        if name[0] == "S":
            assert abs(x - level.line.x(z)) <= level.near + 0.1, (name, x, z)  # tenths rounding
        else:
            assert d >= (GUARD_FROM_LINE if (x, z) in level.guards else level.clearance), (name, x, z, d)
    for name, x, z, reach in level.movers:
        for rx, rz in reach:
            assert level.line.distance(rx, rz) >= MOVER_CLEARANCE + MOVER_RADIUS, (name, x, z)
            assert level.free(rx, rz, 2.3), (name, x, z)
    xs = [level.line.x(z / 4.0) for z in range(0, int(z_end * 4))]
    assert all(abs(b - a) <= 0.25 * 0.6 for a, b in zip(xs, xs[1:])), "run line too steep"


def record_line(name, number, x, z, yaw):
    def d(v, n):
        return str(v).zfill(n)
    pos = [int((x + 0.004) * 100), 0, int((z + 0.004) * 100)]
    rot = [0, int((yaw + 0.01) * 10) % 3600, 0]
    return ('"%s,%s,000,' % (name, d(number, 4)) + "".join(d(v, 5) + "," for v in pos)
            + "".join(d(v, 4) + "," for v in rot) + "050,050,050," + '*"+')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=20261223)
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"), help="the assets folder to write into")
    args = ap.parse_args()
    tables = read_tables()
    for diff in range(3):
        folder = os.path.join(args.out, "LevelTab", FOLDER[diff])
        os.makedirs(folder, exist_ok=True)
        for index, name in enumerate(tables[diff]):
            level = make_level(diff, index, args.seed)
            pieces = sorted(level.pieces + [(n, x, z, 0.0) for n, x, z, _ in level.movers], key=lambda p: (p[2], p[1]))
            lines = [record_line(n, i + 1, x, z, yaw) for i, (n, x, z, yaw) in enumerate(pieces)]
            lines.append(",")
            with open(os.path.join(folder, name + ".txt"), "w", encoding="utf-8", newline="\n") as f:
                f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
