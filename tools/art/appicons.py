"""The game's own icons, outside the resource store: the web app's home-screen icons (web/icons/)
and, from the same pictures, the desktop entry's icons. A gold candy star over the menu's sky,
the game's look at a glance."""

from PIL import Image

from artlib import DEEP, LOOK, WHITE, Canvas, bubbles, draw_star, mix, sparkle_mask
from pictures import seeded

# (file under the repository, size in pixels, maskable); the manifest lists the same files.
APP_ICONS = [
    ("web/icons/icon-192.png", 192, False),
    ("web/icons/icon-512.png", 512, False),
    ("web/icons/icon-maskable-192.png", 192, True),
    ("web/icons/icon-maskable-512.png", 512, True),
]


def app_icon(size, maskable):
    """Drawn at 512 and scaled: every size shows the same picture. A maskable icon fills the
    whole square and keeps the star inside the central circle that every mask leaves; the plain
    one is a rounded tile with transparent corners."""
    w = 512
    cv = Canvas(w, w, ss=3)
    tile = cv.rrect_mask((0, 0, w, w), 0 if maskable else w * 0.22)
    cv.paint_picture(tile, cv.vgradient(0, w, LOOK[3], mix(LOOK[1], DEEP[1], 0.35)))
    rng = seeded("appicon")
    bubbles(cv, rng, 7, 30, 90, (0.10, 0.22), (0, 0, w, w))
    cv.img.putalpha(Canvas.inter(cv.img.getchannel("A"), tile))
    # The safe circle of a maskable icon has a radius of 40 % of the size.
    r = w * (0.27 if maskable else 0.33)
    draw_star(cv, w / 2, w * 0.53, r)
    cv.paint(sparkle_mask(cv, w * (0.70 if maskable else 0.76), w * (0.30 if maskable else 0.24), w * 0.06),
             WHITE, 0.95)
    cv.paint(sparkle_mask(cv, w * (0.27 if maskable else 0.24), w * (0.74 if maskable else 0.78), w * 0.035),
             WHITE, 0.85)
    img = cv.finish()
    return img if size == w else img.resize((size, size), Image.LANCZOS)
