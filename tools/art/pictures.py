"""Every picture of the game. Each maker returns a PIL picture; PICTURES lists them with the
resource path, what they show and the scene that uses them (written into assets/README.md)."""

import math
import os
import random
import sys

from PIL import Image

from artlib import (DEEP, FONT_LATIN, GOLD, GOLD_DEEP, INK, LOOK, WHITE, Canvas, bubbles,
                    cjk_font_path, darker, draw_star, lighter, mix, rounded_star_mask,
                    sparkle_mask)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes"))
from scene_parts import ROUND_CARDS  # noqa: E402  (which disc lies under each round button's glyph)

PICTURES = []  # (resource path, maker, what it shows, used in)


def picture(path, shows, used):
    def reg(fn):
        PICTURES.append((path, fn, shows, used))
        return fn
    return reg


def seeded(name):
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))


# ---------------------------------------------------------------- backgrounds

def sky(k, w=1080, h=1920):
    """A look's backdrop: deeper tone at the top, the fog colour at the horizon line (where the
    board fades into fog), paler toward the bottom, with soft bubbles and twinkles."""
    cv = Canvas(w, h, ss=1)
    base = LOOK[k]
    top = mix(base, DEEP[k], 0.45)
    grad = cv.vgradient(0, h * 0.55, top, base)
    low = cv.vgradient(h * 0.55, h, base, lighter(base, 0.55))
    m = cv.mask()
    m.paste(255, (0, int(h * 0.55), w, h))
    cv.img = Image.merge("RGBA", (*grad.split(), Image.new("L", (w, h), 255)))
    cv.paint_picture(m, low)
    rng = seeded("sky%d" % k)
    bubbles(cv, rng, 16, 40, 170, (0.06, 0.16), (0, 0, w, h * 0.5))
    bubbles(cv, rng, 10, 30, 120, (0.08, 0.18), (0, h * 0.6, w, h))
    # soft clouds along the horizon
    for i in range(7):
        x = rng.uniform(-100, w + 100)
        y = h * 0.55 + rng.uniform(-60, 40)
        r = rng.uniform(140, 260)
        cv.paint(cv.blur(cv.ellipse_mask((x - r * 1.6, y - r * 0.45, x + r * 1.6, y + r * 0.45)),
                         40), WHITE, 0.22)
    for i in range(22):
        x, y, r = rng.uniform(20, w - 20), rng.uniform(20, h * 0.5), rng.uniform(8, 22)
        cv.paint(sparkle_mask(cv, x, y, r), WHITE, rng.uniform(0.35, 0.7))
    return cv.finish()


for _k in range(1, 5):
    picture("Main/p%d/play_back" % _k,
            "look %d backdrop: %s sky, fog colour at the horizon, bubbles" %
            (_k, ["lavender", "mint", "sky blue", "peach"][_k - 1]),
            "MainGameD (Background/play_back sprite)")(lambda k=_k: sky(k))


def table_tile(k, size=256):
    """Near-white lanes and a soft border: the table material's colour tints it."""
    cv = Canvas(size, size, ss=2, background=(255, 255, 255, 255))
    shade = (226, 230, 240)
    for i in range(4):
        x0 = i * size / 4
        cv.paint(cv.rrect_mask((x0 + 6, 6, x0 + size / 4 - 6, size - 6), 18),
                 (246, 247, 252) if i % 2 == 0 else (238, 240, 248))
    edge = cv.cut(cv.rrect_mask((0, 0, size, size), 0), cv.rrect_mask((4, 4, size - 4, size - 4), 0))
    cv.paint(cv.blur(edge, 3), shade, 0.8)
    return cv.finish()


for _k in range(1, 5):
    picture("Main/p%d/table_tile" % _k,
            "near-white lane tile, tinted by the table material of look %d" % _k,
            "MainGameD (material Main/p%d/MyMat_Table)" % _k)(lambda k=_k: table_tile(k))


def menu_back(w=1080, h=1920):
    """The menus' backdrop: the four look colours flowing top to bottom, bubbles, twinkles."""
    cv = Canvas(w, h, ss=1)
    g1 = cv.vgradient(0, h * 0.5, LOOK[3], LOOK[1])
    g2 = cv.vgradient(h * 0.5, h, LOOK[1], LOOK[4])
    cv.img = Image.merge("RGBA", (*g1.split(), Image.new("L", (w, h), 255)))
    m = cv.mask()
    m.paste(255, (0, int(h * 0.5), w, h))
    cv.paint_picture(m, g2)
    rng = seeded("menu")
    # mint glow in one corner, peach in the other
    cv.paint(cv.blur(cv.ellipse_mask((-400, 1100, 500, 2100)), 160), LOOK[2], 0.75)
    cv.paint(cv.blur(cv.ellipse_mask((600, -300, 1500, 600)), 160), LOOK[2], 0.45)
    bubbles(cv, rng, 26, 40, 190, (0.06, 0.18))
    for i in range(30):
        x, y, r = rng.uniform(20, w - 20), rng.uniform(20, h - 20), rng.uniform(8, 24)
        cv.paint(sparkle_mask(cv, x, y, r), WHITE, rng.uniform(0.35, 0.75))
    return cv.finish()


picture("Ui/Common/menu_back", "menu backdrop: sky to lavender to peach, mint glows, bubbles",
        "start-up scene, Menu, LevelChallengeD")(menu_back)


# ---------------------------------------------------------------- title

def title(w=960, h=480):
    cv = Canvas(w, h, ss=3)
    word = "Gleaner"
    colours = [DEEP[1], DEEP[3], DEEP[2], GOLD_DEEP, DEEP[4], DEEP[1], DEEP[3]]
    size = 190
    # letter advance from the font, so the word stays centred
    from PIL import ImageFont
    f = ImageFont.truetype(FONT_LATIN, size)
    widths = [f.getlength(c) for c in word]
    x = w / 2 - sum(widths) / 2
    cy = h * 0.46
    whole = cv.text_mask(word, w / 2, cy, size, stroke=16)
    cv.shadow(whole, 0, 14, 10, 0.35)
    cv.paint(whole, WHITE)
    for i, c in enumerate(word):
        cx = x + widths[i] / 2
        bob = math.sin(i * 1.3) * 10
        m = cv.text_mask(c, cx, cy + bob, size)
        cv.paint(cv.shift(m, 0, 6), darker(colours[i], 0.25))
        cv.paint_picture(m, cv.vgradient(cy - size / 2, cy + size / 2, lighter(colours[i], 0.35),
                                         colours[i]))
        hl = cv.inter(m, cv.rrect_mask((cx - 80, cy - size, cx + 80, cy - size * 0.08), 20))
        cv.paint(cv.blur(hl, 2), WHITE, 0.40)
        x += widths[i]
    # a gem and twinkles around the word
    draw_star(cv, w * 0.88, h * 0.20, 44)
    cv.paint(sparkle_mask(cv, w * 0.10, h * 0.20, 26), WHITE, 0.95)
    cv.paint(sparkle_mask(cv, w * 0.93, h * 0.78, 18), WHITE, 0.9)
    cv.text("collect  ·  steer  ·  shine", w / 2, h * 0.86, 40, fill=WHITE, outline=INK, stroke=5)
    return cv.finish()


picture("Ui/Start/title", "the game's title \"Gleaner\" in candy letters with a star",
        "start-up scene, Menu")(title)


# ---------------------------------------------------------------- icons for round buttons

def icon_mask(cv, name, cx, cy, s):
    """White glyph masks, s = half the glyph box."""
    if name == "again":
        R, a0, a1 = s * 0.62, 60, 330
        m = cv.arc_mask((cx - R - s * 0.14, cy - R - s * 0.14, cx + R + s * 0.14, cy + R + s * 0.14),
                        a0, a1, s * 0.28)
        a = math.radians(a1 - 8)
        px, py = cx + R * math.cos(a), cy + R * math.sin(a)
        tx, ty = -math.sin(a), math.cos(a)      # clockwise tangent on screen
        nx, ny = math.cos(a), math.sin(a)
        L, W = s * 0.48, s * 0.42
        head = cv.polygon_mask([(px + tx * L, py + ty * L), (px + nx * W, py + ny * W),
                                (px - nx * W, py - ny * W)])
        return cv.union(m, cv.grow(head, s * 0.03))
    if name in ("next", "start"):
        tri = cv.polygon_mask([(cx - s * 0.5, cy - s * 0.72), (cx + s * 0.72, cy),
                               (cx - s * 0.5, cy + s * 0.72)])
        tri = cv.grow(tri, s * 0.06)
        if name == "start":
            return tri
        tri = cv.shift(tri, -s * 0.22, 0)
        return cv.union(tri, cv.rrect_mask((cx + s * 0.46, cy - s * 0.70, cx + s * 0.74, cy + s * 0.70),
                                           s * 0.1))
    if name == "exit":
        q = s * 0.62
        g = s * 0.12
        parts = [cv.rrect_mask((cx + dx * (q + g) - q if dx > 0 else cx - q - g,
                                cy + dy * (q + g) - q if dy > 0 else cy - q - g,
                                (cx + dx * (q + g) if dx > 0 else cx - g),
                                (cy + dy * (q + g) if dy > 0 else cy - g)), s * 0.14)
                 for dx in (0, 1) for dy in (0, 1)]
        return cv.union(*parts)
    if name == "home":
        roof = cv.polygon_mask([(cx - s * 0.9, cy - s * 0.02), (cx, cy - s * 0.85),
                                (cx + s * 0.9, cy - s * 0.02)])
        body = cv.rrect_mask((cx - s * 0.6, cy - s * 0.15, cx + s * 0.6, cy + s * 0.75), s * 0.1)
        door = cv.rrect_mask((cx - s * 0.18, cy + s * 0.25, cx + s * 0.18, cy + s * 0.8), s * 0.08)
        return cv.cut(cv.union(cv.grow(roof, s * 0.05), body), door)
    if name in ("prev", "nextpage"):
        d = -1 if name == "prev" else 1
        return cv.lines_mask([(cx - d * s * 0.25, cy - s * 0.62), (cx + d * s * 0.35, cy),
                              (cx - d * s * 0.25, cy + s * 0.62)], s * 0.32)
    if name in ("prev5", "next5"):
        d = -1 if name == "prev5" else 1
        ms = [cv.lines_mask([(cx + o - d * s * 0.22, cy - s * 0.55), (cx + o + d * s * 0.28, cy),
                             (cx + o - d * s * 0.22, cy + s * 0.55)], s * 0.26)
              for o in (-s * 0.32, s * 0.32)]
        return cv.union(*ms)
    if name in ("sound_on", "sound_off"):
        box = cv.rrect_mask((cx - s * 0.85, cy - s * 0.28, cx - s * 0.45, cy + s * 0.28), s * 0.06)
        cone = cv.polygon_mask([(cx - s * 0.55, cy - s * 0.28), (cx - s * 0.02, cy - s * 0.72),
                                (cx - s * 0.02, cy + s * 0.72), (cx - s * 0.55, cy + s * 0.28)])
        spk = cv.union(box, cv.grow(cone, s * 0.04))
        if name == "sound_on":
            w1 = cv.arc_mask((cx - s * 0.35, cy - s * 0.45, cx + s * 0.55, cy + s * 0.45), -50, 50, s * 0.16)
            w2 = cv.arc_mask((cx - s * 0.45, cy - s * 0.82, cx + s * 0.95, cy + s * 0.82), -50, 50, s * 0.16)
            return cv.union(spk, w1, w2)
        x1 = cv.lines_mask([(cx + s * 0.25, cy - s * 0.32), (cx + s * 0.85, cy + s * 0.32)], s * 0.2)
        x2 = cv.lines_mask([(cx + s * 0.25, cy + s * 0.32), (cx + s * 0.85, cy - s * 0.32)], s * 0.2)
        return cv.union(spk, x1, x2)
    if name in ("save", "load"):
        tray = cv.lines_mask([(cx - s * 0.75, cy + s * 0.2), (cx - s * 0.75, cy + s * 0.72),
                              (cx + s * 0.75, cy + s * 0.72), (cx + s * 0.75, cy + s * 0.2)], s * 0.2)
        if name == "save":
            shaft = cv.rrect_mask((cx - s * 0.13, cy - s * 0.85, cx + s * 0.13, cy + s * 0.05), s * 0.06)
            head = cv.polygon_mask([(cx - s * 0.45, cy - s * 0.15), (cx + s * 0.45, cy - s * 0.15),
                                    (cx, cy + s * 0.35)])
        else:
            shaft = cv.rrect_mask((cx - s * 0.13, cy - s * 0.45, cx + s * 0.13, cy + s * 0.40), s * 0.06)
            head = cv.polygon_mask([(cx - s * 0.45, cy - s * 0.40), (cx + s * 0.45, cy - s * 0.40),
                                    (cx, cy - s * 0.90)])
        return cv.union(tray, shaft, cv.grow(head, s * 0.04))
    if name == "help":
        return cv.text_mask("?", cx, cy + s * 0.02, s * 1.7)
    if name == "back":
        arrow = cv.polygon_mask([(cx - s * 0.8, cy), (cx - s * 0.1, cy - s * 0.65), (cx - s * 0.1, cy + s * 0.65)])
        shaft = cv.rrect_mask((cx - s * 0.3, cy - s * 0.18, cx + s * 0.8, cy + s * 0.18), s * 0.1)
        return cv.union(cv.grow(arrow, s * 0.05), shaft)
    if name == "shield":
        body = cv.polygon_mask([(cx - s * 0.72, cy - s * 0.70), (cx, cy - s * 0.95), (cx + s * 0.72, cy - s * 0.70),
                                (cx + s * 0.72, cy - s * 0.05), (cx, cy + s * 0.95), (cx - s * 0.72, cy - s * 0.05)])
        hole = cv.union(cv.ellipse_mask((cx - s * 0.2, cy - s * 0.45, cx + s * 0.2, cy - s * 0.05)),
                        cv.polygon_mask([(cx - s * 0.1, cy - s * 0.2), (cx + s * 0.1, cy - s * 0.2),
                                         (cx + s * 0.16, cy + s * 0.4), (cx - s * 0.16, cy + s * 0.4)]))
        return cv.cut(cv.grow(body, s * 0.04), hole)
    if name == "pause":
        bars = [cv.rrect_mask((cx + dx - s * 0.17, cy - s * 0.68, cx + dx + s * 0.17, cy + s * 0.68), s * 0.08)
                for dx in (-s * 0.3, s * 0.3)]
        return cv.union(*bars)
    if name == "check":
        return cv.lines_mask([(cx - s * 0.62, cy + s * 0.02), (cx - s * 0.15, cy + s * 0.5),
                              (cx + s * 0.68, cy - s * 0.5)], s * 0.3)
    raise ValueError(name)


def round_card(colour, size=180):
    """A round button's candy disc without its glyph."""
    cv = Canvas(size, size, ss=4)
    pad = size * 0.06
    depth = size * 0.05
    m = cv.ellipse_mask((pad, pad, size - pad, size - pad - depth))
    cv.candy(m, colour, pad, size - pad - depth, depth=depth)
    ring = cv.cut(m, cv.ellipse_mask((pad + 6, pad + 6, size - pad - 6, size - pad - depth - 6)))
    cv.paint(ring, WHITE, 0.55)
    return cv.finish()


def round_glyph(icon, colour, size=180):
    """A round button's white glyph, shaded for the disc of `colour` it lies over, on clear."""
    cv = Canvas(size, size, ss=4)
    depth = size * 0.05
    cy = (size - depth) / 2
    g = icon_mask(cv, icon, size / 2, cy, size * 0.25)
    cv.shadow(g, 0, 3, 2, 0.35, darker(colour, 0.5))
    cv.paint(g, WHITE)
    return cv.finish()


ROUND_COLOURS = {
    "Ui/Common/round_lavender": ("lavender", DEEP[1]),
    "Ui/Common/round_mint": ("mint", DEEP[2]),
    "Ui/Common/round_sky": ("sky blue", DEEP[3]),
    "Ui/Common/round_peach": ("peach", DEEP[4]),
    "Ui/Common/round_grey": ("grey", (160, 164, 192)),
}

for _p, (_name, _c) in ROUND_COLOURS.items():
    picture(_p, "round button's %s candy disc, under the glyph of each button of that colour" % _name,
            "round buttons of every scene (their Glyph child lies over it)")(lambda c=_c: round_card(c))

BUTTONS = [
    ("Ui/Play/btn_again", "again", "circular arrow: play the level again", "MainGameD (Again)"),
    ("Ui/Play/btn_next", "next", "skip-forward arrow: next level", "MainGameD (Next)"),
    ("Ui/Play/btn_exit", "exit", "four tiles: back to the level grid", "MainGameD (Exit)"),
    ("Ui/Play/btn_start", "start", "play triangle: start or resume the run", "MainGameD (Start)"),
    ("Ui/Play/btn_pause", "pause", "two bars: pause the run", "MainGameD (Pause)"),
    ("Ui/Play/btn_sound_on", "sound_on", "speaker with waves: sound is on", "MainGameD (sound toggle)"),
    ("Ui/Play/btn_sound_off", "sound_off", "speaker crossed: sound is off", "MainGameD (sound toggle)"),
    ("Ui/Play/btn_save", "save", "arrow into a tray: save the layout", "MainGameD (Editor, Save)"),
    ("Ui/Play/btn_load", "load", "arrow out of a tray: load the layout", "MainGameD (Editor, Load)"),
    ("Ui/Grid/btn_prev", "prev", "chevron left: previous page", "LevelChallengeD"),
    ("Ui/Grid/btn_next", "nextpage", "chevron right: next page", "LevelChallengeD"),
    ("Ui/Grid/btn_prev5", "prev5", "double chevron left: five pages back", "LevelChallengeD"),
    ("Ui/Grid/btn_next5", "next5", "double chevron right: five pages on", "LevelChallengeD"),
    ("Ui/Grid/btn_home", "home", "house: back to the menu", "LevelChallengeD (Home)"),
    ("Ui/Menu/btn_help", "help", "question mark: show the help picture", "Menu (Help)"),
    ("Ui/Menu/btn_privacy", "shield", "shield with a keyhole: the ads privacy choice", "Menu (Privacy)"),
    ("Ui/Menu/btn_back", "back", "arrow left: return (Continue page's Return)", "Menu (Return)"),
]

for _p, _icon, _shows, _used in BUTTONS:
    _card = ROUND_CARDS[_p]
    picture(_p, "round button's glyph on clear, over %s: %s" % (_card, _shows), _used + ", its Glyph child")(
        lambda i=_icon, c=ROUND_COLOURS[_card][1]: round_glyph(i, c))


# ---------------------------------------------------------------- text buttons (menu)

def pill_button(label, colour, w=640, h=180):
    cv = Canvas(w, h, ss=3)
    pad = 10
    depth = 12
    m = cv.rrect_mask((pad, pad, w - pad, h - pad - depth), (h - 2 * pad - depth) / 2)
    cv.candy(m, colour, pad, h - pad - depth, depth=depth)
    cv.paint(cv.cut(m, cv.rrect_mask((pad + 7, pad + 7, w - pad - 7, h - pad - depth - 7),
                                      (h - 2 * pad - depth) / 2 - 7)), WHITE, 0.5)
    cy = (h - depth) / 2
    # a little play triangle on the left, the label, and difficulty stars on the right
    bx = pad + 70
    tri = cv.polygon_mask([(bx - 18, cy - 26), (bx + 26, cy), (bx - 18, cy + 26)])
    disc = cv.ellipse_mask((bx - 46, cy - 46, bx + 46, cy + 46))
    cv.paint(disc, WHITE, 0.9)
    cv.paint(cv.grow(tri, 3), colour)
    cv.text(label, w / 2 + 30, cy + 2, 74, fill=WHITE, outline=darker(colour, 0.35), stroke=6, drop=3)
    return cv.finish()


for _p, _label, _c, _d in [("Ui/Menu/btn_easy", "EASY", DEEP[2], 0),
                           ("Ui/Menu/btn_medium", "MEDIUM", DEEP[3], 1),
                           ("Ui/Menu/btn_hard", "HARD", DEEP[4], 2)]:
    picture(_p, "Play button \"%s\" with a play triangle, difficulty %d" % (_label, _d),
            "Menu (Play, passes %d)" % _d)(lambda l=_label, c=_c: pill_button(l, c))

picture("Ui/Menu/btn_stages", "Play button \"STAGES\" with a play triangle: the staged mode",
        "Menu (the staged mode)")(lambda: pill_button("STAGES", DEEP[1]))


def plate(w=640, h=140):
    """A blank soft plate to put a text on (titles, level number)."""
    cv = Canvas(w, h, ss=3)
    m = cv.rrect_mask((8, 8, w - 8, h - 16), (h - 24) / 2)
    cv.shadow(m, 0, 6, 8, 0.25)
    cv.paint_picture(m, cv.vgradient(8, h - 16, (255, 255, 255), (238, 240, 252)))
    cv.paint(cv.cut(m, cv.rrect_mask((14, 14, w - 14, h - 22), (h - 36) / 2)), DEEP[1], 0.45)
    return cv.finish()


picture("Ui/Common/plate", "blank white pill plate with a lavender rim, for a title or number text",
        "Menu, LevelChallengeD, MainGameD")(plate)


def hud_plate(w=360, h=110):
    cv = Canvas(w, h, ss=3)
    m = cv.rrect_mask((4, 4, w - 4, h - 8), (h - 12) / 2)
    cv.shadow(m, 0, 4, 5, 0.18)
    cv.paint(m, WHITE, 0.62)
    cv.paint(cv.cut(m, cv.rrect_mask((9, 9, w - 9, h - 13), (h - 22) / 2)), WHITE, 0.5)
    return cv.finish()


picture("Ui/Play/hud_plate", "translucent white pill behind the level, clock and count texts",
        "MainGameD (TextLevel, TextTime, TextTiles)")(hud_plate)


# ---------------------------------------------------------------- stars and the bar

picture("Ui/Play/star_on", "filled gold star marker (threshold reached)",
        "MainGameD (Star/StarImage0..2)")(lambda: _single_star(True))
picture("Ui/Play/star_off", "empty pale star marker (threshold not reached)",
        "MainGameD (Star/StarImageB0..2)")(lambda: _single_star(False))


def _single_star(filled, size=100):
    cv = Canvas(size, size, ss=4)
    draw_star(cv, size / 2, size / 2 + 1, size * 0.44, filled)
    return cv.finish()


def bar_back(w=660, h=60):
    cv = Canvas(w, h, ss=3)
    m = cv.rrect_mask((4, 4, w - 4, h - 8), (h - 12) / 2)
    cv.shadow(m, 0, 3, 4, 0.25)
    cv.paint(m, WHITE, 0.9)
    inner = cv.rrect_mask((12, 12, w - 12, h - 16), (h - 28) / 2)
    cv.paint_picture(inner, cv.vgradient(12, h - 16, (200, 204, 232), (228, 230, 246)))
    return cv.finish()


def bar_fill(w=620, h=32):
    cv = Canvas(w, h, ss=3)
    m = cv.rrect_mask((0, 0, w, h), h / 2)
    cv.paint_picture(m, cv.vgradient(0, h, (255, 236, 140), GOLD_DEEP))
    hl = cv.inter(m, cv.rrect_mask((h * 0.3, 3, w - h * 0.3, h * 0.45), h * 0.2))
    cv.paint(cv.blur(hl, 1), WHITE, 0.55)
    return cv.finish()


picture("Ui/Play/bar_back", "the star bar's white rounded trough (local x -330..330)",
        "MainGameD (Star)")(bar_back)
picture("Ui/Play/bar_fill", "the star bar's gold fill, stretched by its x scale (-310..-310+w)",
        "MainGameD (Star/TimeBar0)")(bar_fill)


# ---------------------------------------------------------------- dialogs

def banner_card(cv, w, h, colour):
    """A dialog banner's rounded ribbon card, without stars or words."""
    card = cv.rrect_mask((30, 120, w - 30, h - 30), 56)
    cv.candy(card, colour, 120, h - 30, depth=14, gloss=0.30)
    cv.paint(cv.cut(card, cv.rrect_mask((42, 132, w - 42, h - 42), 46)), WHITE, 0.45)


def banner_top(cv, w, h, title_text, n_stars, colour, empty_all=False, crown=False, sad=False):
    """What lies on a banner's card: a row of three stars (n filled) and the title."""
    # stars above, the middle one larger and raised
    spots = [(w / 2 - 210, 150, 78), (w / 2, 110, 100), (w / 2 + 210, 150, 78)]
    for i, (x, y, r) in enumerate(spots):
        if (sad or crown) and i == 1:
            continue
        draw_star(cv, x, y, r, filled=(i < n_stars) and not empty_all)
    if sad:
        x, y, r = spots[1]
        m = rounded_star_mask(cv, x, y, r)
        cv.shadow(m, 0, 8, 8, 0.3)
        cv.paint(cv.grow(m, 6), (138, 142, 176))
        cv.paint_picture(m, cv.vgradient(y - r, y + r, (214, 216, 236), (184, 188, 216)))
        crack = cv.lines_mask([(x - 8, y - r * 0.8), (x + 12, y - r * 0.3), (x - 10, y + r * 0.05),
                               (x + 8, y + r * 0.45)], 7)
        cv.paint(crack, (120, 124, 160))
    if crown:
        x, y = w / 2, 40
        pts = [(x - 96, y + 150), (x - 110, y + 30), (x - 50, y + 84), (x, y),
               (x + 50, y + 84), (x + 110, y + 30), (x + 96, y + 150)]
        m = cv.grow(cv.polygon_mask(pts), 6)
        cv.shadow(m, 0, 8, 8, 0.3)
        cv.paint(cv.grow(m, 6), GOLD_DEEP)
        cv.paint_picture(m, cv.vgradient(y, y + 150, (255, 240, 160), GOLD))
        for gx, gc in ((x - 52, DEEP[4]), (x, DEEP[3]), (x + 52, DEEP[2])):
            cv.paint(cv.ellipse_mask((gx - 14, y + 108, gx + 14, y + 136)), gc)
    cv.text(title_text, w / 2, h * 0.66, 96, fill=WHITE, outline=darker(colour, 0.4), stroke=9,
            drop=5)


def banner(w, h, title_text, n_stars, colour, **top):
    """A whole banner: the ribbon card with its stars and title."""
    cv = Canvas(w, h, ss=2)
    banner_card(cv, w, h, colour)
    banner_top(cv, w, h, title_text, n_stars, colour, **top)
    return cv.finish()


def layer(draw, w, h):
    """One layer of a banner alone on a clear picture of the banner's size."""
    cv = Canvas(w, h, ss=2)
    draw(cv, w, h)
    return cv.finish()


# The won dialog's ribbon lies under the picture that changes with the stars, which holds only
# the stars and the title: the card is stored once for all four.
picture("Main/done_clear_card", "won-dialog ribbon card without stars or words, under Main/done_clear_Ns",
        "MainGameD (FinalPanel/Canvas/Ribbon, FinalPanel9/Canvas/Ribbon)")(
    lambda: layer(lambda cv, w, h: banner_card(cv, w, h, DEEP[2]), 900, 440))
for _n in range(4):
    picture("Main/done_clear_%ds" % _n,
            "won-dialog stars, %d of 3 filled, and \"%s\" on clear, over the ribbon card" %
            (_n, "FINISHED" if _n == 0 else "LEVEL CLEAR!"),
            "MainGameD (FinalPanel/Canvas/Image, FinalPanel9/Canvas/Image)")(
        # Reaching the finish with too few for a star is not a clear: it only finishes.
        lambda n=_n: layer(lambda cv, w, h: banner_top(cv, w, h, "FINISHED" if n == 0 else "LEVEL CLEAR!", n,
                                                       DEEP[2]), 900, 440))

picture("Ui/Play/over_banner", "lost-dialog ribbon \"OOPS!\" with a cracked grey middle star",
        "MainGameD (OverPanel)")(lambda: banner(900, 440, "OOPS!", 0, DEEP[4], empty_all=True, sad=True))
picture("Ui/Play/all_clear_banner", "last-level ribbon \"ALL CLEAR!\" with a jewelled crown between two stars",
        "MainGameD (FinalPanel9)")(lambda: banner(900, 440, "ALL CLEAR!", 3, GOLD_DEEP, crown=True))


def dialog_panel(w=920, h=1160):
    cv = Canvas(w, h, ss=2)
    m = cv.rrect_mask((20, 20, w - 20, h - 40), 70)
    cv.shadow(m, 0, 16, 20, 0.35)
    cv.paint_picture(m, cv.vgradient(20, h - 40, (255, 255, 255), (236, 238, 252)))
    cv.paint(cv.cut(m, cv.rrect_mask((34, 34, w - 34, h - 54), 58)), DEEP[1], 0.35)
    inner = cv.rrect_mask((70, h - 420, w - 70, h - 90), 44)
    cv.paint(inner, LOOK[1], 0.25)
    return cv.finish()


picture("Ui/Play/dialog_panel", "white rounded dialog card with a lavender rim and a soft button well",
        "MainGameD (FinalPanel, FinalPanel9, OverPanel)")(dialog_panel)


def dim(w=108, h=192):
    return Image.new("RGBA", (w, h), (40, 44, 90, 140))


picture("Ui/Common/dim", "flat navy veil at 55% alpha; stretch over the screen behind a dialog",
        "MainGameD, Menu")(dim)


# ---------------------------------------------------------------- start prompt and toggles

def start_prompt(w=720, h=300):
    cv = Canvas(w, h, ss=3)
    cx, cy = w / 2, h / 2
    for i, (r, a) in enumerate([(120, 0.18), (86, 0.28), (54, 0.45)]):
        ring = cv.cut(cv.ellipse_mask((cx - r, cy - r, cx + r, cy + r)),
                      cv.ellipse_mask((cx - r + 10, cy - r + 10, cx + r - 10, cy + r - 10)))
        cv.paint(cv.grow(ring, 3), INK, 0.25)
        cv.paint(ring, WHITE, a + 0.3)
    # left-right drag arrows
    for d in (-1, 1):
        x = cx + d * 250
        arrow = cv.polygon_mask([(x + d * 60, cy), (x - d * 10, cy - 50), (x - d * 10, cy + 50)])
        shaft = cv.rrect_mask((min(x - d * 10, x - d * 90), cy - 16, max(x - d * 10, x - d * 90), cy + 16), 10)
        a = cv.union(cv.grow(arrow, 4), shaft)
        cv.shadow(a, 0, 5, 4, 0.3)
        cv.paint(cv.grow(a, 4), INK, 0.55)  # reads on the palest backdrops too
        cv.paint(a, WHITE)
    # the touch point
    dot = cv.ellipse_mask((cx - 34, cy - 34, cx + 34, cy + 34))
    cv.shadow(dot, 0, 6, 5, 0.35)
    cv.paint(cv.grow(dot, 4), INK, 0.55)
    cv.paint(dot, WHITE)
    cv.paint(cv.ellipse_mask((cx - 18, cy - 18, cx + 18, cy + 18)), GOLD)
    return cv.finish()


picture("Ui/Play/start_prompt", "start prompt without words: a touch point with ripples between drag arrows",
        "MainGameD (StartFlag)")(start_prompt)


def ghost_mask(cv, cx, cy, s):
    """A little ghost 2s tall centred on (cx, cy): a dome, a body with a three-lobed hem, two eyes."""
    body = cv.union(cv.ellipse_mask((cx - 0.72 * s, cy - s, cx + 0.72 * s, cy + 0.44 * s)),
                    cv.rrect_mask((cx - 0.72 * s, cy - 0.3 * s, cx + 0.72 * s, cy + 0.78 * s), 0.05 * s))
    for dx in (-0.48, 0.48):
        body = cv.union(body, cv.ellipse_mask((cx + (dx - 0.24) * s, cy + 0.54 * s, cx + (dx + 0.24) * s, cy + s)))
    body = cv.union(body, cv.ellipse_mask((cx - 0.24 * s, cy + 0.54 * s, cx + 0.24 * s, cy + s)))
    for dx in (-0.24, 0.24):  # the notches between the lobes
        body = cv.cut(body, cv.ellipse_mask((cx + (dx - 0.1) * s, cy + 0.78 * s, cx + (dx + 0.1) * s, cy + 1.1 * s)))
    for dx in (-0.27, 0.27):
        body = cv.cut(body, cv.ellipse_mask((cx + (dx - 0.13) * s, cy - 0.42 * s, cx + (dx + 0.13) * s, cy - 0.04 * s)))
    return body


def toggle(on, glyph="K", w=200, h=100):
    """A switch whose free side shows what it switches: a "K" (kinematic pieces) or a ghost."""
    cv = Canvas(w, h, ss=4)
    m = cv.rrect_mask((6, 6, w - 6, h - 10), (h - 16) / 2)
    track = DEEP[2] if on else (178, 182, 206)
    cv.shadow(m, 0, 3, 4, 0.25)
    cv.paint_picture(m, cv.vgradient(6, h - 10, darker(track, 0.12), lighter(track, 0.15)))
    r = (h - 16) / 2 - 6
    kx = (w - 6 - 6 - r) if on else (6 + 6 + r)
    ky = 6 + (h - 16) / 2
    knob = cv.ellipse_mask((kx - r, ky - r, kx + r, ky + r))
    cv.shadow(knob, 0, 4, 3, 0.3)
    cv.paint_picture(knob, cv.vgradient(ky - r, ky + r, WHITE, (230, 232, 246)))
    gx = (6 + 6 + r) if on else (w - 6 - 6 - r)
    if glyph == "K":
        cv.text("K", gx, ky, 40, fill=WHITE, outline=INK, stroke=0)
    else:
        # The ghost fills the free side and, in the track's colour, the knob: one shape reads at
        # phone size whichever way the switch stands.
        g = ghost_mask(cv, gx, ky, r * 0.9)
        cv.paint(cv.grow(g, 2), INK, 0.5 if on else 0.3)
        cv.paint(g, WHITE, 1.0 if on else 0.6)
        cv.paint(ghost_mask(cv, kx, ky, r * 0.72), darker(track, 0.25))
    return cv.finish()


picture("Ui/Play/toggle_on", "switch on (mint track, knob right, K): pieces kinematic",
        "MainGameD (Editor/KinematicToggle)")(lambda: toggle(True))
picture("Ui/Play/toggle_off", "switch off (grey track, knob left, K)",
        "MainGameD (Editor/KinematicToggle)")(lambda: toggle(False))
picture("Ui/Play/ghost_on", "switch on (mint track, knob right, ghosts): the ghost of the best run shown",
        "MainGameD (GhostToggle)")(lambda: toggle(True, "ghost"))
picture("Ui/Play/ghost_off", "switch off (grey track, knob left, ghosts): no ghost",
        "MainGameD (GhostToggle)")(lambda: toggle(False, "ghost"))


def check_mark(size=80):
    cv = Canvas(size, size, ss=4)
    g = icon_mask(cv, "check", size / 2, size / 2, size * 0.42)
    cv.paint(cv.grow(g, 4), INK)
    cv.paint(g, WHITE)
    return cv.finish()


picture("Ui/Common/check", "white check mark with a navy outline (a toggle's on mark)",
        "MainGameD (toggles)")(check_mark)


# ---------------------------------------------------------------- level grid

def cell(locked, size=200):
    """The grid's numbers keep their own colours (cream, cyan for the last played, teal when
    locked); the tiles are drawn so that each reads at 4.5:1 or better on its tile: open tiles
    are a deep blue with no gloss behind the number, locked ones a faded glass tile with a white
    name tag, plainly dimmer than the open ones."""
    cv = Canvas(size, size, ss=3)
    pad, depth = 8, 10
    m = cv.rrect_mask((pad, pad, size - pad, size - pad - depth), 40)
    if locked:
        cv.paint(m, WHITE, 0.30)
        cv.paint(cv.cut(m, cv.rrect_mask((pad + 4, pad + 4, size - pad - 4, size - pad - depth - 4), 36)),
                 (120, 130, 150), 0.35)
        cv.paint(cv.rrect_mask((pad + 18, 14, size - pad - 18, 98), 22), WHITE)
        # padlock in the lower part, where an open cell shows its stars
        cx, cy = size / 2, size * 0.72
        shackle = cv.arc_mask((cx - 22, cy - 46, cx + 22, cy - 2), 180, 360, 9)
        shackle = cv.union(shackle, cv.rrect_mask((cx - 22, cy - 25, cx - 13, cy - 6), 3),
                           cv.rrect_mask((cx + 13, cy - 25, cx + 22, cy - 6), 3))
        body = cv.rrect_mask((cx - 32, cy - 10, cx + 32, cy + 36), 11)
        hole = cv.union(cv.ellipse_mask((cx - 7, cy + 2, cx + 7, cy + 16)),
                        cv.rrect_mask((cx - 3, cy + 9, cx + 3, cy + 25), 2))
        cv.paint(cv.cut(cv.union(shackle, body), hole), (110, 118, 138), 0.85)
    else:
        cv.paint(cv.shift(m, 0, depth), (18, 36, 96))
        cv.paint_picture(m, cv.vgradient(pad, size - pad - depth, (40, 82, 184), (26, 56, 146)))
        cv.paint(cv.cut(m, cv.rrect_mask((pad + 6, pad + 6, size - pad - 6, size - pad - depth - 6), 34)),
                 (150, 180, 255), 0.6)
    return cv.finish()


picture("Ui/Grid/cell_frame", "open level cell: deep blue tile (cream and cyan numbers read on it at 5:1)",
        "LevelChallengeD (LvCell*/FrameButton)")(lambda: cell(False))
picture("Ui/Grid/cell_lock", "locked level cell: faded glass tile, white name tag, grey padlock below",
        "LevelChallengeD (LvCell*/LockImage)")(lambda: cell(True))


def star_row(n, w=180, h=64):
    cv = Canvas(w, h, ss=4)
    for i in range(3):
        draw_star(cv, w / 2 + (i - 1) * 58, h / 2 + (4 if i != 1 else -2), 26 if i != 1 else 30, i < n)
    return cv.finish()


for _n in (1, 2, 3):
    picture("Ui/Grid/stars_%d" % _n, "row of three small stars, %d filled" % _n,
            "LevelChallengeD (LvCell*/FrameButton/ImageStar%d)" % _n)(lambda n=_n: star_row(n))


# ---------------------------------------------------------------- bonus pop-ups

def bonus(points, w=320, h=140):
    cv = Canvas(w, h, ss=3)
    label = "+%d" % points
    hue = {100: DEEP[2], 200: DEEP[3], 300: DEEP[1], 400: DEEP[4], 500: GOLD_DEEP}[points]
    m = cv.text_mask(label, w / 2, h / 2, 96, stroke=10)
    cv.shadow(m, 0, 6, 5, 0.35)
    cv.paint(m, WHITE)
    t = cv.text_mask(label, w / 2, h / 2, 96)
    cv.paint(cv.shift(t, 0, 4), darker(hue, 0.3))
    cv.paint_picture(t, cv.vgradient(h / 2 - 48, h / 2 + 48, lighter(hue, 0.45), hue))
    cv.paint(sparkle_mask(cv, w - 22, 24, 18), GOLD)
    return cv.finish()


for _p in (100, 200, 300, 400, 500):
    picture("BonusScore/BonusAdd%d" % _p, "bonus pop-up text \"+%d\"" % _p,
            "MainGameD (image of the template BonusScore/BonusAdd%d)" % _p)(lambda p=_p: bonus(p))


# ---------------------------------------------------------------- item icons

def item_icon(i, size=128):
    cv = Canvas(size, size, ss=4)
    c = size / 2
    colours = [DEEP[1], DEEP[2], DEEP[3], DEEP[4], GOLD_DEEP]
    col = colours[i % 5]
    r = size * 0.38
    if i == 0:
        m = cv.polygon_mask([(c, c - r), (c + r, c - r * 0.2), (c, c + r), (c - r, c - r * 0.2)])
    elif i == 1:
        m = rounded_star_mask(cv, c, c + 3, r * 1.05)
    elif i == 2:
        m = cv.union(cv.ellipse_mask((c - r, c - r * 0.8, c + 2, c + r * 0.3)),
                     cv.ellipse_mask((c - 2, c - r * 0.8, c + r, c + r * 0.3)),
                     cv.polygon_mask([(c - r * 0.93, c - r * 0.05), (c + r * 0.93, c - r * 0.05), (c, c + r)]))
    elif i == 3:
        m = cv.ellipse_mask((c - r, c - r, c + r, c + r))
    elif i == 4:
        m = cv.grow(cv.polygon_mask([(c, c - r), (c + r, c + r * 0.8), (c - r, c + r * 0.8)]), 3)
    elif i == 5:
        m = cv.rrect_mask((c - r * 0.85, c - r * 0.85, c + r * 0.85, c + r * 0.85), r * 0.3)
    elif i == 6:
        m = cv.polygon_mask([(c + r * math.cos(math.radians(a)), c + r * math.sin(math.radians(a)))
                             for a in range(-90, 270, 60)])
    elif i == 7:
        m = cv.cut(cv.ellipse_mask((c - r, c - r, c + r, c + r)),
                   cv.ellipse_mask((c - r * 0.35, c - r * 1.15, c + r * 1.35, c + r * 0.55)))
    elif i == 8:
        petals = [cv.ellipse_mask((c + r * 0.55 * math.cos(math.radians(a)) - r * 0.45,
                                   c + r * 0.55 * math.sin(math.radians(a)) - r * 0.45,
                                   c + r * 0.55 * math.cos(math.radians(a)) + r * 0.45,
                                   c + r * 0.55 * math.sin(math.radians(a)) + r * 0.45))
                  for a in range(-90, 270, 72)]
        m = cv.union(*petals)
    else:
        m = cv.union(cv.rrect_mask((c - r * 0.3, c - r, c + r * 0.3, c + r), r * 0.15),
                     cv.rrect_mask((c - r, c - r * 0.3, c + r, c + r * 0.3), r * 0.15))
    cv.shadow(m, 0, 5, 4, 0.3)
    cv.paint(cv.grow(m, 4), darker(col, 0.25))
    cv.paint_picture(m, cv.vgradient(c - r, c + r, lighter(col, 0.45), col))
    hl = cv.inter(m, cv.ellipse_mask((c - r * 0.8, c - r * 1.1, c + r * 0.5, c - r * 0.05)))
    cv.paint(cv.blur(hl, 2), WHITE, 0.45)
    if i == 8:
        cv.paint(cv.ellipse_mask((c - r * 0.3, c - r * 0.3, c + r * 0.3, c + r * 0.3)), GOLD)
    return cv.finish()


_ICON_NAMES = ["diamond", "star", "heart", "ball", "triangle", "square", "hexagon", "moon",
               "flower", "plus"]
for _i in range(10):
    picture("icon%03d" % (_i + 1), "item icon: a %s" % _ICON_NAMES[_i],
            "MainGame list (Item button picture)")(lambda i=_i: item_icon(i))


# ---------------------------------------------------------------- help pictures

HELP_TEXT = {
    "en": {
        "title": "How to play",
        "rows": ["Drag to steer the collector", "Collect the bright gems",
                 "Avoid the dark blocks", "Reach the finish line"],
        "stars": "More gems, more stars:\n40%  ·  62.5%  ·  85%",
        "close": "Tap anywhere to close",
    },
    "zh": {
        "title": "玩法说明",
        "rows": ["拖动屏幕，\n控制收集器", "收集明亮的宝石", "避开黑色的方块", "到达终点线"],
        "stars": "宝石越多，星星越多\n40%  ·  62.5%  ·  85%",
        "close": "点击任意处关闭",
    },
}


def help_card(w=1080, h=1920):
    """The help card without drawings or words, shared by both languages: its broad soft
    gradients keep to a plain palette, the drawings (whose small gradients need dither) and the
    words lie over it."""
    cv = Canvas(w, h, ss=2, background=(40, 44, 90, 150))
    card = cv.rrect_mask((70, 170, w - 70, h - 170), 80)
    cv.shadow(card, 0, 18, 24, 0.4)
    cv.paint_picture(card, cv.vgradient(170, h - 170, (255, 255, 255), (240, 242, 252)))
    cv.paint(cv.cut(card, cv.rrect_mask((86, 186, w - 86, h - 186), 66)), DEEP[1], 0.35)
    # title ribbon
    rib = cv.rrect_mask((200, 110, w - 200, 290), 90)
    cv.candy(rib, DEEP[3], 110, 290, depth=12)
    return cv.finish()


def help_drawings(w=1080, h=1920):
    """The help card's drawings on a clear picture the size of the card."""
    cv = Canvas(w, h, ss=2)
    for i, y in enumerate(HELP_ROWS_Y):
        ix = 250
        bubble = cv.ellipse_mask((ix - 120, y - 120, ix + 120, y + 120))
        cv.paint(bubble, LOOK[[3, 2, 4, 1][i]], 0.55)
        _help_icon(cv, i, ix, y)
    for j in range(3):
        draw_star(cv, w / 2 + (j - 1) * 110, HELP_STARS_Y - 10, 44, True)
    return cv.finish()


HELP_ROWS_Y = [460, 760, 1060, 1360]
HELP_STARS_Y = 1560


def help_words(lang, w=1080, h=1920):
    """The words of the help card in one language on a clear picture the size of the card."""
    words = HELP_TEXT[lang]
    font = FONT_LATIN if lang == "en" else cjk_font_path()
    cv = Canvas(w, h, ss=2)
    cv.text(words["title"], w / 2, 196, 84, fill=WHITE, outline=darker(DEEP[3], 0.4), stroke=7,
            font=font)
    for i, y in enumerate(HELP_ROWS_Y):
        # the CJK font has no bold face: a thin outline of the same ink thickens it
        cv.text(_wrap(words["rows"][i], lang), 690, y, 54 if lang == "en" else 64, fill=INK,
                outline=INK, stroke=0 if lang == "en" else 1.2, font=font, spacing=10)
    cv.text(words["stars"], w / 2, HELP_STARS_Y + 110, 44 if lang == "en" else 50, fill=INK, outline=INK,
            stroke=0 if lang == "en" else 1.0, font=font, spacing=12)
    cv.text(words["close"], w / 2, h - 90, 48, fill=WHITE, outline=INK, stroke=6, font=font)
    return cv.finish()


def _wrap(text, lang, width=16):
    if lang != "en" or len(text) <= width:
        return text
    words, lines, cur = text.split(), [], ""
    for wd in words:
        if cur and len(cur) + 1 + len(wd) > width:
            lines.append(cur)
            cur = wd
        else:
            cur = (cur + " " + wd).strip()
    lines.append(cur)
    return "\n".join(lines)


def _help_icon(cv, i, x, y):
    if i == 0:   # a touch point dragged left and right
        for d in (-1, 1):
            a = cv.polygon_mask([(x + d * 100, y), (x + d * 62, y - 34), (x + d * 62, y + 34)])
            cv.paint(cv.grow(a, 3), DEEP[3])
        cv.paint(cv.rrect_mask((x - 70, y - 12, x + 70, y + 12), 10), DEEP[3])
        ring = cv.cut(cv.ellipse_mask((x - 52, y - 52, x + 52, y + 52)),
                      cv.ellipse_mask((x - 42, y - 42, x + 42, y + 42)))
        cv.paint(ring, WHITE, 0.9)
        dot = cv.ellipse_mask((x - 30, y - 30, x + 30, y + 30))
        cv.shadow(dot, 0, 4, 3, 0.3)
        cv.paint(cv.grow(dot, 4), INK)
        cv.paint(dot, GOLD)
    elif i == 1:  # gems
        for dx, dy, r, c in [(-40, 20, 44, DEEP[2]), (40, -10, 52, DEEP[1]), (10, 60, 34, GOLD_DEEP)]:
            pts = [(x + dx, y + dy - r), (x + dx + r * 0.8, y + dy - r * 0.2), (x + dx, y + dy + r),
                   (x + dx - r * 0.8, y + dy - r * 0.2)]
            m = cv.polygon_mask(pts)
            cv.shadow(m, 0, 4, 3, 0.3)
            cv.paint_picture(m, cv.vgradient(y + dy - r, y + dy + r, lighter(c, 0.5), c))
    elif i == 2:  # dark block with a cross
        m = cv.rrect_mask((x - 62, y - 62, x + 62, y + 62), 16)
        cv.shadow(m, 0, 6, 5, 0.35)
        cv.paint_picture(m, cv.vgradient(y - 62, y + 62, (70, 72, 84), (30, 30, 36)))
        xm = cv.union(cv.lines_mask([(x + 40, y - 90), (x + 100, y - 30)], 18),
                      cv.lines_mask([(x + 40, y - 30), (x + 100, y - 90)], 18))
        cv.paint(cv.grow(xm, 4), WHITE)
        cv.paint(xm, DEEP[4])
    else:        # chequered finish flag
        cv.paint(cv.rrect_mask((x - 70, y - 80, x - 56, y + 90), 6), INK)
        for r in range(3):
            for c in range(4):
                col = INK if (r + c) % 2 == 0 else WHITE
                cv.paint(cv.rrect_mask((x - 56 + c * 32, y - 80 + r * 32, x - 24 + c * 32,
                                        y - 48 + r * 32), 2), col)


picture("Menu/help_card", "help card without drawings or words: dimmed margin, white card, ribbon",
        "Menu (MenuGroup/Canvas/HelpImage)")(help_card)
picture("Menu/help_drawings", "help drawings on clear: steer, collect, avoid and finish, three stars",
        "Menu (HelpImage/Drawings, over the help card)")(help_drawings)
picture("Menu/help", "English help words on clear: how to steer, collect, avoid, finish; star shares; tap to close",
        "Menu (HelpImage/Words, over the help card)")(lambda: help_words("en"))
picture("Menu/help_zh", "Chinese help words on clear, in the same places",
        "Menu (HelpImage/Words when the system language is Chinese)")(lambda: help_words("zh"))


# ---------------------------------------------------------------- the ads consent scene

CONSENT_TEXT = {
    "en": {
        "title": "Ads and your privacy",
        "body": "Gleaner is free: ads pay for it.\nPersonalised ads are picked using\nwhat the ad network knows about you.\n"
                "Non-personalised ads are not.\nYou can change this here at any time.",
        "yes": ("Personalised ads", "Ads picked for you"),
        "no": ("Non-personalised ads", "Ads not based on you"),
    },
    "zh": {
        "title": "广告与隐私",
        "body": "Gleaner 免费游玩，由广告支持。\n个性化广告会根据广告网络\n掌握的您的信息来挑选；\n非个性化广告则不会。\n"
                "您可随时在这里更改选择。",
        "yes": ("个性化广告", "为您挑选的广告"),
        "no": ("非个性化广告", "与您的信息无关的广告"),
    },
}


def _lang_font(lang):
    return FONT_LATIN if lang == "en" else cjk_font_path()


def consent_panel_card(w=960, h=860):
    """The consent panel without words, shared by both languages: the words picture lies over it."""
    cv = Canvas(w, h, ss=2)
    card = cv.rrect_mask((20, 90, w - 20, h - 30), 60)
    cv.shadow(card, 0, 14, 18, 0.35)
    cv.paint_picture(card, cv.vgradient(90, h - 30, (255, 255, 255), (240, 242, 252)))
    cv.paint(cv.cut(card, cv.rrect_mask((34, 104, w - 34, h - 44), 48)), DEEP[1], 0.35)
    rib = cv.rrect_mask((110, 20, w - 110, 180), 80)
    cv.candy(rib, DEEP[1], 20, 180, depth=12)
    return cv.finish()


def consent_panel_words(lang, w=960, h=860):
    """The consent panel's words in one language on a clear picture the size of the panel."""
    words, font = CONSENT_TEXT[lang], _lang_font(lang)
    cv = Canvas(w, h, ss=2)
    cv.text(words["title"], w / 2, 96, 54 if lang == "en" else 70, fill=WHITE, outline=darker(DEEP[1], 0.4),
            stroke=6, font=font)
    # the CJK font has no bold face: a thin outline of the same ink thickens it
    cv.text(words["body"], w / 2, 480, 38 if lang == "en" else 50, fill=INK, outline=INK,
            stroke=0 if lang == "en" else 1.0, font=font, spacing=18)
    return cv.finish()


def choice_card(colour, w=900, h=230):
    """A consent choice button without words: the candy pill and the round well on the left,
    which holds the check mark of the chosen answer."""
    cv = Canvas(w, h, ss=3)
    pad, depth = 10, 12
    m = cv.rrect_mask((pad, pad, w - pad, h - pad - depth), 56)
    cv.candy(m, colour, pad, h - pad - depth, depth=depth)
    cy = (h - depth) / 2
    well = cv.ellipse_mask((60, cy - 62, 184, cy + 62))
    cv.paint(well, darker(colour, 0.3), 0.55)
    cv.paint(cv.cut(well, cv.ellipse_mask((68, cy - 54, 176, cy + 54))), WHITE, 0.9)
    return cv.finish()


def choice_words(lang, key, colour, w=900, h=230):
    """A consent choice button's words in one language on a clear picture the size of the button."""
    title, sub = CONSENT_TEXT[lang][key]
    font = _lang_font(lang)
    cv = Canvas(w, h, ss=3)
    pad, depth = 10, 12
    cy = (h - depth) / 2
    tx = (184 + w - pad) / 2 + 10
    cv.text(title, tx, cy - 30, 50 if lang == "en" else 66, fill=WHITE, outline=darker(colour, 0.4), stroke=5,
            font=font)
    cv.text(sub, tx, cy + 46, 38 if lang == "en" else 40, fill=WHITE, outline=darker(colour, 0.4), stroke=3,
            font=font)
    return cv.finish()


CHOICES = (("personalised", "yes", DEEP[2]), ("non_personalised", "no", DEEP[3]))


picture("Consent/panel_card", "consent panel without words: white card, ribbon", "ConsentScene (Panel)")(
    consent_panel_card)
for _choice, _key, _c in CHOICES:
    _object = "Personalised" if _key == "yes" else "NonPersonalised"
    picture("Consent/btn_%s_card" % _choice, "choice button without words: %s pill, check-mark well" %
            ("mint" if _key == "yes" else "sky blue"), "ConsentScene (%s)" % _object)(lambda c=_c: choice_card(c))
for _lang, _suffix, _name in (("en", "", "English"), ("zh", "_zh", "Chinese")):
    picture("Consent/panel" + _suffix, "%s words on clear: title, personalised and non-personalised ads" % _name,
            "ConsentScene (Panel/Words, over the panel card)")(lambda l=_lang: consent_panel_words(l))
    for _choice, _key, _c in CHOICES:
        _object = "Personalised" if _key == "yes" else "NonPersonalised"
        picture("Consent/btn_%s%s" % (_choice, _suffix), "%s words on clear of the choice button: %s ads" %
                (_name, _choice.replace("_", "-")), "ConsentScene (%s/Words, over its card)" % _object)(
            lambda l=_lang, k=_key, c=_c: choice_words(l, k, c))
