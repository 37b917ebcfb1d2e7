"""Drawing helpers shared by the picture tools: supersampled RGBA canvases, soft
shading, candy-style shapes and outlined text, all deterministic."""

import io
import math
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageStat

FONT_LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CJK_CANDIDATES = [
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
]

# The four play looks, after their fog colours, and the deeper tones used for shapes on them.
LOOK = {
    1: (176, 186, 227),  # lavender
    2: (130, 214, 199),  # mint
    3: (148, 204, 232),  # sky
    4: (250, 199, 196),  # peach
}
DEEP = {
    1: (124, 134, 206),
    2: (52, 176, 152),
    3: (72, 154, 214),
    4: (236, 128, 122),
}
GOLD = (255, 208, 84)
GOLD_DEEP = (238, 150, 44)
INK = (58, 64, 112)        # dark navy for outlines and body text
CREAM = (255, 250, 240)
WHITE = (255, 255, 255)
SHADOW = (40, 44, 90)


def cjk_font_path():
    for p in FONT_CJK_CANDIDATES:
        if os.path.exists(p):
            return p
    raise SystemExit("no CJK font found: install fonts-wqy-microhei (see tools/art/README.md)")


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, t):
    return mix(c, WHITE, t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


class Canvas:
    """An RGBA picture drawn at SS times its size and reduced at the end, so edges are smooth.
    Coordinates given to every method are in final pixels."""

    def __init__(self, w, h, ss=3, background=(0, 0, 0, 0)):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), background)

    # ---- masks (L images at working size) ----
    def mask(self):
        return Image.new("L", self.img.size, 0)

    def s(self, v):
        return int(round(v * self.ss))

    def box(self, b):
        return [self.s(v) for v in b]

    def rrect_mask(self, b, r):
        m = self.mask()
        ImageDraw.Draw(m).rounded_rectangle(self.box(b), radius=self.s(r), fill=255)
        return m

    def ellipse_mask(self, b):
        m = self.mask()
        ImageDraw.Draw(m).ellipse(self.box(b), fill=255)
        return m

    def polygon_mask(self, pts):
        m = self.mask()
        ImageDraw.Draw(m).polygon([(self.s(x), self.s(y)) for x, y in pts], fill=255)
        return m

    def text_mask(self, text, cx, cy, size, font=FONT_LATIN, stroke=0, spacing=0):
        m = self.mask()
        f = ImageFont.truetype(font, self.s(size))
        ImageDraw.Draw(m).text((self.s(cx), self.s(cy)), text, font=f, fill=255, anchor="mm",
                               stroke_width=self.s(stroke), stroke_fill=255,
                               spacing=self.s(spacing), align="center")
        return m

    def lines_mask(self, pts, width, closed=False):
        m = self.mask()
        d = ImageDraw.Draw(m)
        p = [(self.s(x), self.s(y)) for x, y in pts]
        if closed:
            p = p + [p[0]]
        d.line(p, fill=255, width=self.s(width), joint="curve")
        r = self.s(width) / 2
        for x, y in (p if not closed else []):
            d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        return m

    def arc_mask(self, b, start, end, width):
        m = self.mask()
        ImageDraw.Draw(m).arc(self.box(b), start, end, fill=255, width=self.s(width))
        return m

    # ---- mask arithmetic ----
    @staticmethod
    def union(*ms):
        out = ms[0]
        for m in ms[1:]:
            out = ImageChops.lighter(out, m)
        return out

    @staticmethod
    def cut(m, hole):
        return ImageChops.subtract(m, hole)

    @staticmethod
    def inter(a, b):
        return ImageChops.multiply(a, b)

    def shift(self, m, dx, dy):
        return ImageChops.offset(m, self.s(dx), self.s(dy))

    def grow(self, m, px):
        """Dilates a mask by about px final pixels (blur, then a low threshold)."""
        b = m.filter(ImageFilter.GaussianBlur(max(0.5, self.s(px) / 2.0)))
        return b.point(lambda v: min(255, max(0, (v - 3) * 48)))

    def blur(self, m, px):
        return m.filter(ImageFilter.GaussianBlur(self.s(px)))

    # ---- painting ----
    def paint(self, m, color, alpha=1.0):
        a = m if alpha >= 1.0 else m.point(lambda v: int(v * alpha))
        layer = Image.new("RGBA", self.img.size, tuple(color[:3]) + (255,))
        layer.putalpha(a)
        self.img = Image.alpha_composite(self.img, layer)

    def vgradient(self, y0, y1, c0, c1):
        """An RGB picture of the whole canvas going from c0 at y0 to c1 at y1 (final pixels)."""
        W, H = self.img.size
        col = Image.new("RGB", (1, H))
        px = col.load()
        Y0, Y1 = self.s(y0), self.s(y1)
        for y in range(H):
            t = 0.0 if Y1 == Y0 else min(1.0, max(0.0, (y - Y0) / (Y1 - Y0)))
            t = t * t * (3 - 2 * t)
            px[0, y] = mix(c0, c1, t)
        return col.resize((W, H), Image.NEAREST)

    def paint_picture(self, m, picture, alpha=1.0):
        a = m if alpha >= 1.0 else m.point(lambda v: int(v * alpha))
        layer = picture.convert("RGBA")
        layer.putalpha(a)
        self.img = Image.alpha_composite(self.img, layer)

    def shadow(self, m, dx=0, dy=8, blur=10, alpha=0.35, color=SHADOW):
        self.paint(self.blur(self.shift(m, dx, dy), blur), color, alpha)

    def candy(self, m, color, top, bottom, depth=8, shade=0.28, gloss=0.45, shadow=True):
        """A soft glossy body: shadow, darker rim below, gradient face, highlight on top half."""
        if shadow:
            self.shadow(m, 0, depth + 4, 9, 0.30)
        self.paint(self.shift(m, 0, depth), darker(color, shade))
        self.paint_picture(m, self.vgradient(top, bottom, lighter(color, 0.30), color))
        hl = self.inter(m, self.rrect_mask((0, top - 400, self.w, top + (bottom - top) * 0.46),
                                           (bottom - top) * 0.3))
        hl = self.inter(hl, self.shift(m, 0, (bottom - top) * 0.06))
        self.paint(self.blur(hl, 2), WHITE, gloss)

    def text(self, text, cx, cy, size, fill=WHITE, outline=INK, stroke=0.0, font=FONT_LATIN,
             drop=0.0, spacing=0):
        """Text centred on (cx, cy); outline of `stroke` px and a soft drop shadow below."""
        if drop:
            self.shadow(self.text_mask(text, cx, cy, size, font, stroke, spacing), 0, drop, 3, 0.35)
        if stroke:
            self.paint(self.text_mask(text, cx, cy, size, font, stroke, spacing), outline)
        self.paint(self.text_mask(text, cx, cy, size, font, 0, spacing), fill)

    def finish(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def star_points(cx, cy, r_out, r_in=None, n=5, rot=-90.0):
    r_in = r_out * 0.48 if r_in is None else r_in
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star_mask(cv, cx, cy, r, rounding=0.12):
    """A five-pointed star with softened points."""
    inner = cv.polygon_mask(star_points(cx, cy, r * (1 - rounding)))
    return cv.blur(cv.grow(inner, r * rounding * 0.6), r * rounding * 0.35).point(
        lambda v: 255 if v > 110 else int(v * 255 / 110))


def draw_star(cv, cx, cy, r, filled=True):
    """A gold star with a warm rim, or an empty one: a pale hollow with a soft inner shade."""
    m = rounded_star_mask(cv, cx, cy, r)
    cv.shadow(m, 0, r * 0.08, r * 0.08, 0.30)
    if filled:
        cv.paint(cv.grow(m, max(1.5, r * 0.07)), GOLD_DEEP)
        cv.paint_picture(m, cv.vgradient(cy - r, cy + r, (255, 238, 150), GOLD))
        inner = rounded_star_mask(cv, cx, cy - r * 0.05, r * 0.62)
        hl = cv.inter(inner, cv.rrect_mask((cx - r, cy - r, cx + r, cy - r * 0.05), r * 0.2))
        cv.paint(cv.blur(hl, r * 0.04), WHITE, 0.55)
    else:
        cv.paint(cv.grow(m, max(1.5, r * 0.07)), (150, 156, 196))
        cv.paint_picture(m, cv.vgradient(cy - r, cy + r, (206, 210, 236), (232, 234, 248)))
        inner = rounded_star_mask(cv, cx, cy + r * 0.06, r * 0.70)
        cv.paint(cv.blur(inner, r * 0.05), (255, 255, 255), 0.45)


def bubbles(cv, rng, count, rmin, rmax, alpha=(0.10, 0.28), region=None):
    """Soft translucent white discs scattered over the canvas (or region x0, y0, x1, y1)."""
    x0, y0, x1, y1 = region or (0, 0, cv.w, cv.h)
    for _ in range(count):
        r = rng.uniform(rmin, rmax)
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        m = cv.ellipse_mask((x - r, y - r, x + r, y + r))
        cv.paint(cv.blur(m, r * 0.08), WHITE, rng.uniform(*alpha))
        ring = cv.cut(m, cv.ellipse_mask((x - r * 0.86, y - r * 0.86, x + r * 0.86, y + r * 0.86)))
        cv.paint(cv.blur(ring, r * 0.03), WHITE, 0.18)


def sparkle_mask(cv, cx, cy, r):
    """A four-pointed twinkle."""
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * 0.22
        a = math.radians(-90 + i * 45)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return cv.polygon_mask(pts)


def save_png(img, path, size=None, plain=True, texture=False):
    """Writes the smallest PNG that looks the same as the RGBA picture: pngquant's, an 8-bit
    palette one (256 colours with alpha) or, when neither does, RGBA; then zopflipng packs it
    tighter without changing a pixel. `size` first scales a soft picture down, and such a one,
    stretched over the screen, is not given to pngquant, whose dithering shows as grain there
    and whose plain palettes as bands; `plain` False keeps to dithered palettes, for a picture
    whose small gradients band in a plain palette though the whole differs little; `texture`
    True keeps a texture magnified on the screen to 256 colours, as pngquant's fewer show there
    as steps."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img = img.convert("RGBA")
    if size and tuple(size) != img.size:
        img = img.resize(tuple(size), Image.LANCZOS)
    rgba = img
    palette = img.quantize(256, method=Image.Quantize.LIBIMAGEQUANT)
    if visible_error(img, palette.convert("RGBA")) <= PALETTE_MAX_ERROR:
        img = palette
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True)
    data = buf.getvalue()
    if not size and not texture:
        data = smallest_pngquant(rgba, data, plain)
    with open(path, "wb") as f:
        f.write(zopflipng(data))


# Soft, opaque backdrops as baseline JPEG: a third of their size as a 256-colour PNG, whose
# dither shows as grain; at this quality, compared side by side at a phone's size, nothing differs.
# Chroma at half resolution shows no colour fringes round the twinkles.
JPEG_QUALITY = 90
JPEG_SUBSAMPLING = 2  # 4:2:0


def save_jpeg(img, path, size):
    """Writes the opaque picture, scaled to `size`, as a baseline JPEG; the same bytes every run."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img = img.convert("RGBA")
    if img.getextrema()[3][0] != 255:
        raise SystemExit("%s: a JPEG keeps no transparency" % path)
    img = img.convert("RGB").resize(tuple(size), Image.LANCZOS)
    img.save(path, "JPEG", quality=JPEG_QUALITY, subsampling=JPEG_SUBSAMPLING, optimize=True,
             progressive=False)


# pngquant's quality range (0-100), chosen by eye from side-by-side pictures at the size a phone
# shows them; a picture that cannot reach the lower end, or that would differ more than
# PNGQUANT_MAX_ERROR from the drawing, is stored as before.
PNGQUANT_QUALITY = "65-85"
PNGQUANT_MAX_ERROR = 2.6
# Undithered palettes, fewest colours first: far smaller, as gradients stay runs of one index,
# but with too few colours a gradient shows bands.
PLAIN_QUALITIES = ("65-85", "80-92", "90-98")
# Largest error after a blur of BAND_BLUR px that a plain palette may add: bands are broad steps,
# which the blur keeps while it smooths dither away. Chosen by eye: bands showed from about 0.7
# (the consent panel's ribbon; the help card, dialog card and menu backdrop from 0.8).
BAND_MAX_ERROR = 0.6
BAND_BLUR = 3
# Pictures of few colours, such as words over clear, are also tried with 16 colours or fewer,
# stored at 4 bits a pixel: half the bytes to pack, and text edges need few alpha levels (the
# help's words read the same with 8). Fewer than 16 only undithered: dither on text is noise.
FEW_COLOURS = 16
FEWER_COLOURS = (12, 8)


def smallest_pngquant(rgba, data, plain=True):
    """The smallest of `data` and pngquant's pictures of `rgba` that look the same: within
    PNGQUANT_MAX_ERROR, and an undithered one without visible bands."""
    def fits(candidate):
        return visible_error(rgba, decoded(candidate)) <= PNGQUANT_MAX_ERROR
    dithered = [pngquant(rgba, PNGQUANT_QUALITY), pngquant(rgba, colours=FEW_COLOURS)]
    undithered = [pngquant(rgba, quality, dither=False) for quality in PLAIN_QUALITIES] if plain else []
    undithered += [pngquant(rgba, colours=n, dither=False) for n in (FEW_COLOURS,) + FEWER_COLOURS] if plain else []
    for quant in dithered:
        if quant and len(quant) < len(data) and fits(quant):
            data = quant
    for quant in undithered:
        if quant and len(quant) < len(data) and fits(quant) and band_error(rgba, decoded(quant)) <= BAND_MAX_ERROR:
            data = quant
    return data


def decoded(data):
    return Image.open(io.BytesIO(data)).convert("RGBA")


def pngquant(img, quality=None, dither=True, colours=256):
    """The picture as pngquant writes it with at most `colours` colours, or None when it cannot
    keep to `quality`."""
    buf = io.BytesIO()
    img.save(buf, "PNG")
    # One thread: the same bytes on every run.
    env = dict(os.environ, OMP_NUM_THREADS="1")
    try:
        done = subprocess.run(["pngquant", "--speed=1", "--strip"] + (["--quality=" + quality] if quality else []) +
                              ([] if dither else ["--nofs"]) + [str(colours), "-"],
                              input=buf.getvalue(), capture_output=True, env=env, check=False)
    except FileNotFoundError:
        sys.exit("pngquant is missing: scripts/deps --tools")
    if done.returncode != 0:
        return None
    return done.stdout if stored_form(done.stdout) else None


def stored_form(data):
    """Only palette (1 to 8 bits a pixel) or 8-bit RGBA pictures are stored: zopflipng may pack a
    picture of few colours as grey or RGB, kinds that assets/README.md and its check do not name."""
    return (data[25] == 3 and data[24] in (1, 2, 4, 8)) or (data[25] == 6 and data[24] == 8)


def zopflipng(data):
    """The same pixels packed by zopflipng when that is smaller and still in the stored form."""
    with tempfile.TemporaryDirectory(prefix="gleaner-art-") as scratch:
        src, out = os.path.join(scratch, "in.png"), os.path.join(scratch, "out.png")
        with open(src, "wb") as f:
            f.write(data)
        try:
            subprocess.run(["zopflipng", "-y", src, out], capture_output=True, check=False)
        except FileNotFoundError:
            sys.exit("zopflipng is missing: scripts/deps --tools")
        if not os.path.exists(out):
            return data
        with open(out, "rb") as f:
            packed = f.read()
    return packed if len(packed) < len(data) and stored_form(packed) else data


# Largest root-mean-square channel error, over a grey backdrop, that a palette picture may add.
PALETTE_MAX_ERROR = 2.0


def visible_error(a, b, blur=0):
    """Root-mean-square error of the worst colour channel between two RGBA pictures as shown
    over mid grey, so colours under full transparency do not count; `blur` px blurs both first."""
    shown = [Image.alpha_composite(Image.new("RGBA", a.size, (128, 128, 128, 255)), p).convert("RGB")
             for p in (a, b)]
    if blur:
        shown = [p.filter(ImageFilter.GaussianBlur(blur)) for p in shown]
    return max(ImageStat.Stat(ImageChops.difference(*shown)).rms)


def band_error(a, b):
    """The error left after a blur of BAND_BLUR px: broad steps, not dither."""
    return visible_error(a, b, BAND_BLUR)
