"""The interface font the game bakes its text atlas from: DejaVu Sans cut down to the characters
the atlas bakes (kRanges in src/engine/ui/FontAtlas.cpp; keep the two lists alike), without
hinting or layout tables, which the atlas does not read. It ships inside assets/, so neither the
build nor the installed game depends on where a machine keeps its fonts."""

import os

from fontTools import subset

FONT_SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_FILE = "Fonts/DejaVuSans.ttf"  # under assets/
UNICODES = "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201F,U+2022,U+2026,U+20AC"


def write_font(assets):
    out = os.path.join(assets, FONT_FILE)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subset.main([FONT_SOURCE, "--output-file=" + out, "--unicodes=" + UNICODES,
                 "--no-hinting", "--layout-features=", "--drop-tables+=FFTM"])
    return out
