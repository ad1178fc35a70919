#!/usr/bin/python3
"""Make resources/starfield.jpg, the sky behind the world map.

Reads the Yale Bright Star Catalogue (5th revised edition) as shipped by the
Debian package xplanet: /usr/share/xplanet/stars/BSC (declination in degrees,
right ascension in hours, visual magnitude, then name and catalogue numbers).
That copy carries no spectral classes, so every star is drawn neutral white;
a star's brightness and size follow its magnitude.
Uses python3-pil and python3-numpy:
  apt-get install xplanet python3-pil python3-numpy

The picture is a plate carree of right ascension and declination, 2048 x 1024,
north at the top, right ascension growing to the left (as the sky is seen from
the ground) with 0 h at the right edge and 12 h in the middle. Stars are drawn
round wherever they lie, since the image is only ever a backdrop.

Rerun from the repository root:
  /usr/bin/python3 tools/maps/make_starfield.py [out.jpg]
The output is the same on every run.
"""

import math
import os
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generator  # noqa: E402  (tools/generator.py)

CATALOGUE = "/usr/share/xplanet/stars/BSC"
generator.start(
    __doc__,
    arguments=[("out.jpg", "the picture to write (default: resources/starfield.jpg)")],
    modules=[("numpy", "python3-numpy"), ("PIL", "python3-pil")],
    files=[(CATALOGUE, "xplanet")])

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

WIDTH, HEIGHT = 2048, 1024
JPEG_QUALITY = 90

# The faintest catalogue stars (about magnitude 6.5) get this peak value.
FAINT_MAG = 6.5
FAINT_PEAK = 62.0
# Peak grows with flux to this power; more than a square root would leave
# the field to a few dozen bright stars.
PEAK_POWER = 0.42
# Gaussian width in pixels: the faint stars are a pixel across, the brightest
# a few pixels.
SIGMA_FAINT = 0.55
SIGMA_PER_MAG = 0.24
SIGMA_FROM_MAG = 5.0
TONE_SCALE = 220.0


def read_catalogue(path):
    """[(ra hours, dec degrees, magnitude)] in file order."""
    stars = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            fields = shlex.split(text)
            try:
                dec, ra, mag = float(fields[0]), float(fields[1]), float(fields[2])
            except (IndexError, ValueError):
                print("skipped: %r" % text, file=sys.stderr)
                continue
            if not (-90.0 <= dec <= 90.0 and 0.0 <= ra <= 24.0 and math.isfinite(mag)):
                print("skipped: %r" % text, file=sys.stderr)
                continue
            stars.append((ra, dec, mag))
    return stars


def draw(stars):
    sky = np.zeros((HEIGHT, WIDTH), dtype=np.float64)
    # Brightest last, so the sum is the same whatever the file order.
    for ra, dec, mag in sorted(stars, key=lambda s: (-s[2], s[0], s[1])):
        x = (24.0 - ra) / 24.0 * WIDTH - 0.5
        y = (90.0 - dec) / 180.0 * HEIGHT - 0.5
        flux = 10.0 ** (-0.4 * (mag - FAINT_MAG))
        peak = FAINT_PEAK * flux**PEAK_POWER
        sigma = SIGMA_FAINT + SIGMA_PER_MAG * max(0.0, SIGMA_FROM_MAG - mag)
        reach = int(math.ceil(3.5 * sigma)) + 1
        cx, cy = int(round(x)), int(round(y))
        xs = np.arange(cx - reach, cx + reach + 1)
        ys = np.arange(max(cy - reach, 0), min(cy + reach + 1, HEIGHT))
        if len(ys) == 0:
            continue
        gx = np.exp(-((xs - x) ** 2) / (2 * sigma * sigma))
        gy = np.exp(-((ys - y) ** 2) / (2 * sigma * sigma))
        # Right ascension wraps around the edges.
        sky[np.ix_(ys, xs % WIDTH)] += peak * np.outer(gy, gx)
    # A soft shoulder instead of a hard clip keeps bright stars round, not flat discs.
    grey = np.rint(255.0 * (1.0 - np.exp(-sky / TONE_SCALE))).astype(np.uint8)
    return np.repeat(grey[..., None], 3, axis=2)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "..", "resources", "starfield.jpg"))
    stars = read_catalogue(CATALOGUE)
    Image.fromarray(draw(stars), "RGB").save(out, "JPEG", quality=JPEG_QUALITY, subsampling=0, optimize=True)
    print("wrote %s (%d stars)" % (out, len(stars)))


if __name__ == "__main__":
    main()
