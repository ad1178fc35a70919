#!/usr/bin/python3
"""Renders the program's icon, resources/AppIcon/hicolor/scalable/apps/com.lomarvik.Quorvane.svg
(drawn for this program), to the PNG sizes of the hicolor icon theme beside it:
resources/AppIcon/hicolor/<N>x<N>/apps/com.lomarvik.Quorvane.png. The sizes up to 24 pixels
come from tools/icon/com.lomarvik.Quorvane-small.svg, the same picture drawn for them: the
large one scaled down is a blur of its thin lines.

Needs the Debian package librsvg2-bin (rsvg-convert):
    apt-get install librsvg2-bin
Run from anywhere: /usr/bin/python3 tools/icon/make_app_icon.py
The output is committed; the build never runs this script.
"""

import os
import pathlib
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generator  # noqa: E402  (tools/generator.py)

THEME = pathlib.Path(__file__).resolve().parents[2] / "resources" / "AppIcon" / "hicolor"
NAME = "com.lomarvik.Quorvane"
SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
SMALL = pathlib.Path(__file__).resolve().parent / (NAME + "-small.svg")
LARGEST_SMALL = 24


def main():
    generator.start(__doc__, programs=[("rsvg-convert", "librsvg2-bin")])
    large = THEME / "scalable" / "apps" / (NAME + ".svg")
    for size in SIZES:
        svg = SMALL if size <= LARGEST_SMALL else large
        folder = THEME / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        str(folder / (NAME + ".png")), str(svg)], check=True)
    print(f"{len(SIZES)} sizes in {THEME}")


if __name__ == "__main__":
    main()
