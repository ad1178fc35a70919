#!/usr/bin/python3
"""Make the world-map strips in resources/Maps/.

Reads (Debian packages, installed by hand; the outputs are committed, so
nothing here is needed to build or test the program):
  marble-qt-data  /usr/share/marble/data/maps/earth/bluemarble/bluemarble.jpg
                  /usr/share/marble/data/maps/earth/citylights/citylights.jpg
                  (both 2700 x 1350, plate carree, 180 W at the left edge)
  qgis-common     /usr/share/qgis/resources/data/world_map.gpkg
                  (Natural Earth country polygons, read with sqlite3; the
                  GeoPackage WKB geometries are decoded here)
Uses python3-pil and python3-numpy:
  apt-get install marble-qt-data qgis-common python3-pil python3-numpy

The day picture's black rectangle over the Southern Ocean is filled with the
ocean colour around it first (repair_dark_ocean), so the day and moonlit
strips show no hard edge there.

Writes 30 strips, 2700 x 225 each, band 1 at the north:
  SOL-k.jpg  satellite by day
  LUN-k.jpg  satellite by moonlit night (day map dimmed, blue-shifted, lights)
  DRK-k.jpg  dark night: city lights on a very dark earth (both maps)
  POL-k.jpg  political map by day
  PNT-k.jpg  political map by moonlit night (derived like LUN)

Rerun from the repository root:
  /usr/bin/python3 tools/maps/make_map_strips.py [output-folder]
The output is the same on every run (no randomness, fixed encoder settings).
"""

import os
import sqlite3
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generator  # noqa: E402  (tools/generator.py)

WIDTH, HEIGHT = 2700, 1350
BANDS = 6
BAND_ROWS = HEIGHT // BANDS
# No chroma subsampling: it would smear the thin borders of the political map.
JPEG_QUALITY = 90

MARBLE = "/usr/share/marble/data/maps/earth"
DAY_MAP = os.path.join(MARBLE, "bluemarble", "bluemarble.jpg")
LIGHTS_MAP = os.path.join(MARBLE, "citylights", "citylights.jpg")
COUNTRIES = "/usr/share/qgis/resources/data/world_map.gpkg"

generator.start(
    __doc__,
    arguments=[("output-folder", "where the strips go (default: resources/Maps)")],
    modules=[("numpy", "python3-numpy"), ("PIL", "python3-pil")],
    files=[(DAY_MAP, "marble-qt-data"), (LIGHTS_MAP, "marble-qt-data"),
           (COUNTRIES, "qgis-common")])

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

# Political rendering is drawn this many times finer and averaged down, so
# coasts and borders are smooth.
SUPERSAMPLE = 3
SEA = (160, 194, 222)
COAST = (92, 124, 158)
BORDER = (118, 108, 102)
ANTARCTICA = (236, 238, 240)
PNT_SEA_DIMMING = 0.45
# Muted fills; neighbours never share one.
PALETTE = [
    (234, 211, 158),
    (190, 218, 166),
    (240, 186, 164),
    (207, 192, 228),
    (244, 238, 168),
    (170, 214, 206),
    (232, 188, 210),
]
# Neighbours are countries whose pixels come this close (in supersampled
# pixels, about 5 km each): the simplified polygons leave slivers.
NEIGHBOUR_REACH = 3


# The day picture's source carries a hard, near-black rectangle over the
# Southern Ocean (about 75 W to 95 E, from 60 S down to the Antarctic coast)
# where its ocean shading is missing; its edges are softened over a few pixels
# by the JPEG coding. The box that holds it, in pixels of the 2700 x 1350 map:
DARK_BOX_COLUMNS = (776, 2067)
DARK_BOX_TOP = 1123
# The ocean just north of the box gives the colour carried into it, smoothed
# more the further south it goes so that no streaks run down; beside the box
# the real ocean (averaged over a window, ice left out) is blended in over
# SIDE_FEATHER columns.
OCEAN_SAMPLE_ROWS = (1106, 1122)
OCEAN_SMOOTHING = 41
OCEAN_SMOOTHING_PER_ROW = 6
SIDE_COLUMNS, SIDE_ROWS = 24, 31
SIDE_FEATHER = 60
# Brighter than this (mean of the channels) is ice, whose colour is kept.
ICE_FROM, ICE_FULL = 60.0, 180.0


def running_mean(values, width):
    """Running mean of (n, 3) values along the first axis, the ends held."""
    pad = width // 2
    padded = np.concatenate([np.repeat(values[:1], pad, 0), values, np.repeat(values[-1:], pad, 0)])
    sums = np.cumsum(np.concatenate([np.zeros((1, 3)), padded.astype(np.float64)]), axis=0)
    return ((sums[2 * pad + 1 :] - sums[: -2 * pad - 1]) / (2 * pad + 1)).astype(np.float32)


def ocean_beside(day, x0, x1):
    """The mean ocean colour of each row in columns x0..x1, over the rows
    around it; ice and land count for nothing. None where there is too little."""
    area = day[:, x0:x1]
    weight = (area.mean(axis=2) < ICE_FROM).astype(np.float32)
    half = SIDE_ROWS // 2
    colours = []
    for y in range(HEIGHT):
        w = weight[max(y - half, 0) : y + half + 1]
        total = w.sum()
        if total < 0.25 * w.size:
            colours.append(None)
        else:
            colours.append((area[max(y - half, 0) : y + half + 1] * w[..., None]).sum(axis=(0, 1)) / total)
    return colours


def repair_dark_ocean(day):
    """Fills the black rectangle with ocean: the colour of the ocean north of
    it, meeting the ocean beside it at both ends; ice and its soft edge are
    kept in proportion to their brightness."""
    x0, x1 = DARK_BOX_COLUMNS
    top = day[OCEAN_SAMPLE_ROWS[0] : OCEAN_SAMPLE_ROWS[1], x0:x1].mean(axis=0)
    ramp = np.clip(np.arange(x1 - x0, dtype=np.float32) / SIDE_FEATHER, 0, 1)[:, None]
    west_side = ocean_beside(day, x0 - SIDE_COLUMNS, x0)
    east_side = ocean_beside(day, x1, x1 + SIDE_COLUMNS)
    out = day.copy()
    for y in range(DARK_BOX_TOP, HEIGHT):
        fill = running_mean(top, OCEAN_SMOOTHING + OCEAN_SMOOTHING_PER_ROW * (y - DARK_BOX_TOP))
        west = fill[0] if west_side[y] is None else west_side[y]
        east = fill[-1] if east_side[y] is None else east_side[y]
        fill = fill * ramp + west * (1 - ramp)
        fill = fill * ramp[::-1] + east * (1 - ramp[::-1])
        row = day[y, x0:x1]
        ice = np.clip((row.mean(axis=1, keepdims=True) - ICE_FROM) / (ICE_FULL - ICE_FROM), 0, 1)
        out[y, x0:x1] = fill * (1 - ice) + row * ice
    return out


def load_rgb(path):
    img = Image.open(path).convert("RGB")
    if img.size != (WIDTH, HEIGHT):
        img = img.resize((WIDTH, HEIGHT), Image.LANCZOS)
    return np.asarray(img).astype(np.float32)


# --- GeoPackage geometry ------------------------------------------------------

ENVELOPE_BYTES = {0: 0, 1: 32, 2: 48, 3: 48, 4: 64}


def gpkg_wkb(blob):
    """The WKB part of a GeoPackage geometry blob, or None when empty."""
    if blob[:2] != b"GP":
        raise ValueError("not a GeoPackage geometry")
    flags = blob[3]
    if flags & 0x10:
        return None
    envelope = (flags >> 1) & 0x07
    if envelope not in ENVELOPE_BYTES:
        raise ValueError("bad envelope indicator %d" % envelope)
    return memoryview(blob)[8 + ENVELOPE_BYTES[envelope]:]


def read_wkb(buf, pos=0):
    """Decode one WKB geometry at pos; returns (polygons, next pos).

    Each polygon is a list of rings, each an (n, 2) array of lon, lat; the
    first ring is the outline and the rest are holes.
    """
    order = "<" if buf[pos] == 1 else ">"
    (kind,) = struct.unpack_from(order + "I", buf, pos + 1)
    pos += 5
    dims = 2
    if kind & 0x80000000:
        dims += 1
    if kind & 0x40000000:
        dims += 1
    kind &= 0x0FFFFFFF
    if kind >= 1000:
        dims = 2 + {1: 1, 2: 1, 3: 2}[kind // 1000]
        kind %= 1000
    if kind == 3:
        (nrings,) = struct.unpack_from(order + "I", buf, pos)
        pos += 4
        rings = []
        for _ in range(nrings):
            (npts,) = struct.unpack_from(order + "I", buf, pos)
            pos += 4
            pts = np.frombuffer(buf, dtype=order + "f8", count=npts * dims, offset=pos)
            pos += 8 * npts * dims
            rings.append(pts.reshape(npts, dims)[:, :2])
        return [rings], pos
    if kind == 6:
        (nparts,) = struct.unpack_from(order + "I", buf, pos)
        pos += 4
        polygons = []
        for _ in range(nparts):
            part, pos = read_wkb(buf, pos)
            polygons.extend(part)
        return polygons, pos
    raise ValueError("unexpected WKB geometry type %d" % kind)


# The file's polygons were clipped to 179.9 degrees east and west and 89.9
# south; left so, they would draw a sea-coloured seam down the antimeridian
# through Russia, Fiji and Antarctica and a ring of sea round the South Pole.
SAFE_LON, SAFE_LAT = 179.9, -89.9
SNAP = 1e-6


def undo_safe_extent(ring):
    ring = ring.copy()
    lon, lat = ring[:, 0], ring[:, 1]
    lon[lon >= SAFE_LON - SNAP] = 180.0
    lon[lon <= -SAFE_LON + SNAP] = -180.0
    lat[lat <= SAFE_LAT + SNAP] = -90.0
    return ring


def read_countries(path):
    """[(fid, iso_a3, polygons)] in fid order."""
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        rows = db.execute("SELECT fid, ISO_A3, geom FROM countries ORDER BY fid").fetchall()
    finally:
        db.close()
    countries = []
    for fid, iso, blob in rows:
        if blob is None:
            continue
        wkb = gpkg_wkb(blob)
        if wkb is None:
            continue
        polygons, _ = read_wkb(wkb)
        countries.append((fid, iso, [[undo_safe_extent(r) for r in p] for p in polygons]))
    return countries


# --- political map --------------------------------------------------------------


def rasterise(countries, width, height):
    """Label image: 0 for sea, i + 1 for countries[i]."""
    labels = np.zeros((height, width), dtype=np.uint16)
    sx, sy = width / 360.0, height / 180.0
    for index, (_, _, polygons) in enumerate(countries):
        # PIL puts pixel centres on whole coordinates.
        rings = [
            [np.column_stack(((r[:, 0] + 180.0) * sx - 0.5, (90.0 - r[:, 1]) * sy - 0.5)) for r in p]
            for p in polygons
        ]
        allpts = np.concatenate([r for p in rings for r in p])
        x0 = max(int(np.floor(allpts[:, 0].min())) - 1, 0)
        y0 = max(int(np.floor(allpts[:, 1].min())) - 1, 0)
        x1 = min(int(np.ceil(allpts[:, 0].max())) + 2, width)
        y1 = min(int(np.ceil(allpts[:, 1].max())) + 2, height)
        if x1 <= x0 or y1 <= y0:
            continue
        mask = Image.new("L", (x1 - x0, y1 - y0), 0)
        draw = ImageDraw.Draw(mask)
        for polygon in rings:
            for hole, ring in enumerate(polygon):
                if len(ring) < 3:
                    continue
                pts = [(float(x - x0), float(y - y0)) for x, y in ring]
                draw.polygon(pts, fill=0 if hole else 1)
        inside = np.asarray(mask, dtype=bool)
        window = labels[y0:y1, x0:x1]
        window[inside & (window == 0)] = index + 1
    return labels


def neighbour_pairs(labels, reach):
    """Set of (a, b), a < b, of country labels that touch within reach pixels.

    The map wraps east-west; it does not wrap across the poles.
    """
    pairs = set()
    h = labels.shape[0]
    for dx in range(-reach, reach + 1):
        shifted = np.roll(labels, -dx, axis=1)
        for dy in range(0, reach + 1):
            if dy == 0 and dx <= 0:
                continue
            a, b = labels[0 : h - dy], shifted[dy:h]
            differ = (a != b) & (a != 0) & (b != 0)
            if not differ.any():
                continue
            lo = np.minimum(a[differ], b[differ]).astype(np.uint32)
            hi = np.maximum(a[differ], b[differ]).astype(np.uint32)
            for code in np.unique(lo * 65536 + hi):
                pairs.add((int(code >> 16), int(code & 0xFFFF)))
    return pairs


def colour_countries(count, pairs, fixed):
    """Greedy colouring, most-connected first; ties go to the least used colour."""
    neighbours = {i: set() for i in range(1, count + 1)}
    for a, b in pairs:
        neighbours[a].add(b)
        neighbours[b].add(a)
    order = sorted(neighbours, key=lambda i: (-len(neighbours[i]), i))
    colour = {}
    used = [0] * len(PALETTE)
    for i in order:
        if i in fixed:
            continue
        taken = {colour[n] for n in neighbours[i] if n in colour}
        free = [c for c in range(len(PALETTE)) if c not in taken]
        if not free:
            raise RuntimeError("palette too small for country %d" % i)
        choice = min(free, key=lambda c: (used[c], c))
        colour[i] = choice
        used[choice] += 1
    return colour, neighbours


def political_map(countries):
    w, h = WIDTH * SUPERSAMPLE, HEIGHT * SUPERSAMPLE
    labels = rasterise(countries, w, h)
    fixed = {i + 1 for i, (_, iso, _) in enumerate(countries) if iso == "ATA"}
    colour, neighbours = colour_countries(len(countries), neighbour_pairs(labels, NEIGHBOUR_REACH), fixed)
    for i, n in neighbours.items():
        assert all(colour.get(i) != colour.get(j) or i in fixed for j in n)

    table = np.zeros((len(countries) + 1, 3), dtype=np.uint8)
    table[0] = SEA
    for i in range(1, len(countries) + 1):
        table[i] = ANTARCTICA if i in fixed else PALETTE[colour[i]]
    rgb = table[labels]

    # Lines on both sides of every change of label, with the map wrapping east-west.
    edge = np.zeros(labels.shape, dtype=bool)
    coast = np.zeros(labels.shape, dtype=bool)
    for axis, shift in ((0, 1), (0, -1), (1, 1), (1, -1)):
        other = np.roll(labels, shift, axis=axis)
        if axis == 0:
            # No wrap across the poles.
            if shift == 1:
                other[0] = labels[0]
            else:
                other[-1] = labels[-1]
        change = labels != other
        coast |= change & ((labels == 0) | (other == 0))
        edge |= change
    rgb[edge & ~coast] = BORDER
    rgb[coast] = COAST

    img = Image.fromarray(rgb, "RGB").resize((WIDTH, HEIGHT), Image.BOX)
    sea = Image.fromarray(np.where(labels == 0, 255, 0).astype(np.uint8), "L")
    sea = sea.resize((WIDTH, HEIGHT), Image.BOX)
    return np.asarray(img).astype(np.float32), np.asarray(sea).astype(np.float32) / 255.0, colour


# --- night layers ---------------------------------------------------------------


def split_lights(night):
    """(lights, terrain) of the city-lights map.

    The terrain there is a dark blue (red and green well below blue); the
    lights are near white or warm, so red and green standing above half the
    blue mark them.
    """
    warm = np.minimum(night[..., 0], night[..., 1]) - 0.5 * night[..., 2]
    alpha = np.clip(warm / 64.0, 0.0, 1.0)[..., None]
    return night * alpha, night * (1.0 - alpha)


def dark_night(lights, terrain):
    return np.clip(terrain * 0.45 + lights, 0, 255)


def political_moonlit(political, sea, lights):
    """The political colours are all light, sea and land alike; by night the
    sea goes darker first so the coasts stay readable."""
    return moonlit(political * (1.0 - PNT_SEA_DIMMING * sea[..., None]), lights)


def moonlit(day, lights):
    """Day colours as seen under a full moon: dimmer, half desaturated and
    shifted towards blue, with the city lights on top."""
    grey = day @ np.array([0.299, 0.587, 0.114], dtype=np.float32)
    mixed = 0.5 * day + 0.5 * grey[..., None]
    lifted = 255.0 * (mixed / 255.0) ** 0.85
    moon = lifted * np.array([0.30, 0.36, 0.50], dtype=np.float32)
    return np.clip(255.0 - (255.0 - moon) * (255.0 - lights) / 255.0, 0, 255)


# --- output ---------------------------------------------------------------------


def write_strips(image, prefix, outdir):
    data = np.clip(np.rint(image), 0, 255).astype(np.uint8)
    for band in range(BANDS):
        strip = data[band * BAND_ROWS : (band + 1) * BAND_ROWS]
        path = os.path.join(outdir, "%s-%d.jpg" % (prefix, band + 1))
        Image.fromarray(strip, "RGB").save(path, "JPEG", quality=JPEG_QUALITY, subsampling=0, optimize=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "..", "resources", "Maps"))
    os.makedirs(outdir, exist_ok=True)

    day = repair_dark_ocean(load_rgb(DAY_MAP))
    lights, terrain = split_lights(load_rgb(LIGHTS_MAP))
    political, sea, colour = political_map(read_countries(COUNTRIES))

    write_strips(day, "SOL", outdir)
    write_strips(moonlit(day, lights), "LUN", outdir)
    write_strips(dark_night(lights, terrain), "DRK", outdir)
    write_strips(political, "POL", outdir)
    write_strips(political_moonlit(political, sea, lights), "PNT", outdir)
    print("wrote 30 strips to %s (%d colours for %d countries)" % (outdir, len(set(colour.values())), len(colour)))


if __name__ == "__main__":
    main()
