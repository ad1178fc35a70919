#!/usr/bin/python3
"""Contact sheet of the map strips, for a person to look at.

Reads the strips in resources/Maps/ (or the folder given) and writes one PNG:
each layer of both maps reassembled at half size, and both maps shaded the
way the map engine blends its three layers (day, twilight to -12 degrees,
moonlight weighted by the moon's altitude), for a fixed sun and moon, plus a
full-size crop over Europe that overlays the day and night layers to show
that they line up.
Uses python3-pil and python3-numpy (apt-get install python3-pil python3-numpy).

  /usr/bin/python3 tools/maps/contact_sheet.py [strip-folder] [out.png]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generator  # noqa: E402  (tools/generator.py)

generator.start(
    __doc__,
    arguments=[("strip-folder", "the strips to read (default: resources/Maps)"),
               ("out.png", "the sheet to write (default: /tmp/map-contact-sheet.png)")],
    modules=[("numpy", "python3-numpy"), ("PIL", "python3-pil")])

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

BANDS = 6
SUN = (12.0, 20.0)  # latitude, longitude of the point below the sun
MOON = (-8.0, -120.0)  # and below the moon


def assemble(folder, prefix):
    strips = [Image.open(os.path.join(folder, "%s-%d.jpg" % (prefix, k))).convert("RGB") for k in range(1, BANDS + 1)]
    w = strips[0].size[0]
    h = sum(s.size[1] for s in strips)
    out = Image.new("RGB", (w, h))
    y = 0
    for s in strips:
        out.paste(s, (0, y))
        y += s.size[1]
    return np.asarray(out).astype(np.float64)


def altitude(lat, lon, body):
    d, l = np.radians(body[0]), np.radians(body[1])
    c = np.sin(d) * np.sin(lat) + np.cos(d) * np.cos(lat) * np.cos(lon - l)
    return 90.0 - np.degrees(np.arccos(np.clip(c, -1.0, 1.0)))


def shade(day, moon, dark):
    h, w, _ = day.shape
    lat = np.radians(90.0 - (np.arange(h) + 0.5) * 180.0 / h)[:, None]
    lon = np.radians((np.arange(w) + 0.5) * 360.0 / w - 180.0)[None, :]
    a_s = altitude(lat, lon, SUN)
    a_m = altitude(lat, lon, MOON)
    d = np.where(a_s <= -12, 0.0, np.where(a_s <= 0, 0.75 * (a_s + 12) ** 2 / 144, 1 - (6 - np.minimum(a_s, 6)) ** 3 / 864))
    m = np.where(a_m >= 6, 1.0, np.where(a_m >= 0, a_m**2 / 36, 0.0))
    night = np.trunc(dark * (1 - m[..., None]) + moon * m[..., None])
    return np.trunc(night * (1 - d[..., None]) + day * d[..., None])


def small(a):
    img = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGB")
    return img.resize((img.size[0] // 2, img.size[1] // 2), Image.LANCZOS)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "..", "resources", "Maps"))
    out = sys.argv[2] if len(sys.argv) > 2 else "/tmp/map-contact-sheet.png"
    layers = {p: assemble(folder, p) for p in ("SOL", "LUN", "DRK", "POL", "PNT")}
    tiles = [
        ("SOL", layers["SOL"]),
        ("POL", layers["POL"]),
        ("LUN", layers["LUN"]),
        ("PNT", layers["PNT"]),
        ("DRK", layers["DRK"]),
        ("DRK", layers["DRK"]),
        ("satellite shaded", shade(layers["SOL"], layers["LUN"], layers["DRK"])),
        ("political shaded", shade(layers["POL"], layers["PNT"], layers["DRK"])),
    ]
    # Europe at full size: day on the left half, the night lights on the right.
    x0, y0, cw, ch = 1200, 150, 1350, 300
    crop_day = layers["SOL"][y0 : y0 + ch, x0 : x0 + cw]
    crop_pol = layers["POL"][y0 : y0 + ch, x0 : x0 + cw]
    crop_drk = layers["DRK"][y0 : y0 + ch, x0 : x0 + cw]
    overlay = np.maximum(crop_day * 0.6, crop_drk)
    overlay_pol = np.maximum(crop_pol * 0.6, crop_drk)

    tw, th = small(layers["SOL"]).size
    sheet = Image.new("RGB", (2 * tw, 4 * (th + 14) + ch + 14), (40, 40, 40))
    draw = ImageDraw.Draw(sheet)
    for i, (name, a) in enumerate(tiles):
        x, y = (i % 2) * tw, (i // 2) * (th + 14)
        draw.text((x + 4, y), name, fill=(255, 255, 255))
        sheet.paste(small(a), (x, y + 14))
    y = 4 * (th + 14)
    draw.text((4, y), "day + lights, full size", fill=(255, 255, 255))
    sheet.paste(Image.fromarray(overlay.astype(np.uint8)), (0, y + 14))
    sheet.paste(Image.fromarray(overlay_pol.astype(np.uint8)), (tw, y + 14))
    sheet.save(out)
    print(out)


if __name__ == "__main__":
    main()
