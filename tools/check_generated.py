#!/usr/bin/env python3
"""Runs every content generator into a scratch folder and compares what it writes with the
committed files under assets/, so that a hand edit of a generated level, template or scene is
caught. Exits 1 naming each file that differs, 0 when all match.

    python3 tools/check_generated.py [--art]

--art also redraws the pictures and sounds (slow: minutes, and it needs Pillow).
"""
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(TOOLS), "assets")
GENERATORS = ["levelgen.py", "piecegen.py", "scenes/make_maingame.py", "scenes/make_menus.py"]
ART = "art/make_all.py"


def written_files(folder):
    for top, _, names in os.walk(folder):
        for name in names:
            yield os.path.relpath(os.path.join(top, name), folder)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", action="store_true")
    args = ap.parse_args()
    differ = []
    with tempfile.TemporaryDirectory(prefix="gleaner-generated-") as scratch:
        for tool in GENERATORS + ([ART] if args.art else []):
            subprocess.run([sys.executable, os.path.join(TOOLS, tool), "--out", scratch], check=True,
                           stdout=subprocess.DEVNULL)
        files = sorted(written_files(scratch))
        for rel in files:
            committed = os.path.join(ASSETS, rel)
            if not os.path.isfile(committed) or not filecmp.cmp(os.path.join(scratch, rel), committed, shallow=False):
                differ.append(rel)
    for rel in differ:
        print("assets/%s differs from what its generator writes" % rel)
    print("%d generated files, %d differ" % (len(files), len(differ)))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
