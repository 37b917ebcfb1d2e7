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


def button(name, picture, binding, anchor, pos, size=(180, 180)):
    return obj(name, [rect(anchor, pos, size), image(picture, raycast=True), {"type": "Button", "onClick": [binding]}])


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
