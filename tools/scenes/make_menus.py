#!/usr/bin/env python3
"""Writes the scenes around play: the start-up scene assets/scenes/Start.json, the main menu
assets/scenes/Menu.json, the level grid assets/scenes/LevelChallengeD.json, the ads consent
scene assets/scenes/ConsentScene.json and the step scene assets/scenes/Mid.json (the staged
mode's button opens it; it passes on to "MainGame"), the staged mode's grid
assets/scenes/LevelChallenge.json, and the gallery of pieces assets/scenes/Gallery.json with its
list item template assets/Gallery/ListItem.json.

Run from the repository root: python3 tools/scenes/make_menus.py [--out ASSETS_FOLDER]
Laid out for a 1080x1920 portrait screen; every rectangle is anchored, so other sizes keep the
arrangement. The start-up controller sits on its own root object because it is kept across
scene loads: the title beside it must go when the menu opens.

The ad banner covers the bottom of the menu and the grid: at most 90 screen pixels, which is
169 design pixels on the narrowest screens the canvas shrinks for (576 pixels wide and less).
No button reaches below BANNER_CLEAR.
"""

from scene_parts import (NAVY, WHITE, assets_folder, button, canvas, image, layered, obj, rect, stretch, text,
                         write)

CREAM = [0.99, 0.91, 0.82, 1]
CANVAS = canvas()
BANNER_CLEAR = 190  # design pixels above the bottom edge kept free of buttons
BOTTOM_ROW = BANNER_CLEAR + 90  # centre height of the bottom row's 180-pixel buttons


def backdrop():
    return obj("Background", [stretch(), image("Ui/Common/menu_back")])


def scene(objects):
    return {"objects": objects, "settings": {}}


def start_scene():
    title = obj("UiPanel", children=[obj("Canvas", [CANVAS], [
        backdrop(),
        obj("Title", [rect((0.5, 0.5), (0, 180), (960, 480)), image("Ui/Start/title")]),
    ])])
    return scene([obj("StartObj", [{"type": "StartScript"}]), title])


def store_notice():
    """The card that tells the player, once a run, that the stored progress could not be read.
    It takes no taps: a tap anywhere closes it and still reaches the button beneath."""
    card = obj("Card", [stretch(), image("Ui/Common/plate")], [
        obj("Line1", [rect((0.5, 0.5), (0, 26), (900, 50)), text("Your saved progress could not be read.", 38)]),
        obj("Line2", [rect((0.5, 0.5), (0, -28), (900, 50)), text("Play on: nothing is saved this time.", 38)]),
    ], active=False)
    return obj("StoreNotice", [rect((0.5, 1), (0, -100), (1000, 170)), {"type": "StoreNotice"}], [card])


def menu_scene():
    play = "MenuObj:MenuScript.OnButtonPlay:%d"
    canvas = obj("Canvas", [CANVAS], [
        backdrop(),
        obj("Title", [rect((0.5, 1), (0, -360), (840, 420)), image("Ui/Start/title")]),
        button("PlayEasy", "Ui/Menu/btn_easy", play % 0, (0.5, 0.5), (0, 60), (640, 180)),
        button("PlayMedium", "Ui/Menu/btn_medium", play % 1, (0.5, 0.5), (0, -180), (640, 180)),
        button("PlayHard", "Ui/Menu/btn_hard", play % 2, (0.5, 0.5), (0, -420), (640, 180)),
        # The staged mode, through the step scene; the button carries its own way in.
        obj("PlayStages", [rect((0.5, 0.5), (0, 270), (540, 152)), image("Ui/Menu/btn_stages", raycast=True),
                           {"type": "StagedModeEntry"},
                           {"type": "Button", "onClick": ["MenuGroup/Canvas/PlayStages:StagedModeEntry.OnButtonPlay"]}]),
        button("Help", "Ui/Menu/btn_help", "MenuObj:MenuScript.OnButtonHelp", (0.5, 0), (0, BOTTOM_ROW)),
        # The start-up controller is kept across loads, so the menu can reach its consent scene.
        button("Privacy", "Ui/Menu/btn_privacy", "StartObj:StartScript.LoadUmpScene", (0, 0),
               (130, BANNER_CLEAR + 70), (140, 140)),
        # Last, so that it draws over everything and shields the buttons while it is shown.
        # The card keeps its shape on every screen; its plain dimmed margin fills the rest.
        # The drawings and the words, one picture per language, lie over the card in pictures of
        # the card's size.
        obj("HelpImage", [stretch(), dict(image("Menu/help_card", raycast=True), preserveAspect=True)],
            [obj("Drawings", [stretch(), dict(image("Menu/help_drawings"), preserveAspect=True)]),
             obj("Words", [stretch(), dict(image("Menu/help"), preserveAspect=True)])]),
        store_notice(),
    ])
    return scene([obj("MenuObj", [{"type": "MenuScript"}]), obj("MenuGroup", children=[canvas])])


def cell(c):
    col, row = c % 4, c // 4
    pos = (-360 + 240 * col, 560 - 240 * row)
    stars = [obj("ImageStar%d" % n, [rect((0.5, 0), (0, 40), (150, 54)), image("Ui/Grid/stars_%d" % n)])
             for n in (1, 2, 3)]
    frame = obj("FrameButton", [stretch(), image("Ui/Grid/cell_frame", raycast=True),
                                {"type": "Button", "onClick": ["GridObj:LevelChallengeScript.OnButtonItem:%d" % c]}],
                stars)
    lock = obj("LockImage", [stretch(), image("Ui/Grid/cell_lock", raycast=True)])
    name = obj("StrName", [rect((0.5, 1), (0, -52), (200, 80)), text(str(c + 1), 58, CREAM)])
    return obj("LvCell%d" % c, [rect((0.5, 0.5), pos, (200, 200))], [frame, lock, name])


def staged_cell(c):
    col, row = c % 4, c // 4
    pos = (-360 + 240 * col, 560 - 240 * row)
    frame = obj("FrameButton", [stretch(), image("Ui/Grid/cell_frame", raycast=True),
                                {"type": "Button", "onClick": ["GridObj:LevelChallengeScriptB.OnButtonItem:%d" % c]}])
    # Tinted down, so that the white number of a locked cell still reads on it.
    lock = obj("LockImage", [stretch(), image("Ui/Grid/cell_lock", [0.55, 0.62, 0.74, 1], raycast=True)])
    name = obj("StrName", [rect((0.5, 1), (0, -52), (200, 80)), text(str(c + 1), 58, WHITE)])
    # The best score sits low in the cell, where the other grid shows its stars.
    value = obj("StrVal", [rect((0.5, 0), (0, 48), (190, 60)), text("", 40, CREAM)])
    return obj("LvCell%d" % c, [rect((0.5, 0.5), pos, (200, 200))], [frame, lock, name, value])


def pager_buttons(grid):
    """The bottom row both grids share: five pages back, one back, home, one on, five on."""
    return [
        button("FastLeft", "Ui/Grid/btn_prev5", grid + "OnButtonFastLeft", (0.5, 0), (-420, BOTTOM_ROW)),
        button("Left", "Ui/Grid/btn_prev", grid + "OnButtonLeft", (0.5, 0), (-210, BOTTOM_ROW)),
        button("Home", "Ui/Grid/btn_home", grid + "OnButtonHome", (0.5, 0), (0, BOTTOM_ROW)),
        button("Right", "Ui/Grid/btn_next", grid + "OnButtonRight", (0.5, 0), (210, BOTTOM_ROW)),
        button("FastRight", "Ui/Grid/btn_next5", grid + "OnButtonFastRight", (0.5, 0), (420, BOTTOM_ROW)),
    ]


def staged_grid_scene():
    buttons = pager_buttons("GridObj:LevelChallengeScriptB.")
    # The title and the way to the gallery share the top row: the bottom one is the pager's.
    title = obj("Title", [rect((0, 1), (320, -150), (560, 120)), text("Best scores", 64, NAVY)])
    gallery = obj("GalleryButton", [rect((1, 1), (-200, -150), (320, 110)), image("Ui/Common/plate", raycast=True),
                                    {"type": "SceneLink", "Target": "Gallery"},
                                    {"type": "Button", "onClick": ["UiPanel/Canvas/GalleryButton:SceneLink.OnButtonGo"]}],
                  [obj("Label", [stretch(), text("Pieces", 52, NAVY)])])
    canvas = obj("Canvas", [CANVAS], [backdrop(), title] + [staged_cell(c) for c in range(20)] + [gallery] + buttons)
    return scene([obj("GridObj", [{"type": "LevelChallengeScriptB"}]), obj("UiPanel", children=[canvas])])


GALLERY_LIST = "UiPanel/Canvas/ListView/List"


def list_item():
    # The item template: the number on the left, the icon button on the right.
    return obj("ListItem", [
        {"type": "RectLayout", "anchorMin": [0.5, 1, 0], "anchorMax": [0.5, 1, 0], "pivot": [0.5, 1, 0],
         "anchoredPosition": [0, 0, 0], "size": [860, 150, 0]},
        image("", WHITE),
        {"type": "Item", "uiText": "Number", "uiBackground": ".", "uiIcon": "Icon", "uiButton": "Icon"},
    ], [
        obj("Number", [rect((0, 0.5), (120, 0), (200, 120)), text("", 64, NAVY)]),
        obj("Icon", [rect((1, 0.5), (-110, 0), (128, 128)), image("icon001", raycast=True), {"type": "Button"}]),
    ])


def gallery_scene():
    strip_tiles = [obj("Tile%d" % i, [rect((0, 0.5), (140 + 280 * i, 0), (240, 240)), image("Ui/Common/plate")],
                       [obj("Icon", [rect((0.5, 0.5), (0, 0), (180, 180)), image("icon%03d" % (i + 1))])])
                   for i in range(10)]
    strip = obj("ScrollContent", [rect((0, 0.5), (0, 0), (2800, 260), pivot=(0, 0.5))], strip_tiles)
    # A scroll view that is not dragged: it only keeps the strip inside its window.
    carousel = obj("Carousel", [rect((0.5, 1), (0, -420), (840, 280)), image("", [1, 1, 1, 0.35]),
                                {"type": "ScrollView", "horizontal": False, "vertical": False}], [strip])
    place = obj("ItemBase", [{"type": "RectLayout", "anchorMin": [0.5, 1, 0], "anchorMax": [0.5, 1, 0],
                              "pivot": [0.5, 1, 0], "anchoredPosition": [0, 0, 0], "size": [860, 150, 0]}])
    content = obj("List", [
        {"type": "RectLayout", "anchorMin": [0.5, 1, 0], "anchorMax": [0.5, 1, 0], "pivot": [0.5, 1, 0],
         "anchoredPosition": [0, 0, 0], "size": [860, 930, 0]},
        {"type": "InfiniteScroll", "m_ItemBase": GALLERY_LIST + "/ItemBase", "m_ItemTemplate": "Gallery/ListItem",
         "m_instantateItemCount": 11, "direction": 0, "ScrollContentObj": "UiPanel/Canvas/Carousel/ScrollContent"},
        {"type": "ItemControllerInfinite"},
    ], [place])
    view = obj("ListView", [rect((0.5, 0.5), (0, -105), (880, 930)), image("", [1, 1, 1, 0.25], raycast=True),
                            {"type": "ScrollView", "horizontal": False, "vertical": True}], [content])
    scroll = GALLERY_LIST + ":InfiniteScroll."
    canvas = obj("Canvas", [CANVAS], [
        backdrop(),
        obj("Title", [rect((0.5, 1), (0, -150), (900, 120)), text("Pieces", 72, NAVY)]),
        carousel,
        # Beside the strip they slide, so that the list below can reach up to it.
        button("Left", "Ui/Grid/btn_prev", scroll + "OnButtonLeft", (0, 1), (62, -420), (110, 110)),
        button("Right", "Ui/Grid/btn_next", scroll + "OnButtonRight", (1, 1), (-62, -420), (110, 110)),
        view,
        layered("Home", rect((0.5, 0), (0, BOTTOM_ROW), (180, 180)), "Ui/Grid/btn_home", True,
                [{"type": "SceneLink", "Target": "LevelChallenge", "BackKey": True},
                 {"type": "Button", "onClick": ["UiPanel/Canvas/Home:SceneLink.OnButtonGo"]}]),
    ])
    # "Player" hears the items' presses; nothing in the game answers them.
    return scene([obj("Player"), obj("UiPanel", children=[canvas])])


def grid_scene():
    buttons = pager_buttons("GridObj:LevelChallengeScript.")
    # Which difficulty and which page the grid shows, over the cells and over the page buttons.
    titles = [
        obj("PlateDiff", [rect((0.5, 1), (0, -150), (560, 140)), image("Ui/Common/plate")]),
        obj("TextDiff", [rect((0.5, 1), (0, -150), (520, 110)), text("", 72)]),
        obj("TextPage", [rect((0.5, 0), (0, 370), (400, 90)), text("", 60)]),
    ]
    canvas = obj("Canvas", [CANVAS], [backdrop()] + titles + [cell(c) for c in range(20)] + buttons)
    return scene([obj("GridObj", [{"type": "LevelChallengeScript"}]), obj("UiPanel", children=[canvas])])


def consent_scene():
    consent = "ConsentObj:ConsentScript."
    path = "UiPanel/Canvas/"

    def choice(name, picture, personalised, y):
        # The words of one language lie over the card the languages share.
        words = obj("Words", [stretch(), image(picture)])
        mark = obj("Mark", [rect((0, 0.5), (122, 6), (96, 96)), image("Ui/Common/check")], active=False)
        return obj(name, [rect((0.5, 0.5), (0, y), (900, 230)), image(picture + "_card", raycast=True),
                          {"type": "Button", "onClick": [consent + "OnButtonChoose:%d" % personalised]}],
                   [words, mark])

    canvas = obj("Canvas", [CANVAS], [
        backdrop(),
        obj("Panel", [rect((0.5, 0.5), (0, 420), (960, 860)), image("Consent/panel_card")],
            [obj("Words", [stretch(), image("Consent/panel")])]),
        choice("Personalised", "Consent/btn_personalised", 1, -180),
        choice("NonPersonalised", "Consent/btn_non_personalised", 0, -440),
        button("Back", "Ui/Menu/btn_back", consent + "OnButtonBack", (0.5, 0), (0, BOTTOM_ROW)),
    ])
    script = {"type": "ConsentScript", "PersonalisedMark": path + "Personalised/Mark",
              "NonPersonalisedMark": path + "NonPersonalised/Mark",
              "LocalisedPictures": [path + "Panel/Words", path + "Personalised/Words", path + "NonPersonalised/Words"]}
    return scene([obj("ConsentObj", [script]), obj("UiPanel", children=[canvas])])


def mid_scene():
    return scene([obj("MidObj", [{"type": "MidScript"}]), obj("UiPanel", children=[obj("Canvas", [CANVAS], [
        backdrop()])])])


def main():
    root = assets_folder()
    for name, data in (("Start", start_scene()), ("Menu", menu_scene()), ("LevelChallengeD", grid_scene()),
                       ("ConsentScene", consent_scene()), ("Mid", mid_scene()), ("LevelChallenge", staged_grid_scene()),
                       ("Gallery", gallery_scene())):
        write(root, "scenes/%s.json" % name, data)
    write(root, "Gallery/ListItem.json", list_item())


if __name__ == "__main__":
    main()
