"""Which GeoNames cities are the same place twice, or a part of a larger city.

A city is left out, in favour of a larger city of the same country and region
(admin1; GeoNames population decides which is larger), when
  - it is the same place under another name: within SAME_KM, and its own name
    (GeoNames' name or ASCII name) is one of the larger one's names (those and
    its alternate names), compared by fold(): Zawiya and Az Zawiyah, Zhucheng
    and Zhu Cheng City, Manhattan and New York City;
  - it is a part of that city: within PART_KM, in the same admin2 and admin3
    unit where both name one, at most 1/PART_RATIO of its size, and no capital
    (Delhi's New Delhi stays): Warsaw's Srodmiescie, Ankara's Cankaya, Mexico
    City's Cuauhtemoc, London's City of Westminster (capitals of countries and
    of first-level regions are never parts);
  - it lies within the radius that CITY_PARTS gives a city: the boroughs of
    New York City, the alcaldias of Mexico City, the districts of Istanbul,
    Ankara, Izmir, Madrid and Warsaw, Kowloon. GeoNames lists these as places
    of their own with no code that ties them to their city (or, for Madrid
    and Warsaw, only the municipality code, admin3, which is a far larger unit
    in other countries), or their county (admin2: London's boroughs). For Hong
    Kong, whose regions are its districts, the country is enough;
  - KNOWN names it.
Cities closer than PART_KM that fail these tests are neighbouring towns
(Tel Aviv and Ramat Gan, Quebec and Levis, Kansas City in Kansas and in
Missouri) and stay.
"""

import math
import re
import unicodedata
from collections import defaultdict

SAME_KM = 25.0
PART_KM = 3.0
PART_RATIO = 4
# GeoNames id of a city -> (radius in km, what its parts share with it:
# "region" (admin1), "municipality" (admin1 to admin3) or "country").
CITY_PARTS = {
    "5128581": (22.0, "region"),        # New York City
    "3530597": (25.0, "region"),        # Mexico City
    "745044": (30.0, "region"),         # Istanbul
    "323786": (15.0, "region"),         # Ankara
    "311046": (15.0, "region"),         # Izmir
    "3117735": (15.0, "municipality"),  # Madrid
    "756135": (15.0, "municipality"),   # Warsaw
    "1819729": (15.0, "country"),       # Hong Kong
    "2643743": (25.0, "county"),        # London: Greater London's boroughs
    "1668341": (10.0, "county"),        # Taipei
    "1670029": (25.0, "county"),        # Banqiao, the seat of New Taipei
    "993800": (25.0, "county"),         # Johannesburg: Soweto, Randburg
    "2293538": (15.0, "region"),        # Abidjan: Abobo, Marcory
    "2314302": (20.0, "region"),        # Kinshasa: Masina
    "498817": (30.0, "region"),         # Saint Petersburg: Kolpino
    "1269843": (21.0, "region"),        # Hyderabad: the areas of Greater Hyderabad
    "1273294": (30.0, "region"),        # Delhi: the towns of its territory
    "1816670": (30.0, "region"),        # Beijing: Tongzhou, Mentougou
    "1814906": (45.0, "region"),        # Chongqing: its central districts
    "2034937": (20.0, "county"),        # Shenyang: Dongling, Sujiatun
}
# Parts of a city and the same place twice, where the rules above cannot
# tell: GeoNames id -> (SAME or PART, the city's GeoNames id). Some parts are
# larger than their city in GeoNames (Camayenne, Conakry's centre; Mestre,
# Venice's mainland).
KNOWN = {
    "2422488": ("part", "2422465"),   # Camayenne, Conakry
    "3173529": ("part", "3164603"),   # Mestre, Venice
    "1275248": ("part", "1275339"),   # Borivli, Mumbai
    "355795": ("part", "360630"),     # Helwan, Cairo
    "288764": ("part", "287286"),     # Bawshar, Muscat
    "8417605": ("part", "1808212"),   # Yangcheng, Hechuan
    "8417607": ("part", "1808212"),   # Nanjin, Hechuan
    "8416218": ("part", "1810979"),   # Lizhi, Fuling
    "1695743": ("part", "1684712"),   # Panalanoy, Tacloban
    "1687687": ("part", "1730737"),   # Santol, Angeles
    "3577072": ("part", "3577154"),   # Tanki Leendert, Oranjestad
    "3574116": ("part", "3573738"),   # Mon Repos, San Fernando
    "1857144": ("part", "11611478"),  # Minamirinkan, Yamato
    "1852383": ("part", "1926004"),   # Minato, Wakayama
    "2244799": ("same", "2244802"),   # Thies Nones, Thies
    "1711082": ("same", "1711084"),   # Iligan City, Iligan
    "4333190": ("same", "4333177"),   # Metairie Terrace, Metairie
    "8740017": ("same", "1271850"),   # Gadag-Betageri, Gadag
    "2112312": ("same", "6822096"),   # Katsuta, merged into Hitachinaka
}
ARTICLE = re.compile(r"^(al|el|an|ar|as|ash|at|ad|az)[ -]")
CITY_WORD = re.compile(r"(shi|shahri|city)$")
SAME, PART = "same", "part"
# Capitals of countries and of first-level regions are places of their own,
# however close to a larger city (New Delhi beside Delhi), except within the
# radius CITY_PARTS gives a city (Hong Kong's districts), which national
# capitals are not parts of either.
CAPITALS = {"PPLC", "PPLA", "PPLG"}


def fold(name):
    """A name compared without case, marks, blanks and punctuation, a leading
    Arabic article, a final h after a vowel, or a city-word ending."""
    text = unicodedata.normalize("NFKD", name).casefold()
    text = ARTICLE.sub("", "".join(ch for ch in text if not unicodedata.combining(ch)))
    text = "".join(ch for ch in text if ch.isalnum())
    text = re.sub(r"([aeiou])h$", r"\1", text)
    return CITY_WORD.sub("", text) or text


def distance_km(lat1, lon1, lat2, lon2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dp, dl = p2 - p1, math.radians(lon2 - lon1)
    h = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 2 * 6371.0088 * math.asin(min(1.0, math.sqrt(h)))


def _same_unit(a, b):
    return not a or not b or a == b


def why_left_out(small, large):
    """(SAME or PART, the reason) when small is the same place as, or a part
    of, large; None when it is a place of its own. Both are city dicts, large
    the larger."""
    if small["cc"] != large["cc"] or small["fcode"] == "PPLC":
        return None
    d = distance_km(small["latf"], small["lonf"], large["latf"], large["lonf"])
    radius, shared = CITY_PARTS.get(large["gid"], (0.0, "region"))
    if small["fcode"] in CAPITALS and d > radius:
        return None
    if d <= radius and (shared == "country" or (
            small["admin1"] == large["admin1"] and (shared == "region" or (
                small["admin2"] == large["admin2"] and (
                    shared == "county" or small["admin3"] == large["admin3"]))))):
        return PART, "part of %s (%.1f km)" % (large["name"], d)
    if small["admin1"] != large["admin1"]:
        return None
    if d <= SAME_KM and small["own_names"] & large["names"]:
        return SAME, "same place as %s (%.1f km)" % (large["name"], d)
    if (d <= PART_KM and small["pop"] * PART_RATIO <= large["pop"]
            and _same_unit(small["admin2"], large["admin2"])
            and _same_unit(small["admin3"], large["admin3"])):
        return PART, "part of %s (%.1f km)" % (large["name"], d)
    return None


def left_out(cities):
    """{gid: (SAME or PART, the larger city's gid, the reason)} for the cities
    (largest first) that are the same place as, or part of, a larger one that
    itself stays."""
    cells = defaultdict(list)
    out = {}
    by_gid = {c["gid"]: c for c in cities}
    for gid, (kind, larger) in KNOWN.items():
        if gid in by_gid and larger in by_gid:
            d = distance_km(by_gid[gid]["latf"], by_gid[gid]["lonf"], by_gid[larger]["latf"],
                            by_gid[larger]["lonf"])
            out[gid] = (kind, larger, "%s %s (%.1f km)" % (
                "part of" if kind == PART else "same place as", by_gid[larger]["name"], d))
    reach_km = max([SAME_KM] + [r for r, _ in CITY_PARTS.values()])
    for c in cities:
        c["names"] = {fold(n) for n in c["all_names"] if n} - {""}
        c["own_names"] = {fold(n) for n in c["all_names"][:2] if n} - {""}
        if c["gid"] in out:
            continue
        cell = (math.floor(c["latf"]), math.floor(c["lonf"]))
        reason = large = None
        reach = 1 + int(reach_km / (111.0 * max(math.cos(math.radians(c["latf"])), 0.05)))
        for dy in (-1, 0, 1):
            for dx in range(-reach, reach + 1):
                key = (cell[0] + dy, (cell[1] + dx + 180) % 360 - 180)
                for large in cells.get(key, ()):
                    reason = why_left_out(c, large)
                    if reason:
                        break
                if reason:
                    break
            if reason:
                break
        if reason:
            out[c["gid"]] = (reason[0], large["gid"], reason[1])
        else:
            cells[cell].append(c)
    return out
