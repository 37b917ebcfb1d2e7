"""The building blocks both scene writers share: objects, anchored rectangles, pictures, texts,
buttons, and writing a scene or template file. Interfaces are laid out at the phone's 1080x1920
and scaled by their canvas to fit other screens."""

import argparse
import json
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
WHITE = [1, 1, 1, 1]
NAVY = [0.16, 0.18, 0.36, 1]
DESIGN_SIZE = [1080, 1920, 0]


def canvas(sort=None):
    c = {"type": "Canvas"}
    if sort is not None:
        c["sortOrder"] = sort
    c["referenceSize"] = DESIGN_SIZE
    return c


def obj(name, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "anchorMin": [anchor[0], anchor[1], 0], "anchorMax": [anchor[0], anchor[1], 0],
            "pivot": [pivot[0], pivot[1], 0], "anchoredPosition": [pos[0], pos[1], 0], "size": [size[0], size[1], 0]}


def stretch():
    return {"type": "RectLayout", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "pivot": [0.5, 0.5, 0],
            "anchoredPosition": [0, 0, 0], "size": [0, 0, 0]}


def image(picture, color=WHITE, raycast=False):
    return {"type": "Image", "picture": picture, "color": color, "raycastTarget": raycast}


def text(value, size, color=NAVY, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}


# A round button is a candy disc, shared by the buttons of its colour, with the button's own glyph
# over it (tools/art/pictures.py draws each glyph for its disc): a disc is stored once.
ROUND_CARDS = {
    "Ui/Play/btn_again": "Ui/Common/round_sky",
    "Ui/Play/btn_next": "Ui/Common/round_mint",
    "Ui/Play/btn_exit": "Ui/Common/round_lavender",
    "Ui/Play/btn_start": "Ui/Common/round_mint",
    "Ui/Play/btn_pause": "Ui/Common/round_lavender",
    "Ui/Play/btn_sound_on": "Ui/Common/round_sky",
    "Ui/Play/btn_sound_off": "Ui/Common/round_grey",
    "Ui/Play/btn_save": "Ui/Common/round_lavender",
    "Ui/Play/btn_load": "Ui/Common/round_lavender",
    "Ui/Grid/btn_prev": "Ui/Common/round_sky",
    "Ui/Grid/btn_next": "Ui/Common/round_sky",
    "Ui/Grid/btn_prev5": "Ui/Common/round_lavender",
    "Ui/Grid/btn_next5": "Ui/Common/round_lavender",
    "Ui/Grid/btn_home": "Ui/Common/round_peach",
    "Ui/Menu/btn_help": "Ui/Common/round_peach",
    "Ui/Menu/btn_privacy": "Ui/Common/round_lavender",
    "Ui/Menu/btn_back": "Ui/Common/round_sky",
}


def layered(name, layout, picture, raycast=False, extra=(), children=(), glyph="Glyph"):
    """An object showing `picture`: a round button's disc with the glyph as its first child,
    named `glyph`; any other picture alone."""
    card = ROUND_CARDS.get(picture)
    shown = image(card or picture, raycast=raycast)
    over = [obj(glyph, [stretch(), image(picture)])] if card else []
    return obj(name, [layout, shown] + list(extra), over + list(children))


def flat_button(name, picture, binding, anchor, pos, size=(180, 180)):
    """A round button as two objects in the same place, the disc's button and then its glyph, for
    a canvas whose tall-screen lowering moves a child once more than its parent."""
    disc = obj(name, [rect(anchor, pos, size), image(ROUND_CARDS[picture], raycast=True),
                      {"type": "Button", "onClick": [binding]}])
    return [disc, obj(name + "Glyph", [rect(anchor, pos, size), image(picture)])]


def button(name, picture, binding, anchor, pos, size=(180, 180), glyph="Glyph"):
    return layered(name, rect(anchor, pos, size), picture, True, [{"type": "Button", "onClick": [binding]}],
                   glyph=glyph)


def assets_folder():
    """The assets folder to write into: the repository's, or the one given with --out."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=ASSETS, help="the assets folder to write into")
    return ap.parse_args().out


def write(root, rel, data):
    """Writes `data` as JSON to `rel` inside the assets folder `root`."""
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", rel)
