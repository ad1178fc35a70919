#!/usr/bin/python3
"""Make the core and the user place files.

Needs Debian's python3 (standard library only) and the packages named below.
Reads:
  /usr/share/libtimezonemap/ui/cities15000.txt   GeoNames cities (package libtimezonemap-data)
  /usr/share/libtimezonemap/ui/admin1Codes.txt   GeoNames region names
  /usr/share/libtimezonemap/ui/countryInfo.txt   GeoNames countries and capitals
  /usr/share/weather-util/stations.gz            weather stations with positions (weather-util-data)
  /usr/share/weather-util/airports.gz            airport codes and their stations (weather-util-data)
  /usr/share/zoneinfo/tzdata.zi                  zone links, to map old zone names (tzdata)
  resources/com.lomarvik.zones.plist             the zone file (tools/zones/make_zones.py)

Writes:
  resources/com.lomarvik.locations.core.plist    "Version" 1 and the "LocationItems"
  resources/com.lomarvik.locations.user.plist    no places, "Increment" 0

Rerun from the repository root, after the zone file:
  /usr/bin/python3 tools/places/make_places.py
Output is deterministic: rerunning on the same data gives the same bytes.

Choice of cities: every capital, the three largest cities of every country,
then the rest by population up to TARGET places. Parts of cities, historical
and abandoned places are left out. A city keeps its GeoNames "name" and its
coordinates as GeoNames writes them; its region is the admin1 name. Its zone
is GeoNames' zone, followed through tzdata's links when the zone file lacks
that name; a city whose zone still is not in the zone file is dropped.

Weather is the nearest weather station (heliports left out) within STATION_KM
(30 km) of the city, else empty. Airport is the code of the nearest airport
(placed at its weather station) within AIRPORT_KM (40 km), else empty. In
both, a station not named as an airport counts at 1.5 times its distance, and
for Airport an international airport at half its distance.

Identifiers are GeoNames ids (all above 10000), except New York City, London
and Tokyo, which are "6104", "4515" and "2933".
"""

import gzip
import math
import os
import plistlib
import re
import sys
from collections import defaultdict

GEONAMES = "/usr/share/libtimezonemap/ui"
WEATHER = "/usr/share/weather-util"
TZDATA = "/usr/share/zoneinfo/tzdata.zi"
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ZONES = os.path.join(ROOT, "resources", "com.lomarvik.zones.plist")
OUT_CORE = os.path.join(ROOT, "resources", "com.lomarvik.locations.core.plist")
OUT_USER = os.path.join(ROOT, "resources", "com.lomarvik.locations.user.plist")

TARGET = 3500
PER_COUNTRY = 3
STATION_KM = 30.0  # nearest weather station within this distance
AIRPORT_KM = 40.0  # airport codes within this distance
FIXED_IDS = {"5128581": "6104", "2643743": "4515", "1850147": "2933"}  # NYC, London, Tokyo
LEFT_OUT = {"PPLX", "PPLH", "PPLQ", "PPLW"}


def read_rows(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            yield line.rstrip("\n").split("\t")


def zone_links():
    links = {}
    with open(TZDATA, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[0] == "L":
                links[parts[2]] = parts[1]
    return links


def canonical_zone(name, zones, links):
    seen = set()
    while name not in zones and name in links and name not in seen:
        seen.add(name)
        name = links[name]
    return name if name in zones else None


def read_sections(path):
    """The [name] sections of a weather-util correlation file."""
    out, current = {}, None
    with gzip.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                current = line[1:-1]
                out[current] = {}
            elif current and " = " in line:
                key, value = line.split(" = ", 1)
                out[current][key] = value
    return out


def station_positions():
    """ICAO code -> (lat, lon in degrees, description), for stations with a
    known position; heliports are left out (no weather or flights to speak of)."""
    out = {}
    for code, fields in read_sections(os.path.join(WEATHER, "stations.gz")).items():
        m = re.match(r"\(([-0-9.]+), ([-0-9.]+)\)", fields.get("location", ""))
        text = fields.get("description", "")
        if not m or not re.fullmatch(r"[a-z0-9]{4}", code) or "heliport" in text.lower():
            continue
        lat, lon = math.degrees(float(m.group(1))), math.degrees(float(m.group(2)))
        if is_placeholder(lat) and is_placeholder(lon):
            continue
        out[code.upper()] = (lat, lon, text)
    return out


def is_placeholder(deg):
    """Some stations carry a rough position on the half-degree grid (London
    City at 51.5 N 0.5 W, 40 km from where it is): such a position is unknown."""
    return abs(deg * 2 - round(deg * 2)) < 1e-4


def site_weight(text):
    """Stations named as airports count at their distance, others (air bases,
    parks, roofs) at one and a half times it: London gets Heathrow rather than
    an air base that is a little nearer."""
    return 1.0 if re.search(r"airport|international|a[eé]ro|flughafen|lotnisko", text, re.I) else 1.5


def airport_positions(stations):
    """IATA code -> (lat, lon, weight) at its station. International airports
    count at half their distance, so a city gets its main airport rather than
    the nearest airfield."""
    out = {}
    for code, fields in read_sections(os.path.join(WEATHER, "airports.gz")).items():
        station = fields.get("station", "").upper()
        if re.fullmatch(r"[a-z]{3}", code) and station in stations:
            lat, lon, text = stations[station]
            out[code.upper()] = (lat, lon, 0.5 if "international" in text.lower()
                                 else site_weight(text))
    return out


class Grid:
    """Points bucketed by whole degrees, for nearest-neighbour look-ups."""

    def __init__(self, points):
        self.cells = defaultdict(list)
        for code, (lat, lon, weight) in sorted(points.items()):
            self.cells[(math.floor(lat), math.floor(lon))].append((code, lat, lon, weight))

    def nearest(self, lat, lon, limit_km):
        best = None
        reach = 1 + int(limit_km / (111.0 * max(math.cos(math.radians(lat)), 0.05)))
        for dy in (-1, 0, 1):
            for dx in range(-reach, reach + 1):
                cell = (math.floor(lat) + dy, (math.floor(lon) + dx + 180) % 360 - 180)
                for code, plat, plon, weight in self.cells.get(cell, ()):
                    d = distance_km(lat, lon, plat, plon)
                    if d <= limit_km and (best is None or (d * weight, code) < best):
                        best = (d * weight, code)
        return best[1] if best else ""


def distance_km(lat1, lon1, lat2, lon2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dp, dl = p2 - p1, math.radians(lon2 - lon1)
    h = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 2 * 6371.0088 * math.asin(min(1.0, math.sqrt(h)))


def main():
    with open(ZONES, "rb") as f:
        zones = {z["ZoneID"] for z in plistlib.load(f)["ZoneItems"].values()}
    links = zone_links()
    regions = {r[0]: r[1] for r in read_rows(os.path.join(GEONAMES, "admin1Codes.txt"))}
    capitals = {r[0]: r[5] for r in read_rows(os.path.join(GEONAMES, "countryInfo.txt"))}

    cities, dropped = [], []
    for r in read_rows(os.path.join(GEONAMES, "cities15000.txt")):
        gid, name, lat, lon, fcode, cc, admin1, pop, tz = (
            r[0], r[1], r[4], r[5], r[7], r[8], r[10], int(r[14] or 0), r[17])
        if fcode in LEFT_OUT:
            continue
        zone = canonical_zone(tz, zones, links)
        if zone is None:
            dropped.append((gid, name, tz))
            continue
        cities.append({"gid": gid, "name": name, "lat": lat, "lon": lon, "fcode": fcode,
                       "cc": cc, "region": regions.get("%s.%s" % (cc, admin1), ""),
                       "pop": pop, "zone": zone})

    by_size = sorted(cities, key=lambda c: (-c["pop"], c["gid"]))
    chosen = {}
    per_country = defaultdict(int)
    with_pplc = {c["cc"] for c in cities if c["fcode"] == "PPLC"}
    for c in by_size:
        named = c["cc"] not in with_pplc and c["name"] == capitals.get(c["cc"])
        if c["fcode"] == "PPLC" or named:
            chosen[c["gid"]] = c
            with_pplc.add(c["cc"])
    for c in by_size:
        if per_country[c["cc"]] < PER_COUNTRY:
            per_country[c["cc"]] += 1
            chosen[c["gid"]] = c
    for gid in FIXED_IDS:
        chosen[gid] = next(c for c in cities if c["gid"] == gid)
    for c in by_size:
        if len(chosen) >= TARGET:
            break
        chosen[c["gid"]] = c

    stations = station_positions()
    weather = Grid({k: (lat, lon, site_weight(t)) for k, (lat, lon, t) in stations.items()})
    airports = Grid(airport_positions(stations))
    items = []
    for c in sorted(chosen.values(), key=lambda c: (c["cc"], c["name"], c["gid"])):
        key = FIXED_IDS.get(c["gid"], c["gid"])
        assert c["gid"] in FIXED_IDS or int(key) > 10000
        lat, lon = float(c["lat"]), float(c["lon"])
        items.append({
            "LocationID": key, "City": c["name"], "Region": c["region"],
            "Latitude": c["lat"], "Longitude": c["lon"],
            "Airport": airports.nearest(lat, lon, AIRPORT_KM),
            "Weather": weather.nearest(lat, lon, STATION_KM),
            "ZoneID": c["zone"],
        })
    ids = [i["LocationID"] for i in items]
    assert len(ids) == len(set(ids)), "identifiers must be unique"

    with open(OUT_CORE, "wb") as f:
        plistlib.dump({"Version": 1, "LocationItems": items}, f,
                      fmt=plistlib.FMT_XML, sort_keys=True)
    with open(OUT_USER, "wb") as f:
        plistlib.dump({"LocationItems": [], "Increment": 0}, f,
                      fmt=plistlib.FMT_XML, sort_keys=True)

    countries = {c["cc"] for c in chosen.values()}
    print("places: %d in %d countries; with airport %d, with weather station %d"
          % (len(items), len(countries), sum(1 for i in items if i["Airport"]),
             sum(1 for i in items if i["Weather"])))
    print("cities dropped for a zone missing from the zone file: %d" % len(dropped))
    for gid, name, tz in dropped:
        print("  %s %s (%s)" % (gid, name, tz))
    for gid, key in FIXED_IDS.items():
        print("  %s = %s" % (key, next(i for i in items if i["LocationID"] == key)))


if __name__ == "__main__":
    sys.exit(main())
