"""Which time zones contain a point, by the boundary data of the npm package geo-tz.

geo-tz keeps timezone-boundary-builder's polygons as a quadtree index (a JSON
file) over a file of geobuf-encoded feature collections, one per quadtree leaf
that needs an exact test. This reads both with python3's standard library:
the index is followed down to a leaf, the leaf's features are decoded (geobuf
is protocol buffers with delta-encoded integer coordinates) and each polygon is
tested by counting edge crossings. A point in no zone lies at sea; it gets
None rather than the nautical zone geo-tz would answer.
"""

import json


class _Reader:
    """Protocol-buffer fields of one message."""

    def __init__(self, data, pos=0, end=None):
        self.data, self.pos = data, pos
        self.end = len(data) if end is None else end

    def varint(self):
        data, pos, shift, value = self.data, self.pos, 0, 0
        while True:
            b = data[pos]
            pos += 1
            value |= (b & 0x7F) << shift
            if b < 0x80:
                self.pos = pos
                return value
            shift += 7

    def fields(self):
        """(field number, wire type) until the message ends."""
        while self.pos < self.end:
            key = self.varint()
            yield key >> 3, key & 7

    def sub(self):
        """A reader over the length-delimited field that follows."""
        n = self.varint()
        start = self.pos
        self.pos += n
        return _Reader(self.data, start, start + n)

    def skip(self, wire):
        if wire == 0:
            self.varint()
        elif wire == 1:
            self.pos += 8
        elif wire == 2:
            self.pos += self.varint()
        elif wire == 5:
            self.pos += 4
        else:
            raise ValueError("geobuf: wire type %d" % wire)

    def packed_varints(self):
        r = self.sub()
        out = []
        while r.pos < r.end:
            out.append(r.varint())
        return out

    def packed_svarints(self):
        r = self.sub()
        out = []
        while r.pos < r.end:
            v = r.varint()
            out.append((v >> 1) ^ -(v & 1))
        return out


def _string(r):
    s = r.sub()
    return s.data[s.pos:s.end].decode("utf-8")


def _value(r):
    """A geobuf Value: only its text matters here (the tzid)."""
    v, out = r.sub(), None
    for field, wire in v.fields():
        if field == 1:
            out = _string(v)
        else:
            v.skip(wire)
    return out


POLYGON, MULTIPOLYGON, COLLECTION = 4, 5, 6


def _ring_reader(coords, dim):
    """ring(start, count): count (x, y) integer points from coords[start:],
    whose deltas start afresh in every ring."""
    def ring(start, count):
        out, x, y = [], 0, 0
        for i in range(start, start + count * dim, dim):
            x += coords[i]
            y += coords[i + 1]
            out.append((x, y))
        return out

    return ring


def _geometry(r, dim):
    """A list of polygons, each a list of rings."""
    gtype, lengths, coords, parts = 0, None, [], []
    for field, wire in r.fields():
        if field == 1:
            gtype = r.varint()
        elif field == 2:
            lengths = r.packed_varints()
        elif field == 3:
            coords = r.packed_svarints()
        elif field == 4:
            parts.extend(_geometry(r.sub(), dim))
        else:
            r.skip(wire)
    ring = _ring_reader(coords, dim)
    if gtype == POLYGON:
        if not lengths:
            return [[ring(0, len(coords) // dim)]]
        polygon, start = [], 0
        for n in lengths:
            polygon.append(ring(start, n))
            start += n * dim
        return [polygon]
    if gtype == MULTIPOLYGON:
        if not lengths:
            return [[ring(0, len(coords) // dim)]]
        polygons, start, j = [], 0, 1
        for _ in range(lengths[0]):
            rings = []
            for k in range(lengths[j]):
                n = lengths[j + 1 + k]
                rings.append(ring(start, n))
                start += n * dim
            j += lengths[j] + 1
            polygons.append(rings)
        return polygons
    return parts if gtype == COLLECTION else []


def decode_features(data):
    """[(tzid, polygons)] of a geobuf feature collection; coordinates as
    integers, and the scale that turns degrees into them."""
    r = _Reader(data)
    keys, dim, scale, features = [], 2, 10 ** 6, []
    for field, wire in r.fields():
        if field == 1:
            keys.append(_string(r))
        elif field == 2:
            dim = r.varint()
        elif field == 3:
            scale = 10 ** r.varint()
        elif field == 4:
            fc = r.sub()
            for ffield, fwire in fc.fields():
                if ffield != 1:
                    fc.skip(fwire)
                    continue
                f, values, props, polygons = fc.sub(), [], [], []
                for gfield, gwire in f.fields():
                    if gfield == 1:
                        polygons = _geometry(f.sub(), dim)
                    elif gfield == 13:
                        values.append(_value(f))
                    elif gfield == 14:
                        props = f.packed_varints()
                    else:
                        f.skip(gwire)
                named = {keys[props[i]]: values[props[i + 1]] for i in range(0, len(props), 2)}
                features.append((named.get("tzid"), polygons))
        else:
            r.skip(wire)
    return features, scale


def _inside(polygons, x, y):
    """Whether (x, y) lies inside one of the polygons (holes are rings too:
    crossings of every ring are counted together)."""
    for rings in polygons:
        crossings = False
        for ring in rings:
            x1, y1 = ring[-1]
            for x2, y2 in ring:
                if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                    crossings = not crossings
                x1, y1 = x2, y2
        if crossings:
            return True
    return False


class Boundaries:
    """zones_at(lat, lon): the zones whose boundaries contain the point."""

    def __init__(self, index_json, features_dat):
        index = json.loads(index_json)
        self.names, self.lookup = index["timezones"], index["lookup"]
        self.dat = features_dat
        self.cache = {}

    def zones_at(self, lat, lon):
        lat = max(-89.9999, min(89.9999, lat))
        lon = max(-179.9999, min(179.9999, lon))
        top, bottom, left, right = 89.9999, -89.9999, -179.9999, 179.9999
        mid_lat = mid_lon = 0.0
        node, path = self.lookup, ""
        while True:
            if lat >= mid_lat and lon >= mid_lon:
                quad, bottom, left = "a", mid_lat, mid_lon
            elif lat >= mid_lat:
                quad, bottom, right = "b", mid_lat, mid_lon
            elif lon < mid_lon:
                quad, top, right = "c", mid_lat, mid_lon
            else:
                quad, top, left = "d", mid_lat, mid_lon
            node = node.get(quad) if isinstance(node, dict) else None
            path += quad
            if not node:
                return []
            if isinstance(node, list):
                return [self.names[i] for i in node]
            if "pos" in node and node.get("len"):
                return self._exact(path, node["pos"], node["len"], lat, lon)
            mid_lat, mid_lon = (top + bottom) / 2, (left + right) / 2

    def _exact(self, path, pos, length, lat, lon):
        if path not in self.cache:
            self.cache[path] = decode_features(self.dat[pos:pos + length])
        features, scale = self.cache[path]
        x, y = lon * scale, lat * scale
        return [tzid for tzid, polygons in features if _inside(polygons, x, y)]
