#!/usr/bin/env python3
"""Writes the play scene assets/scenes/MainGameD.json, the staged mode's play scene
assets/scenes/MainGame.json, the bonus pop-up templates assets/BonusScore/BonusAdd*.json and
the banner templates assets/Main/Banners/*.json.

Run from the repository root: python3 tools/scenes/make_maingame.py [--out ASSETS_FOLDER]
The play geometry: the board root at the origin, the track along +z over x 0..34, five table
segments covering z -20..520, finish lines at z 300/400/500, the carrier starting at (17, 0, 0)
with the controlled object at its origin. The display keeps its buttons out of the middle third
of the screen's height, so the first press and the drags can be made anywhere there.
"""

import sys

import scene_parts as parts
from scene_parts import WHITE, assets_folder, canvas, image, layered, obj, rect, stretch, text, write

PLAY = "Scripts:PlayScript."


# A tall screen lowers every object of the display, children again under their moved parents,
# except those of a few names: a round button's glyph there is named "text" to go down only with
# its disc.
HUD_GLYPH = "text"


def button(name, picture, op, anchor, pos, arg=None, size=(180, 180), glyph="Glyph"):
    return parts.button(name, picture, PLAY + op + ("" if arg is None else ":%d" % arg), anchor, pos, size, glyph)


def mesh(kind, materials):
    return {"type": "MeshRenderer", "mesh": kind, "materials": materials}


# ---- The world -------------------------------------------------------------------------------

def tables():
    segments = []
    for j in range(5):
        z = -20 + 54 + 108 * j
        segments.append(obj("HoleTable%d" % j, [mesh("box", ["Main/p1/MyMat_TableEdge", "Main/p1/MyMat_Table"])],
                            position=[17, -0.5, z], scale=[34, 1, 108]))
    for z in (30, 40, 50):
        finish = obj("Finish%d" % z, children=[
            obj("FinishTrigger", [{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [34, 3, 1],
                                   "isTrigger": True}]),
            obj("Line", [mesh("box", ["Pieces/Gold", "Pieces/Silver"])], position=[0, 0.02, 0],
                scale=[34, 0.06, 1.6]),
            obj("PostLeft", [mesh("cylinder", ["Pieces/Gold"])], position=[-17.5, 2, 0], scale=[0.6, 4, 0.6]),
            obj("PostRight", [mesh("cylinder", ["Pieces/Gold"])], position=[17.5, 2, 0], scale=[0.6, 4, 0.6]),
        ], position=[17, 0, z * 10])
        segments.append(finish)
    return obj("MainGroup", children=[obj("Tables", children=segments)])


def carrier(follow_balls=True):
    balls = [obj("Ball%d" % i, [mesh("sphere", ["Pieces/Aqua"])], position=[(i - 1) * 2.0, 0.5, -3],
                 scale=[0.8, 0.8, 0.8]) for i in range(3)]
    player = obj("MastPlayerObj", [
        {"type": "ScaleToScript", "Status": 0, "NewScale": [1, 1, 1], "OrgScale": [1, 1, 1], "Speed": 4},
        {"type": "BoxCollider", "center": [0, 1, 0], "size": [3.2, 2.4, 3.2], "isTrigger": True},
        {"type": "RigidBody", "mass": 1, "useGravity": False, "isKinematic": True},
        {"type": "MyChangeBallLayer", "LayerOnExit": 0},
    ], children=[
        # The ring marks the collector's reach on the table; the trigger is a little narrower.
        obj("Body", [mesh("sphere", ["Pieces/Silver"])], position=[0, 1.1, 0], scale=[2.2, 2.2, 2.2]),
        obj("Ring", [mesh("torus", ["Pieces/Sapphire"])], position=[0, 0.15, 0], rotation=[90, 0, 0],
            scale=[3.4, 3.4, 0.6]),
    ])
    follow = obj("FollowBallObj", children=[obj("FollowRotateObj", children=balls)])
    return obj("MastForward", position=[17, 0, 0], children=[player, follow] if follow_balls else [player])


def ghost():
    # The best run's see-through collector; GhostScript places it, so it hangs from nothing.
    return obj("Ghost", [{"type": "GhostScript"}], position=[17, 0, 0], children=[
        obj("Body", [mesh("sphere", ["Ghost/GhostBody"])], position=[0, 0.9, 0], scale=[1.8, 1.8, 1.8]),
        obj("Ring", [mesh("torus", ["Ghost/GhostRing"])], position=[0, 0.15, 0], rotation=[90, 0, 0],
            scale=[3.2, 3.2, 0.5]),
    ])


def camera_rig(staged=False):
    if staged:
        # The zoom moves the camera along the pivot's back axis between 120 and 300 units, so the
        # pivot looks down at the track ahead and a narrow lens frames it as the other scene does.
        cam = obj("MainCamera", [{"type": "Camera", "fieldOfView": 34, "nearClip": 2, "farClip": 1400,
                                  "clearColor": [0.69, 0.73, 0.89, 1]}], tag="MainCamera", position=[0, 0, -120])
        pivot = obj("Pivot", position=[0, 2, 16], rotation=[24, 0, 0], children=[cam])
        return obj("CameraRig", [
            {"type": "OrbitRigCam", "m_Target": "MastForward", "m_AutoTargetPlayer": False, "m_MoveSpeed": 4},
            {"type": "CamWallGuard"},
        ], position=[17, 0, 0], children=[pivot])
    # Steep and close: the collector rides low in the view with the track filling the screen down
    # to it, about 27 units of the track's 34 across at the collector on a 9:19.5 phone (the run
    # line never goes further out), and the horizon near the top. A tall screen's wider field of
    # view (79) keeps the same framing as this one on 9:16.
    cam = obj("MainCamera", [{"type": "Camera", "fieldOfView": 74, "nearClip": 0.5, "farClip": 900,
                              "clearColor": [0.69, 0.73, 0.89, 1]}],
              tag="MainCamera", position=[0, 0, -19], rotation=[30, 0, 0], children=[level_message()])
    pivot = obj("Pivot", position=[0, 34, 0], children=[cam])
    return obj("CameraRig", [
        # A quick follow keeps the rig's lag behind the carrier to about one unit.
        {"type": "OrbitRigCam", "m_Target": "MastForward", "m_AutoTargetPlayer": False, "m_MoveSpeed": 8},
        {"type": "CamWallGuard"},
    ], position=[17, 0, 0], children=[pivot])


def level_message():
    # The message moves between (-100, -92, 210) and (-100, -97, 210) of its holder: the holder
    # puts those 10 units ahead of the camera, from wholly above the view (the tall screen's 79
    # degrees see 8.2 units up there) to just under the star bar.
    mess = obj("LevelMess", [{"type": "Text3D", "text": "", "color": [1, 0.84, 0.2, 1], "fontSize": 48,
                              "characterSize": 0.018}])
    mover = obj("LevelMessMover", [{"type": "PlayHintLevelMess"}], position=[-100, -92, 210], children=[mess])
    return obj("LevelMessHolder", position=[100, 101.2, -200], children=[mover])


BANNER_SPACING = 10
RECORD_WORDS = "NEW RECORD!"
OVER_WORDS = "GAME OVER"
# The banners hang from the middle of the screen, as the cards do, and come to rest between the
# card's top and the display's star bar on every screen shape, clear of the sound button at the
# side; they start above the screen.
BANNER_START_Y = 1300
BANNER_END_Y = 550


def banner_x(words):
    # The spacing pushes each letter right by its index, so the words are set left by half of it.
    return -BANNER_SPACING * (len(words) - 1) / 2


def banner(name, words, color):
    return obj(name, [rect((0.5, 0.5), (banner_x(words), BANNER_START_Y), (1040, 220)), text(words, 84, color),
                      {"type": "TextSpacing", "_textSpacing": BANNER_SPACING}])


def banners():
    # Over the dialogs (their canvases sort at 10): the record and game-over banners drop into
    # the top of the screen, above the card. Positions are pixels from the middle of the screen.
    rx, ox = banner_x(RECORD_WORDS), banner_x(OVER_WORDS)
    drop = obj("Drop", [rect((0.5, 0.5), (0, 0), (0, 0)), {
        "type": "TextProc",
        "NewRecordObj": "Main/Banners/NewRecord", "NewRecordObjStartPosition": [rx, BANNER_START_Y, 0],
        "NewRecordObjEndPosition": [rx, BANNER_END_Y, 0], "NewRecordObjSpeed": [0, -1500, 0],
        "GemaOverObj": "Main/Banners/GameOver", "GemaOverObjStartPosition": [ox, BANNER_START_Y, 0],
        "GemaOverObjEndPosition": [ox, BANNER_END_Y, 0], "GemaOverObjSpeed": [0, -1300, 0]}])
    return obj("Banners", [canvas(20)], children=[drop])


def background():
    # Lies flat under the board, facing up: the camera looks down on it past the table's sides.
    # The picture is 10.8 x 19.2 units; the scale spreads it under the whole track.
    return obj("Background", children=[
        obj("play_back", [{"type": "SpriteRenderer", "picture": "Main/p1/play_back", "color": WHITE}],
            position=[17, -25, 480], rotation=[90, 0, 0], scale=[90, 60, 1])])


# ---- The display -----------------------------------------------------------------------------

TOP = (0.5, 1)


def hud():
    star_row = obj("Star", [rect(TOP, (0, -250), (760, 110))], children=[
        obj("BarBack", [rect((0.5, 0.5), (40, 0), (740, 60)), image("Ui/Play/bar_back")]),
        obj("TimeBar0", [rect((0.5, 0.5), (-310, 0), (1, 32), pivot=(0, 0.5)), image("Ui/Play/bar_fill"),
                         {"type": "TimeBarScript"}]),
    ] + [obj("StarImageB%d" % i, [rect((0.5, 0.5), (0, 0), (84, 84)), image("Ui/Play/star_off")]) for i in range(3)]
      + [obj("StarImage%d" % i, [rect((0.5, 0.5), (0, 0), (84, 84)), image("Ui/Play/star_on")]) for i in range(3)])
    sound = obj("SoundToggle", [rect((1, 1), (-100, -400), (130, 130)), {"type": "Toggle", "isOn": True,
                                                                         "graphic": "UiPanel/MenuPanel/Canvas/SoundToggle/ToggerBackground/Checkmark"}],
                # Both pictures sit under the background holder, which a tall screen does not lower
                # by itself, so they go down together and the switch stays one round button.
                children=[obj("ToggerBackground", [stretch()],
                              children=[layered("Off", stretch(), "Ui/Play/btn_sound_off", True, glyph=HUD_GLYPH),
                                        layered("Checkmark", stretch(), "Ui/Play/btn_sound_on", True,
                                                glyph=HUD_GLYPH)])])
    ghost_switch = obj("GhostToggle", [rect((1, 1), (-100, -540), (130, 65)), {"type": "Toggle", "isOn": True,
                       "graphic": "UiPanel/MenuPanel/Canvas/GhostToggle/On"}],
                       children=[obj("Off", [stretch(), image("Ui/Play/ghost_off", raycast=True)]),
                                 obj("On", [stretch(), image("Ui/Play/ghost_on", raycast=True)]),
                                 obj("Label", [rect((0.5, 0), (0, -28), (160, 44)), text("Ghost", 34)])])
    editor = obj("Editor", [rect((0.5, 0), (0, 150), (1000, 200))], children=[
        obj("KinematicToggle", [rect((0.5, 0.5), (-360, 0), (200, 100)), {"type": "Toggle", "isOn": True,
                                 "graphic": "UiPanel/MenuPanel/Canvas/Editor/KinematicToggle/On"}],
            children=[obj("Off", [stretch(), image("Ui/Play/toggle_off", raycast=True)]),
                      obj("On", [stretch(), image("Ui/Play/toggle_on", raycast=True)])]),
        button("ButtonSave", "Ui/Play/btn_save", "OnButtonSave", (0.5, 0.5), (-100, 0), size=(150, 150)),
        button("ButtonLoad", "Ui/Play/btn_load", "OnButtonLoad", (0.5, 0.5), (100, 0), size=(150, 150)),
        button("ButtonStart", "Ui/Play/btn_start", "OnButtonStart", (0.5, 0.5), (320, 0), size=(150, 150)),
    ])
    # The top row: pause, level, taken/total, clock.
    children = [
        button("PauseButton", "Ui/Play/btn_pause", "OnButtonPause", (0, 1), (100, -110), size=(130, 130),
               glyph=HUD_GLYPH),
        obj("PlateLevel", [rect((0, 1), (300, -110), (240, 110)), image("Ui/Play/hud_plate")]),
        obj("PlateTiles", [rect(TOP, (60, -110), (300, 110)), image("Ui/Play/hud_plate")]),
        obj("PlateTime", [rect((1, 1), (-170, -110), (260, 110)), image("Ui/Play/hud_plate")]),
        # The level plate carries the difficulty over the level number.
        obj("TextLevel", [rect((0, 1), (300, -128), (230, 70)), text("", 54), {"type": "TextSpacing", "_textSpacing": 3}]),
        obj("TextTiles", [rect(TOP, (60, -110), (290, 100)), text("", 56)]),
        obj("TextTime", [rect((1, 1), (-170, -110), (250, 100)), text("", 56)]),
        obj("TextDiff", [rect((0, 1), (300, -76), (230, 44)), text("", 38)]),
        obj("TextScore", [rect(TOP, (60, -186), (300, 38)), text("", 34)]),
        star_row,
        obj("TextMessage", [rect(TOP, (0, -480), (760, 80)), text("", 44)]),
        obj("BonusImageOrg", [rect(TOP, (0, -580), (10, 10))]),
        sound,
        ghost_switch,
        # The child is named "text" so that a tall screen lowers it only with its prompt.
        obj("StartFlag", [rect((0.5, 0.5), (0, -120), (720, 300)), image("Ui/Play/start_prompt")],
            children=[obj("text", [rect((0.5, 0.5), (0, -200), (720, 100)), text("Touch to start", 64)])]),
        editor,
    ]
    return obj("MenuPanel", children=[obj("Canvas", [canvas(0)], children=children)])


# Dialog cards sit this far below the middle of the screen: their button well (325 under the
# card's middle) then stays in the bottom third on every phone, clear of where the play is.
CARD_Y = -175
WELL_Y = CARD_Y - 325


def lowered(children, dy):
    for c in children:
        for comp in c.get("components", []):
            if comp["type"] == "RectLayout" and comp["anchorMin"] == [0.5, 0.5, 0]:
                comp["anchoredPosition"][1] += dy
    return children


def won_ribbon(pos, size):
    # The picture that changes with the stars holds only them and the title, over one card.
    return [obj("Ribbon", [rect((0.5, 0.5), pos, size), image("Main/done_clear_card")]),
            obj("Image", [rect((0.5, 0.5), pos, size), image("Main/done_clear_0s")])]


def dialog(name, banner, with_next, with_tally, sort):
    # Everything hangs from the middle of the screen with the card, so on any screen shape the
    # buttons stay in the card's button well.
    children = [
        obj("Dim", [stretch(), image("Ui/Common/dim", raycast=True)]),
    ]
    if banner and with_tally:
        # The last level's crown rides over the card's top edge, the star ribbon under it.
        children.append(obj("Banner", [rect((0.5, 0.5), (0, 560), (760, 370)), image(banner)]))
        children += won_ribbon((0, 190), (800, 391))
        children.append(obj("TextFinal", [rect((0.5, 0.5), (0, -80), (600, 120)), text("", 88)]))
        children.append(obj("TextScore", [rect((0.5, 0.5), (0, -180), (600, 80)), text("", 56)]))
    elif with_tally:
        children += won_ribbon((0, 240), (900, 440))
        children.append(obj("TextFinal", [rect((0.5, 0.5), (0, -30), (600, 120)), text("", 88)]))
        children.append(obj("TextScore", [rect((0.5, 0.5), (0, -140), (600, 80)), text("", 56)]))
    else:
        children.append(obj("Banner", [rect((0.5, 0.5), (0, 300), (900, 440)), image(banner)]))
        children.append(obj("TextCause", [rect((0.5, 0.5), (0, 0), (840, 100)), text("", 60)]))
        children.append(obj("TextFinal", [rect((0.5, 0.5), (0, -120), (840, 100)), text("", 60)]))
    # Laid out about a card at -100, then lowered with it.
    lowered(children, CARD_Y + 100)
    children.insert(1, obj("Card", [rect((0.5, 0.5), (0, CARD_Y), (920, 1160)), image("Ui/Play/dialog_panel")]))
    bottom = (0.5, 0.5)
    y = WELL_Y
    if with_next:
        children += [button("ButtonAgain", "Ui/Play/btn_again", "OnButtonAgain", bottom, (-260, y)),
                     button("ButtonNext", "Ui/Play/btn_next", "OnButtonNext", bottom, (0, y)),
                     button("ButtonExit", "Ui/Play/btn_exit", "OnButtonExit", bottom, (260, y))]
    else:
        children += [button("ButtonAgain", "Ui/Play/btn_again", "OnButtonAgain", bottom, (-150, y)),
                     button("ButtonExit", "Ui/Play/btn_exit", "OnButtonExit", bottom, (150, y))]
    return obj(name, children=[obj("Canvas", [canvas(sort)], children=children)])


def pause_card():
    middle = (0.5, 0.5)
    return obj("PausePanel", children=[obj("Canvas", [canvas(20)], children=[
        obj("Dim", [stretch(), image("Ui/Common/dim", raycast=True)]),
        obj("Card", [rect(middle, (0, CARD_Y), (920, 1160)), image("Ui/Play/dialog_panel")]),
        obj("TextPause", [rect(middle, (0, CARD_Y + 350), (840, 140)), text("Paused", 96)]),
        button("ButtonResume", "Ui/Play/btn_start", "OnButtonResume", middle, (-260, WELL_Y)),
        button("ButtonAgain", "Ui/Play/btn_again", "OnButtonAgain", middle, (0, WELL_Y)),
        button("ButtonExit", "Ui/Play/btn_exit", "OnButtonExit", middle, (260, WELL_Y)),
    ])])


def ui_panel():
    return obj("UiPanel", children=[
        hud(),
        pause_card(),
        dialog("FinalPanel", None, True, True, 10),
        dialog("FinalPanel9", "Ui/Play/all_clear_banner", True, True, 10),
        dialog("OverPanel", "Ui/Play/over_banner", False, False, 10),
        banners(),
    ])


CLIPS = ["Paired", "Dick", "Reshuffle", "Completed", "GameOver", "Good", "Fail", "Start", "Hint", "NoPair", "Siii"]


def scripts():
    play = {"type": "PlayScript", "_camPlayer": "CameraRig/Pivot/MainCamera"}
    for c in CLIPS:
        play["Audio" + c] = "Sounds/Audio" + c
    return obj("Scripts", [{"type": "MakeCube", "LayerOnEnter": 9, "LayerOnExit": 0}, play,
                           {"type": "AudioSource", "volume": 1.0}])


def scene():
    return {
        "objects": [scripts(), obj("MjMastObj"), carrier(), ghost(), background(), tables(), camera_rig(), ui_panel()],
        "settings": {"fog": {"color": [0.69, 0.73, 0.89, 0.1], "start": 90, "end": 420}},
    }


# ---- The staged mode's scene "MainGame" ----------------------------------------------------------

STAGED = "Scripts:PlayScriptB."


def staged_button(name, picture, op, anchor, pos, size=(180, 180)):
    return parts.button(name, picture, STAGED + op, anchor, pos, size)


def chk_arrow():
    # A marker on the track before the start, pointing down the track; the controller turns it
    # by a few degrees at every stage.
    return obj("ChkArrow", position=[17, 0.05, 14], children=[
        obj("Shaft", [mesh("box", ["Pieces/Gold"])], position=[0, 0, -2], scale=[1.6, 0.1, 6]),
        obj("Head", [mesh("cone", ["Pieces/Gold"])], position=[0, 0, 2.2], rotation=[90, 0, 0], scale=[4, 2.6, 0.2]),
    ])


def staged_hud():
    # The level on the left, the taken/total count in the middle, the clock on the right; the
    # stage under them. "PanelLimit" marks the display's lower edge and stays put on tall screens.
    children = [
        obj("PlateLevel", [rect((0, 1), (210, -110), (320, 110)), image("Ui/Play/hud_plate")]),
        obj("PlateTiles", [rect(TOP, (0, -110), (320, 110)), image("Ui/Play/hud_plate")]),
        obj("PlateTime", [rect((1, 1), (-210, -110), (320, 110)), image("Ui/Play/hud_plate")]),
        obj("TextLevel", [rect((0, 1), (210, -110), (300, 100)), text("", 56)]),
        obj("TextTiles", [rect(TOP, (0, -110), (300, 100)), text("", 56)]),
        obj("TextTime", [rect((1, 1), (-210, -110), (300, 100)), text("", 56)]),
        obj("PlateMessage", [rect(TOP, (0, -245), (420, 90)), image("Ui/Play/hud_plate")]),
        obj("TextMessage", [rect(TOP, (0, -245), (400, 80)), text("", 44)]),
        obj("BonusImageOrg", [rect(TOP, (0, -420), (10, 10))]),
        obj("PanelLimit", [rect(TOP, (0, -300), (10, 10))]),
    ]
    return obj("MenuPanel", children=[obj("Canvas", [canvas(0)], children=children)])


def staged_bottom():
    # The way out during the run, in the corner away from the drag, and how to zoom.
    # A tall screen lowers each object once more for every parent above it: they start high enough.
    # No name is spared here, so the exit's glyph lies beside its disc rather than under it.
    return obj("BottomPanel", children=[obj("Canvas", [canvas(1)], children=[
        *parts.flat_button("ButtonExit", "Ui/Play/btn_exit", STAGED + "OnButtonExit", (0, 0), (140, 330), (150, 150)),
        obj("PlateHint", [rect((0.5, 0), (90, 330), (620, 90)), image("Ui/Play/hud_plate")]),
        obj("TextHint", [rect((0.5, 0), (90, 330), (600, 80)), text("Pinch to zoom", 44)]),
    ])])


def staged_dialog():
    bottom = (0.5, 0)
    children = [
        obj("Dim", [stretch(), image("Ui/Common/dim", raycast=True)]),
        obj("Card", [rect((0.5, 0.5), (0, -100), (920, 1160)), image("Ui/Play/dialog_panel")]),
        obj("Banner", [rect((0.5, 0.5), (0, 560), (760, 370)), image("Ui/Play/all_clear_banner")]),
        obj("TextScore", [rect((0.5, 0.5), (0, 200), (700, 100)), text("Score", 72)]),
        obj("TextFinal", [rect((0.5, 0.5), (0, 40), (700, 160)), text("", 120)]),
        staged_button("ButtonAgain", "Ui/Play/btn_again", "OnButtonAgain", bottom, (-150, 500)),
        staged_button("ButtonExit", "Ui/Play/btn_exit", "OnButtonExit", bottom, (150, 500)),
    ]
    return obj("FinalPanel", children=[obj("Canvas", [canvas(10)], children=children)])


def staged_over_dialog():
    # The mode has no lost outcome, so nothing opens this; the controller still hides it.
    return obj("OverPanel", children=[obj("Canvas", [canvas(10)], children=[
        obj("Dim", [stretch(), image("Ui/Common/dim", raycast=True)]),
        obj("Banner", [rect((0.5, 0.5), (0, 300), (900, 440)), image("Ui/Play/over_banner")]),
        staged_button("ButtonAgain", "Ui/Play/btn_again", "OnButtonAgain", (0.5, 0), (-150, 500)),
        staged_button("ButtonExit", "Ui/Play/btn_exit", "OnButtonExit", (0.5, 0), (150, 500)),
    ])])


def staged_scripts():
    play = {"type": "PlayScriptB", "_camPlayer": "CameraRig/Pivot/MainCamera"}
    for c in CLIPS:
        play["Audio" + c] = "Sounds/Audio" + c
    return obj("Scripts", [{"type": "MakeCube", "LayerOnEnter": 9, "LayerOnExit": 0}, play,
                           {"type": "AudioSource", "volume": 1.0}])


def staged_scene():
    ui = obj("UiPanel", children=[staged_hud(), staged_bottom(), staged_dialog(), staged_over_dialog()])
    # The camera stands 120 to 300 units back: the fog starts beyond the track at the far zoom.
    return {
        "objects": [staged_scripts(), obj("MjMastObj"), carrier(follow_balls=False), chk_arrow(), background(),
                    tables(), camera_rig(staged=True), ui],
        "settings": {"fog": {"color": [0.69, 0.73, 0.89, 0.1], "start": 260, "end": 820}},
    }


def bonus(points):
    path = "BonusScore/BonusAdd%d" % points
    return obj("BonusAdd%d" % points, [
        rect((0, 0), (0, 0), (320, 130)), image(path),
        {"type": "GuiMoveUpScript", "Speed": 160, "MoveTime": 1.3, "DelayTime": 0.15, "StartFlag": 1},
    ])


def main():
    root = assets_folder()
    write(root, "scenes/MainGameD.json", scene())
    write(root, "scenes/MainGame.json", staged_scene())
    write(root, "Ghost/GhostBody.json", {"color": [0.85, 0.95, 1.0, 0.5]})
    write(root, "Ghost/GhostRing.json", {"color": [0.3, 0.6, 1.0, 0.5]})
    for p in (100, 200, 300, 400, 500):
        write(root, "BonusScore/BonusAdd%d.json" % p, bonus(p))
    write(root, "Main/Banners/NewRecord.json", banner("NewRecord", RECORD_WORDS, [1, 0.82, 0.1, 1]))
    write(root, "Main/Banners/GameOver.json", banner("GameOver", OVER_WORDS, [1, 0.2, 0.15, 1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
