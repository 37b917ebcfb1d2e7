#!/usr/bin/env python3
"""Draws every picture, synthesises every sound and writes the table materials of the game
into assets/, then writes assets/README.md listing them all; draws the app icons into web/icons/. Deterministic: a second run gives
the same files.

    python3 tools/art/make_all.py              everything
    python3 tools/art/make_all.py --only Ui/Grid  only resource paths containing the text
    python3 tools/art/make_all.py --sheet /tmp/sheet.png   also a contact sheet (not committed)
"""

import argparse
import json
import os
import sys

SYSTEM_PYTHON = "/usr/bin/python3"
try:
    import PIL  # noqa: F401
except ImportError:
    # Debian's Pillow lives with the system interpreter; a private python3 may lack it. One
    # restart at most: the mark in the environment stops a second one when that one lacks it too.
    if (os.path.exists(SYSTEM_PYTHON) and not os.environ.get("GLEANER_ART_RESTARTED")
            and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON)):
        os.environ["GLEANER_ART_RESTARTED"] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    raise SystemExit("Pillow is missing: apt-get install python3-pil (or scripts/deps --tools)")

sys.dont_write_bytecode = True  # keep the tool folder clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")

from PIL import Image  # noqa: E402

import appicons  # noqa: E402
import artlib  # noqa: E402
import fonts  # noqa: E402
import pictures  # noqa: E402
import sounds  # noqa: E402


# Soft full-screen pictures are drawn for 1080x1920 and stored smaller: the renderer stretches
# a picture over its rectangle, and the gradients and blurred bubbles lose nothing visible.
STORED_SIZE = {
    "Main/p1/play_back": (360, 640),
    "Main/p2/play_back": (360, 640),
    "Main/p3/play_back": (360, 640),
    "Main/p4/play_back": (360, 640),
    "Ui/Common/menu_back": (360, 640),
}

# Sharp pictures shown smaller than drawn are stored at the size a 1170x2532 phone shows them (its
# canvas scales the 1080-wide layout by 1170/1080): the bonus pop-ups at 0.65 of their 320x130
# rectangle, the play bar's stars in 84x84, the ghost switch in 130x65. Others shown a little smaller (the last level's banner,
# the staged Play button, the grid's stars) came out larger so, their palettes less plain.
PHONE_SCALE = 1170 / 1080


def _on_phone(w, h):
    return (round(w * PHONE_SCALE), round(h * PHONE_SCALE))


SHOWN_SIZE = {"BonusScore/BonusAdd%d" % p: _on_phone(320 * 0.65, 130 * 0.65) for p in (100, 200, 300, 400, 500)}
SHOWN_SIZE.update({"Ui/Play/star_on": _on_phone(84, 84), "Ui/Play/star_off": _on_phone(84, 84),
                   "Ui/Play/ghost_on": _on_phone(130, 65), "Ui/Play/ghost_off": _on_phone(130, 65)})

# The soft backdrops are stored as JPEG (artlib.save_jpeg): opaque, and far smaller so.
JPEG = set(STORED_SIZE)

# Pictures kept to dithered palettes: the help drawings' small gem gradients band in a plain one.
DITHERED = {"Menu/help_drawings"}

# Textures magnified over the play table keep to the drawing's 256 colours: pngquant's fewer
# show there as steps along the lanes' soft edges.
MAGNIFIED = {"Main/p%d/table_tile" % k for k in range(1, 5)}


def palette_kind(png):
    """"palette" for 8 bits a pixel, "4-bit palette" and so on for fewer."""
    with open(png, "rb") as f:
        depth = f.read(25)[24]
    return "palette" if depth == 8 else "%d-bit palette" % depth


def materials():
    """The table materials of the four looks: a light tint with the lane tile, a deeper edge."""
    out = []
    for k in range(1, 5):
        table = artlib.lighter(artlib.LOOK[k], 0.35)
        edge = artlib.DEEP[k]
        out.append(("Main/p%d/MyMat_Table" % k,
                    {"color": [round(c / 255, 3) for c in table] + [1], "picture": "Main/p%d/table_tile" % k},
                    "look %d table top: light tint of the fog colour over the lane tile" % k,
                    "MainGameD (HoleTable0..4, material place 1)"))
        out.append(("Main/p%d/MyMat_TableEdge" % k,
                    {"color": [round(c / 255, 3) for c in edge] + [1]},
                    "look %d table edge: the deeper tone of the fog colour" % k,
                    "MainGameD (HoleTable0..4, material place 0)"))
    return out


def write_readme(rows, assets):
    lines = [
        "# Pictures, sounds and table materials",
        "",
        "Made by `python3 tools/art/make_all.py` (see `tools/art/README.md`); do not edit them by",
        "hand, change the tool and run it again. This file is written by the same tool, and",
        "`tests/assets_check/` checks that every row below exists with the size and format given.",
        "",
        "A resource path has no extension: the kind asked for picks the file (`.png` picture,",
        "`.wav` clip, `.json` material; a picture is the `.png`, else the `.jpg`). Pictures are",
        "PNG, either 8-bit RGBA or a palette with alpha (256 colours at 8 bits a pixel, 16 or",
        "fewer at 4 bits) as the size column says, drawn",
        "for a 1080x1920 portrait screen (a few small ones stored at the size a 1170x2532 phone",
        "shows them); the soft full-screen backdrops are opaque baseline JPEG,",
        "stored smaller and stretched. Sounds are 8-bit mu-law mono WAV, each at the lowest of 8,",
        "11.025, 12, 16 and 22.05 kHz that keeps it whole. Pictures carry no words except the",
        "help pictures, the menu's Play buttons, the title and the dialog ribbons, so that both",
        "languages work.",
        "",
        "The bonus pop-up templates \"BonusScore/BonusAdd\" + p (JSON, p = 100..500) belong to the",
        "play scene's authors; each shows the picture of the same path.",
        "",
        "| resource path | file | size | what it shows | used in |",
        "|---|---|---|---|---|",
    ]
    for path, fname, size, shows, used in rows:
        lines.append("| `%s` | `%s` | %s | %s | %s |" % (path, fname, size, shows.replace("|", "/"), used))
    lines.append("")
    with open(os.path.join(assets, "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def contact_sheet(files, out):
    thumbs = []
    for f in files:
        im = Image.open(f).convert("RGBA")
        im.thumbnail((200, 200))
        thumbs.append(im)
    cols = 8
    rows = (len(thumbs) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * 210, rows * 210), (120, 120, 130, 255))
    for i, t in enumerate(thumbs):
        x, y = (i % cols) * 210 + 5, (i // cols) * 210 + 5
        sheet.alpha_composite(t, (x + (200 - t.width) // 2, y + (200 - t.height) // 2))
    sheet.save(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", default="")
    ap.add_argument("--sheet", default="")
    ap.add_argument("--out", default=ASSETS, help="the assets folder to write into")
    ap.add_argument("--icons", default="",
                    help="the folder of the app icons (web/icons/ when writing into the repository's assets)")
    args = ap.parse_args()
    assets = args.out

    rows, pngs = [], []
    for path, maker, shows, used in pictures.PICTURES:
        fname = path + (".jpg" if path in JPEG else ".png")
        full = os.path.join(assets, fname)
        if args.only in path:
            if path in JPEG:
                artlib.save_jpeg(maker(), full, STORED_SIZE[path])
            else:
                drawing = maker()
                if path in SHOWN_SIZE:
                    drawing = drawing.resize(SHOWN_SIZE[path], Image.LANCZOS)
                artlib.save_png(drawing, full, STORED_SIZE.get(path), path not in DITHERED, path in MAGNIFIED)
            print("picture", fname)
        if os.path.exists(full):
            with Image.open(full) as im:
                kind = "JPEG" if im.format == "JPEG" else "RGBA" if im.mode != "P" else palette_kind(full)
                size = "%dx%d %s" % (im.size + (kind,))
            pngs.append(full)
        else:
            size = "?"
        rows.append((path, fname, size, shows, used))
    for path, maker, shows, used in sounds.SOUNDS:
        fname = path + ".wav"
        full = os.path.join(assets, fname)
        if args.only in path:
            os.makedirs(os.path.dirname(full), exist_ok=True)
            sounds.write_wav(full, maker())
            print("sound", fname)
        size = "?"
        if os.path.exists(full):
            size = "%.3f s at %d Hz" % sounds.wav_length(full)
        rows.append((path, fname, size, shows, used))
    for path, data, shows, used in materials():
        fname = path + ".json"
        full = os.path.join(assets, fname)
        if args.only in path:
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(json.dumps(data, indent=1) + "\n")
            print("material", fname)
        rows.append((path, fname, "material", shows, used))
    # A run into another assets folder (tools/check_generated.py) leaves the repository's icons alone.
    icons = args.icons or (os.path.join(ROOT, "web", "icons") if os.path.abspath(assets) == ASSETS else "")
    for fname, size, maskable in appicons.APP_ICONS:
        if icons and args.only in fname:
            out = os.path.join(icons, os.path.basename(fname))
            artlib.save_png(appicons.app_icon(size, maskable), out)
            print("icon", out)
    if args.only in fonts.FONT_FILE:
        print("font", fonts.write_font(assets))
    rows.append((fonts.FONT_FILE[:-4], fonts.FONT_FILE, "font",
                 "DejaVu Sans cut down to the characters the text atlas bakes", "every text"))
    write_readme(rows, assets)
    if args.sheet:
        contact_sheet(pngs, args.sheet)


if __name__ == "__main__":
    main()
