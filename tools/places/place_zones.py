"""A place's zone: the zone whose boundaries contain it, GeoNames' zone checked against it.

The zone is the one the boundary data gives at the place's coordinates, named
as the zone file names it (through tzdata's links). Where the boundary data
and GeoNames disagree, one of these rules decides, and the place is printed
with it:
  boundary        the boundary data's zone; GeoNames' keeps the same clock in
                  January and July (an alias or a zone alike today), or it is
                  one of the ZONE_SPLITS that tzdata made after GeoNames wrote
                  the place's zone
  Xinjiang        where the boundary data gives both Asia/Urumqi and
                  Asia/Shanghai (all of Xinjiang), Asia/Shanghai: Beijing
                  time is the region's official time, kept by its government
                  offices, airports and railways; Xinjiang time, UTC+6, is
                  kept informally by part of the population
  several         where the boundary data gives several zones elsewhere (a
                  disputed area), GeoNames' zone when it is one of them, else
                  the first
  Kosovo          the zone file's own Europe/Pristina (Belgrade's clock) for
                  Kosovo's places, so that they show their own country
  at sea          a point in no zone's boundaries keeps GeoNames' zone
Any other disagreement whose clocks differ in January or July is an error:
the generator stops until a rule explains it.

A place shows the country of its zone, so its zone must be one of its own
(GeoNames') country's zones, as tzdata's zone.tab assigns them. Where the zone
decided above is another country's (GeoNames and the boundaries put northern
Vietnam in Thailand's Asia/Bangkok, which keeps its clock), one more rule
decides, and the place is printed with it:
  country         the zone of the place's country that keeps the same clock in
                  January and July; of several, the one that keeps the same
                  clock on every day of NOW_YEARS, then GeoNames' zone, then
                  the one whose zone.tab location is nearest
A country with no such zone is an error.
"""

import datetime as dt
import functools
import zoneinfo

from city_parts import distance_km

# Instants at which two zones must keep the same clock to count as alike.
PROBES = (dt.datetime(2026, 1, 15, 12, tzinfo=dt.timezone.utc),
          dt.datetime(2026, 7, 15, 12, tzinfo=dt.timezone.utc))
# The years over which a country's zone must keep the same clock every day to
# count as keeping the same rules now.
NOW_YEARS = (2025, 2027)
# Zone file zones that tzdata lacks -> the tzdata zone whose clock they keep.
ORACLES = {"Europe/Pristina": "Europe/Belgrade"}
XINJIANG = {"Asia/Urumqi", "Asia/Shanghai"}
XINJIANG_ZONE = "Asia/Shanghai"
# Zones that tzdata split off (GeoNames' zone -> the new zone), where
# GeoNames may still name the old one.
ZONE_SPLITS = {
    ("Europe/Volgograd", "Europe/Saratov"): "2016",
    ("Europe/Volgograd", "Europe/Astrakhan"): "2016",
    ("Europe/Moscow", "Europe/Ulyanovsk"): "2016",
    ("Asia/Omsk", "Asia/Barnaul"): "2016",
    ("America/Ojinaga", "America/Ciudad_Juarez"): "2022",
    ("America/Santiago", "America/Coyhaique"): "2025",
    # tzdata's zone.tab gives Hovd time to Bayan-Olgii, Hovd and Uvs only;
    # Govi-Altai and Zavkhan keep Ulaanbaatar's.
    ("Asia/Hovd", "Asia/Ulaanbaatar"): "zone.tab",
}


def _offsets_at(zone, instants):
    tz = zoneinfo.ZoneInfo(ORACLES.get(zone, zone))
    return tuple(int(t.astimezone(tz).utcoffset().total_seconds()) for t in instants)


def offsets(zone):
    """UTC offsets in seconds at PROBES, as tzdata gives them."""
    return _offsets_at(zone, PROBES)


@functools.lru_cache(maxsize=None)
def daily_offsets(zone):
    """UTC offsets in seconds at noon GMT of every day of NOW_YEARS."""
    start = dt.datetime(NOW_YEARS[0], 1, 1, 12, tzinfo=dt.timezone.utc)
    days = (dt.datetime(NOW_YEARS[1] + 1, 1, 1, tzinfo=dt.timezone.utc) - start).days + 1
    return _offsets_at(zone, [start + dt.timedelta(days=i) for i in range(days)])


def _degrees(text, width):
    """An ISO 6709 angle of zone.tab (+DDMM or +DDMMSS, DDD for longitude)."""
    sign = -1 if text[0] == "-" else 1
    digits = text[1:]
    parts = [digits[:width], digits[width:width + 2], digits[width + 2:] or "0"]
    return sign * (int(parts[0]) + int(parts[1]) / 60 + int(parts[2]) / 3600)


def read_zone_tab(path, extra):
    """{zone: (country code, latitude, longitude)} of tzdata's zone.tab, and of
    extra ({zone: country code}, zones without a location)."""
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cc, where, zone = line.rstrip("\n").split("\t")[:3]
            split = max(where.rfind("+"), where.rfind("-"))
            out[zone] = (cc, _degrees(where[:split], 2), _degrees(where[split:], 3))
    out.update({zone: (cc, None, None) for zone, cc in extra.items()})
    return out


class ZoneChooser:
    def __init__(self, boundaries, canonical, zone_countries):
        """canonical(name) -> the zone file's name for a tzdata zone, or None;
        zone_countries: read_zone_tab's answer for the zone file's zones."""
        self.boundaries, self.canonical = boundaries, canonical
        self.zone_countries = zone_countries
        self.report, self.errors = [], []

    def choose(self, city):
        """(zone for the place file, zone the boundary data gives there)."""
        geonames = city["zone"]
        found = []
        for z in self.boundaries.zones_at(city["latf"], city["lonf"]):
            name = self.canonical(z)
            if name and name not in found:
                found.append(name)
        rule, boundary = None, found[0] if found else geonames
        if not found:
            rule = "at sea"
        elif set(found) == XINJIANG:
            rule, boundary = "Xinjiang", XINJIANG_ZONE
        elif len(found) > 1:
            rule = "several"
            boundary = geonames if geonames in found else found[0]
        zone = boundary
        if city["cc"] == "XK":
            rule, zone = "Kosovo", geonames
        if zone != geonames and rule is None:
            rule = "boundary"
            split = ZONE_SPLITS.get((geonames, zone))
            if split:
                rule += " (split off in %s)" % split
            elif offsets(zone) != offsets(geonames):
                self.errors.append(self._line(city, geonames, found, "no rule"))
        own = self._own_country_zone(city, zone, geonames)
        if own is None:
            self.errors.append(self._line(city, geonames, found, "no zone of %s keeps the clock"
                                          " of %s" % (city["cc"], zone)))
        elif own != zone:
            rule = "%scountry (%s is %s's; %s keeps its clock)" % (
                rule + ", then " if rule else "", zone, self.country_of(zone), own)
            zone = own
        if rule:
            self.report.append(self._line(city, geonames, found, rule))
        return zone, boundary

    def country_of(self, zone):
        return self.zone_countries.get(zone, (None,))[0]

    def _own_country_zone(self, city, zone, geonames):
        """zone when it is one of the place's country's zones, else that
        country's zone that keeps its clock (None when there is none)."""
        cc = city["cc"]
        if self.country_of(zone) == cc:
            return zone
        alike = [z for z, (c, _, _) in self.zone_countries.items()
                 if c == cc and offsets(z) == offsets(zone)]

        def preference(z):
            _, lat, lon = self.zone_countries[z]
            far = distance_km(city["latf"], city["lonf"], lat, lon) if lat is not None else 0.0
            return daily_offsets(z) != daily_offsets(zone), z != geonames, far, z

        return min(alike, key=preference) if alike else None

    @staticmethod
    def _line(city, geonames, found, rule):
        return "  %s %s, %s (%s, %s): GeoNames %s, boundaries %s -> %s" % (
            city["gid"], city["name"], city["cc"], city["lat"], city["lon"], geonames,
            "/".join(found) or "none", rule)


def write_table(path, rows):
    """The data test's table: per place its coordinates, the zone the boundary
    data gives there, that zone's UTC offsets at PROBES, and the place's
    country (GeoNames')."""
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("id\tlatitude\tlongitude\tzone\tjanuary_offset\tjuly_offset\tcountry\n")
        for key, lat, lon, zone, country in rows:
            jan, jul = offsets(zone)
            f.write("%s\t%s\t%s\t%s\t%d\t%d\t%s\n" % (key, lat, lon, zone, jan, jul, country))
