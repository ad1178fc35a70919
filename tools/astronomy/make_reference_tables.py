#!/usr/bin/python3
"""Writes the reference tables that the astronomy tests compare against.

The tables come from a modern ephemeris and a geodesic library, independent of the library's own
published algorithms:
  - Debian's python3-ephem (XEphem's libastro, LGPL-3) for sun and moon positions (and from
    them the moon's illuminated fraction), rise, set, transit and twilight times, and the moon's principal phases;
  - Debian's python3-geographiclib (GeographicLib, MIT) for distances on the ellipsoid.

Remake them (outputs are committed; nothing here runs at build or test time):
    apt-get install python3-ephem python3-geographiclib
    /usr/bin/python3 tools/astronomy/make_reference_tables.py
(about two minutes; --positions-only remakes just positions.tsv).

Rise, set and transit times are found here by scanning the geocentric altitude computed from
ephem's apparent geocentric right ascension and declination and its apparent sidereal time, and
refining each crossing by bisection, so that they describe the same geocentric quantity the
library searches for. Events that graze their altitude limit (the altitude changing by less than
0.03 degree a minute) and "no event" days whose altitude comes within 0.3 degree of the limit are
left out of altitude_events.tsv: there a tiny difference between ephemerides decides whether the
event happens at all. grazing_events.tsv holds those slow crossings at 78 degrees north, every day
of 2026, where the altitude turns far enough beyond the limit on both sides of the crossing that
their existence is certain.

refraction.tsv holds the refraction ephem applies (standard air: 1010 mbar, 15 C) to true
altitudes from -1 to -18 degrees: the sun's altitude with and without air.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generator  # noqa: E402  (tools/generator.py)

generator.start(
    __doc__,
    arguments=[("--positions-only", "remake positions.tsv alone")],
    modules=[("ephem", "python3-ephem"), ("geographiclib", "python3-geographiclib")])

import ephem  # noqa: E402
from geographiclib.geodesic import Geodesic  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "astronomy",
                   "data")
UNIX_EPOCH = ephem.Date("1970/1/1 00:00:00")
DEG = math.pi / 180.0


def unix_seconds(d):
    return round((float(d) - float(UNIX_EPOCH)) * 86400.0, 1)


def geocentric_altitude(body, lat, lon, when):
    """Geocentric altitude of the body's centre, degrees, at ephem date `when` (UT)."""
    observer = ephem.Observer()
    observer.lat = str(lat)
    observer.lon = str(lon)
    observer.date = when
    body.compute(ephem.Date(when))
    hour_angle = observer.sidereal_time() - body.ra
    phi = lat * DEG
    s = (math.sin(phi) * math.sin(body.dec) +
         math.cos(phi) * math.cos(body.dec) * math.cos(hour_angle))
    return math.asin(max(-1.0, min(1.0, s))) / DEG


# Places from the equator to 78 degrees, north and south, with the offset of their local days.
PLACES = [
    ("equator", 0.0, 0.0, 0),
    ("quito", -0.18, -78.47, -5),
    ("mumbai", 19.08, 72.88, 5.5),
    ("sydney", -33.87, 151.21, 10),
    ("newyork", 40.71, -74.01, -5),
    ("london", 51.5, 0.0, 0),
    ("reykjavik", 64.15, -21.94, 0),
    ("fairbanks", 64.84, -147.72, -9),
    ("longyearbyen", 78.22, 15.65, 1),
]

# name, body, altitude limit (degrees): the limits the almanac searches with.
LIMITS = [
    ("sun", ephem.Sun, -0.8333333333),
    ("civil", ephem.Sun, -6.0),
    ("nautical", ephem.Sun, -12.0),
    ("astronomical", ephem.Sun, -18.0),
    ("moon", ephem.Moon, 0.125),
]

STEP_DAYS = 5.0 / 1440.0  # scan every five minutes


def bisect(f, a, b, fa):
    for _ in range(40):
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm < 0) == (fa < 0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def day_events(body_type, lat, lon, start, h0):
    """First rise and first set through h0 and the highest point within [start, start + 1 day)."""
    body = body_type()
    n = int(round(1.0 / STEP_DAYS))
    times = [start + i * STEP_DAYS for i in range(n + 1)]
    alts = [geocentric_altitude(body, lat, lon, t) for t in times]
    f = lambda t: geocentric_altitude(body, lat, lon, t) - h0
    rise = set_ = None
    for i in range(n):
        a, b = alts[i] - h0, alts[i + 1] - h0
        if rise is None and a < 0 <= b:
            rise = bisect(f, times[i], times[i + 1], a)
        if set_ is None and a > 0 >= b:
            set_ = bisect(f, times[i], times[i + 1], a)
    transit = None
    for i in range(1, n):
        if alts[i] > alts[i - 1] and alts[i] >= alts[i + 1]:
            a, b = times[i - 1], times[i + 1]
            g = lambda t: -geocentric_altitude(body, lat, lon, t)
            for _ in range(40):  # golden section
                c = b - (b - a) * 0.618033988749895
                d = a + (b - a) * 0.618033988749895
                if g(c) < g(d):
                    b = d
                else:
                    a = c
            t = 0.5 * (a + b)
            if start <= t < start + 1.0:
                transit = t
                break
    closest = min(abs(x - h0) for x in alts)
    return rise, set_, transit, closest


def rate(body_type, lat, lon, t):
    body = body_type()
    dt = 1.0 / 1440.0
    return abs(geocentric_altitude(body, lat, lon, t + dt) -
               geocentric_altitude(body, lat, lon, t - dt)) / 2.0


def write_events():
    path = os.path.join(OUT, "altitude_events.tsv")
    rows = 0
    with open(path, "w") as out:
        out.write("# place\tlatitude\tlongitude\toffset_hours\tlocal_day\tlimit\tevent\t"
                  "unix_seconds_or_none\n")
        for name, lat, lon, offset in PLACES:
            for day in range(0, 365, 4):
                local_day = ephem.Date(ephem.Date("2026/1/1") + day)
                start = ephem.Date(local_day - offset / 24.0)
                date_text = local_day.datetime().strftime("%Y-%m-%d")
                for limit_name, body_type, h0 in LIMITS:
                    rise, set_, transit, closest = day_events(body_type, lat, lon, start, h0)
                    events = [("rise", rise), ("set", set_)]
                    if limit_name in ("sun", "moon"):
                        events.append(("transit", transit))
                    for event, t in events:
                        if t is None:
                            if event == "transit" or closest < 0.3:
                                continue
                            value = "none"
                        else:
                            if event != "transit" and rate(body_type, lat, lon, t) < 0.03:
                                continue
                            value = "%.1f" % unix_seconds(t)
                        out.write("%s\t%.2f\t%.2f\t%g\t%s\t%s\t%s\t%s\n" %
                                  (name, lat, lon, offset, date_text, limit_name, event, value))
                        rows += 1
    print(path, rows, "rows")


GRAZING_PLACE = ("longyearbyen", 78.22, 15.65, 1)
SLOW_RATE = 0.03  # degrees a minute
# How far beyond its limit the altitude must turn on each side of a slow crossing for the crossing
# to be certain: the theories under test are good to about 0.01 degree for the sun; the moon's
# position, taken at Universal Time, may be off by 0.04 degree.
GRAZING_MARGIN = {ephem.Sun: 0.02, ephem.Moon: 0.06}
STEPS_PER_DAY = int(round(1.0 / STEP_DAYS))


def turning_altitude(alts, i, step, h0):
    """The altitude where the samples, followed from index i in direction step, stop moving away
    from h0: the peak on the side above it, the trough on the side below."""
    away = 1 if alts[i] > h0 else -1
    j = i
    while 0 <= j + step < len(alts) and (alts[j + step] - alts[j]) * away > 0:
        j += step
    return alts[j]


def write_grazing_events():
    path = os.path.join(OUT, "grazing_events.tsv")
    name, lat, lon, offset = GRAZING_PLACE
    first = ephem.Date(ephem.Date("2026/1/1") - offset / 24.0)
    days = 365
    # A day of samples either side, for the turning points of crossings near the year's ends.
    times = [first + (i - STEPS_PER_DAY) * STEP_DAYS
             for i in range((days + 2) * STEPS_PER_DAY + 1)]
    samples = {}
    for body_type in (ephem.Sun, ephem.Moon):
        body = body_type()
        samples[body_type] = [geocentric_altitude(body, lat, lon, t) for t in times]
    rows = 0
    with open(path, "w") as out:
        out.write("# place\tlatitude\tlongitude\toffset_hours\tlocal_day\tlimit\tevent\t"
                  "unix_seconds\trate_deg_per_min\tmargin_deg\n")
        for day in range(days):
            local_day = ephem.Date(ephem.Date("2026/1/1") + day)
            date_text = local_day.datetime().strftime("%Y-%m-%d")
            begin = (day + 1) * STEPS_PER_DAY
            for limit_name, body_type, h0 in LIMITS:
                alts = samples[body_type]
                body = body_type()
                f = lambda t: geocentric_altitude(body, lat, lon, t) - h0
                for event in ("rise", "set"):
                    # The first crossing of the local day, as the search reports it.
                    for i in range(begin, begin + STEPS_PER_DAY):
                        a, b = alts[i] - h0, alts[i + 1] - h0
                        if (a < 0 <= b) if event == "rise" else (a > 0 >= b):
                            break
                    else:
                        continue
                    t = bisect(f, times[i], times[i + 1], a)
                    slope = rate(body_type, lat, lon, t)
                    # Crossings near midnight may fall on either day.
                    near_edge = min(i - begin, begin + STEPS_PER_DAY - i) < 6
                    if slope >= SLOW_RATE or near_edge:
                        continue
                    before = turning_altitude(alts, i, -1, h0)
                    after = turning_altitude(alts, i + 1, 1, h0)
                    margin = min(abs(before - h0), abs(after - h0))
                    if margin < GRAZING_MARGIN[body_type]:
                        continue
                    out.write("%s\t%.2f\t%.2f\t%g\t%s\t%s\t%s\t%.1f\t%.5f\t%.3f\n" %
                              (name, lat, lon, offset, date_text, limit_name, event,
                               unix_seconds(t), slope, margin))
                    rows += 1
    print(path, rows, "rows")


def write_refraction():
    path = os.path.join(OUT, "refraction.tsv")
    observer = ephem.Observer()
    observer.lat, observer.lon, observer.elevation = "0", "0", 0
    observer.temp = 15.0
    sun = ephem.Sun()
    with open(path, "w") as out:
        out.write("# true_altitude_deg\trefraction_deg\n")
        # The sun goes down through -1 to -18 degrees in about 70 minutes at the equator.
        t = ephem.Date("2026/3/20 18:00")
        while True:
            observer.date = t
            observer.pressure = 0
            sun.compute(observer)
            true_altitude = sun.alt / DEG
            observer.pressure = 1010
            sun.compute(observer)
            if true_altitude < -18.0:
                break
            if true_altitude <= -1.0:
                out.write("%.4f\t%.4f\n" % (true_altitude, sun.alt / DEG - true_altitude))
            t = ephem.Date(t + 1.0 / 1440.0)
    print(path)


def illuminated_fraction(when):
    """The moon's illuminated fraction from the geocentric elongation and the two distances
    (Meeus's expressions over ephem's positions; ephem's own moon_phase is defined otherwise)."""
    moon, sun = ephem.Moon(), ephem.Sun()
    moon.compute(when)
    sun.compute(when)
    psi = float(ephem.separation(moon, sun))
    r = sun.earth_distance
    delta = moon.earth_distance
    i = math.atan2(r * math.sin(psi), delta - r * math.cos(psi))
    return (1.0 + math.cos(i)) / 2.0


def write_positions():
    path = os.path.join(OUT, "positions.tsv")
    with open(path, "w") as out:
        out.write("# body\tunix_seconds\tright_ascension_deg\tdeclination_deg\t"
                  "sub_longitude_deg\tdistance\tilluminated_fraction\n")
        greenwich = ephem.Observer()
        greenwich.lat, greenwich.lon = "0", "0"
        t = ephem.Date("1950/1/1 00:00")
        end = ephem.Date("2050/12/31")
        while t < end:
            greenwich.date = t
            gast = greenwich.sidereal_time()
            for body_name, body in (("sun", ephem.Sun()), ("moon", ephem.Moon())):
                body.compute(t)
                sub_longitude = ((body.ra - gast) / DEG + 540.0) % 360.0 - 180.0
                distance = body.earth_distance
                fraction = "-"
                if body_name == "moon":
                    distance *= ephem.meters_per_au / 1000.0
                    fraction = "%.6f" % illuminated_fraction(t)
                out.write("%s\t%.1f\t%.6f\t%.6f\t%.6f\t%.8g\t%s\n" %
                          (body_name, unix_seconds(t), body.ra / DEG, body.dec / DEG,
                           sub_longitude, distance, fraction))
            t = ephem.Date(t + 97.37)
    print(path)


def write_phases():
    path = os.path.join(OUT, "moon_phases.tsv")
    finders = [(0, ephem.next_new_moon), (1, ephem.next_first_quarter_moon),
               (2, ephem.next_full_moon), (3, ephem.next_last_quarter_moon)]
    with open(path, "w") as out:
        out.write("# kind\tunix_seconds\n")
        for kind, finder in finders:
            t = ephem.Date("2019/1/1")
            while True:
                t = finder(t)
                if t > ephem.Date("2031/1/1"):
                    break
                out.write("%d\t%.1f\n" % (kind, unix_seconds(t)))
                t = ephem.Date(t + 1)
    print(path)


def write_distances():
    path = os.path.join(OUT, "distances.tsv")
    # The ellipsoid of the library's distance: a = 6378.14 km, f = 1/298.257.
    geod = Geodesic(6378140.0, 1.0 / 298.257)
    pairs = [
        (48.8364, 2.3372, 38.9214, -77.0656), (51.5, 0.0, 40.71, -74.01),
        (-33.87, 151.21, 35.68, 139.69), (1.35, 103.82, 51.47, -0.45),
        (64.84, -147.72, 64.15, -21.94), (0.0, 0.0, 0.0, 90.0), (10.0, 20.0, 10.5, 20.5),
        (-54.8, -68.3, 78.22, 15.65), (30.0, 0.0, -30.0, 0.0), (45.0, 45.0, 45.0, 45.001),
        (-89.0, 0.0, 89.0, 179.0), (0.0, -179.9, 0.0, 179.9), (37.62, -122.38, 22.31, 113.92),
        (60.0, 10.0, 60.0, 190.0), (12.0, -5.0, -40.0, 100.0), (-1.29, 36.82, 55.75, 37.62),
        (0.0, 0.0, 0.0, 180.0), (30.0, 40.0, -30.0, -140.0), (90.0, 0.0, -90.0, 0.0),
    ]
    with open(path, "w") as out:
        out.write("# latitude1\tlongitude1\tlatitude2\tlongitude2\tdistance_km\n")
        for lat1, lon1, lat2, lon2 in pairs:
            g = geod.Inverse(lat1, lon1, lat2, lon2)
            out.write("%g\t%g\t%g\t%g\t%.6f\n" % (lat1, lon1, lat2, lon2, g["s12"] / 1000.0))
    print(path)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_positions()
    if "--positions-only" in sys.argv:
        sys.exit(0)
    write_phases()
    write_distances()
    write_refraction()
    write_grazing_events()
    write_events()
