#!/usr/bin/python3
"""Makes the moon map and the four phase icons of resources/ from the Clementine mosaic.

Source: Debian package marble-qt-data, /usr/share/marble/data/maps/moon/clementine/clementine.jpg
(equirectangular, 2700 x 1350, longitude 0 -- the centre of the near side -- in the middle).
Needs /usr/bin/python3 with python3-pil and python3-numpy (apt-get install python3-pil
python3-numpy marble-qt-data). Run from the repository root:

    tools/moon/make_moon_images.py

Writes resources/moon.png (600 x 300 grey, the size the view renders from) and
resources/moonphase-{new,first,full,last}.png (32 x 32 RGBA icons for the month table).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generator  # noqa: E402  (tools/generator.py)

SOURCE = "/usr/share/marble/data/maps/moon/clementine/clementine.jpg"
generator.start(__doc__, modules=[("numpy", "python3-numpy"), ("PIL", "python3-pil")],
                files=[(SOURCE, "marble-qt-data")])

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
ICON = 32


def moon_map(source):
    grey = source.convert("L").resize((600, 300), Image.LANCZOS)
    grey.save(os.path.join(OUT, "moon.png"), optimize=True)
    return np.asarray(grey, dtype=np.float64)


def phase_icon(surface, lit):
    """The near side seen from the Earth, north up, lit by `lit`(longitude in degrees)."""
    h, w = surface.shape
    size = ICON * 4  # drawn large, then scaled down for a smooth edge
    v, u = np.mgrid[0:size, 0:size]
    u = (u + 0.5 - size / 2) / (size / 2)
    v = (v + 0.5 - size / 2) / (size / 2)
    inside = u * u + v * v <= 1.0
    z = np.sqrt(np.clip(1.0 - u * u - v * v, 0.0, 1.0))
    lat = np.degrees(np.arcsin(np.clip(-v, -1.0, 1.0)))
    lon = np.degrees(np.arctan2(u, z))
    col = np.clip(((lon + 180.0) / 360.0 * w).astype(int), 0, w - 1)
    row = np.clip(((90.0 - lat) / 180.0 * h).astype(int), 0, h - 1)
    grey = surface[row, col]
    shade = np.where(lit(lon), 1.0, 0.22)
    value = np.clip(grey * shade, 0, 255)
    rgba = np.zeros((size, size, 4), dtype=np.uint8)
    rgba[..., 0] = rgba[..., 1] = rgba[..., 2] = value.astype(np.uint8)
    rgba[..., 3] = np.where(inside, 255, 0)
    return Image.fromarray(rgba, "RGBA").resize((ICON, ICON), Image.LANCZOS)


def main():
    surface = moon_map(Image.open(SOURCE))
    # As seen from the northern hemisphere: a waxing moon is lit on its right (east on the
    # sky is left, so the lit limb of the first quarter is the moon's western, right-hand half).
    phases = {
        "new": lambda lon: np.zeros_like(lon, dtype=bool),
        "first": lambda lon: lon >= 0.0,
        "full": lambda lon: np.ones_like(lon, dtype=bool),
        "last": lambda lon: lon < 0.0,
    }
    for name, lit in phases.items():
        phase_icon(surface, lit).save(os.path.join(OUT, "moonphase-%s.png" % name), optimize=True)
    print("wrote moon.png and %d phase icons to %s" % (len(phases), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
