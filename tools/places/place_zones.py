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
"""

import datetime as dt
import zoneinfo

# Instants at which two zones must keep the same clock to count as alike.
PROBES = (dt.datetime(2026, 1, 15, 12, tzinfo=dt.timezone.utc),
          dt.datetime(2026, 7, 15, 12, tzinfo=dt.timezone.utc))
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
}


def offsets(zone):
    """UTC offsets in seconds at PROBES, as tzdata gives them."""
    tz = zoneinfo.ZoneInfo(ORACLES.get(zone, zone))
    return tuple(int(t.astimezone(tz).utcoffset().total_seconds()) for t in PROBES)


class ZoneChooser:
    def __init__(self, boundaries, canonical):
        """canonical(name) -> the zone file's name for a tzdata zone, or None."""
        self.boundaries, self.canonical = boundaries, canonical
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
        if zone != geonames or rule:
            if rule is None:
                rule = "boundary"
                alike = offsets(zone) == offsets(geonames)
                split = ZONE_SPLITS.get((geonames, zone))
                if split:
                    rule += " (split off in %s)" % split
                elif not alike:
                    self.errors.append(self._line(city, geonames, found, "no rule"))
            self.report.append(self._line(city, geonames, found, rule))
        return zone, boundary

    @staticmethod
    def _line(city, geonames, found, rule):
        return "  %s %s, %s (%s, %s): GeoNames %s, boundaries %s -> %s" % (
            city["gid"], city["name"], city["cc"], city["lat"], city["lon"], geonames,
            "/".join(found) or "none", rule)


def write_table(path, rows):
    """The data test's table: per place its coordinates, the zone the boundary
    data gives there and that zone's UTC offsets at PROBES."""
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("id\tlatitude\tlongitude\tzone\tjanuary_offset\tjuly_offset\n")
        for key, lat, lon, zone in rows:
            jan, jul = offsets(zone)
            f.write("%s\t%s\t%s\t%s\t%d\t%d\n" % (key, lat, lon, zone, jan, jul))
