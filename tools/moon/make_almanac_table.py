#!/usr/bin/python3
"""Writes tests/almanac/data/almanac_newyork.txt: the almanac of New York (40.7128 N, 74.0060 W,
America/New_York) for every day of March and November 2026, from python3-ephem's sun and moon
and tzdata (zoneinfo), as an oracle independent of our own astronomy routines.

Needs /usr/bin/python3 with python3-ephem. Run from the repository root:

    tools/moon/make_almanac_table.py

Altitudes are geocentric, from ephem's apparent geocentric right ascension and declination and
its apparent sidereal time, with no refraction: the pane's limits (-0.8333 degrees for the sun,
+0.125 for the moon, -6, -12, -18 for twilight) already allow for refraction, semidiameter and
parallax. Each event is found by a one-minute scan of the local day and bisection.

Lines: "DATE EVENT LOCALTIME VALUE" with LOCALTIME HH:MM:SS (or "-" when the event does not
happen that local day) and VALUE the azimuth at a rise or set, the altitude at a transit, or the
seconds of daylight for "daylight"; "phase KIND LOCALDATE LOCALTIME" for the principal phases
(0 new, 1 first quarter, 2 full, 3 last quarter) that fall in the two months.
"""
import datetime as dt
import math
import os
import sys
from zoneinfo import ZoneInfo

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generator  # noqa: E402  (tools/generator.py)

generator.start(__doc__, modules=[("ephem", "python3-ephem")],
                files=[("/usr/share/zoneinfo/America/New_York", "tzdata")])

import ephem  # noqa: E402

LAT, LON = 40.7128, -74.0060
ZONE = ZoneInfo("America/New_York")
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "almanac",
                   "data", "almanac_newyork.txt")
UTC = dt.timezone.utc


def altaz(body, when):
    obs = ephem.Observer()
    obs.lat, obs.lon = str(LAT), str(LON)
    obs.date = ephem.Date(when.astimezone(UTC).replace(tzinfo=None))
    obs.pressure = 0
    b = body()
    b.compute(ephem.Date(obs.date))  # geocentric, apparent
    lst = float(obs.sidereal_time())
    ra, dec = float(b.g_ra), float(b.g_dec)
    ha = lst - ra
    phi = math.radians(LAT)
    s = math.sin(phi) * math.sin(dec) + math.cos(phi) * math.cos(dec) * math.cos(ha)
    alt = math.degrees(math.asin(s))
    az = math.degrees(math.atan2(math.sin(ha), math.cos(ha) * math.sin(phi) -
                                 math.tan(dec) * math.cos(phi))) + 180.0
    return alt, az % 360.0


def local_midnight(day):
    return dt.datetime(day.year, day.month, day.day, tzinfo=ZONE)


def day_span(day):
    start = local_midnight(day)
    end = local_midnight(day + dt.timedelta(days=1))
    return start.astimezone(UTC), end.astimezone(UTC)


def crossings(body, day, h0):
    start, end = day_span(day)
    minutes = int((end - start).total_seconds() // 60)
    out = []
    prev_t, prev_a = start, altaz(body, start)[0] - h0
    for m in range(1, minutes + 1):
        t = start + dt.timedelta(minutes=m)
        a = altaz(body, t)[0] - h0
        if (prev_a < 0) != (a < 0):
            lo, hi, alo = prev_t, t, prev_a
            for _ in range(20):
                mid = lo + (hi - lo) / 2
                am = altaz(body, mid)[0] - h0
                if (am < 0) == (alo < 0):
                    lo, alo = mid, am
                else:
                    hi = mid
            out.append(("rise" if prev_a < 0 else "set", lo + (hi - lo) / 2))
        prev_t, prev_a = t, a
    return out


def transit(body, day):
    start, end = day_span(day)
    minutes = int((end - start).total_seconds() // 60)
    for m in range(0, minutes + 1):
        t = start + dt.timedelta(minutes=m)
        a = altaz(body, t)[0]
        prev = altaz(body, t - dt.timedelta(minutes=1))[0]
        nxt = altaz(body, t + dt.timedelta(minutes=1))[0]
        if a >= prev and a >= nxt:
            return t, a
    return None


def fmt(t):
    return t.astimezone(ZONE).strftime("%H:%M:%S")


def main():
    lines = []
    for month in (3, 11):
        day = dt.date(2026, month, 1)
        while day.month == month:
            d = day.isoformat()
            for name, body, h0 in (("sun", ephem.Sun, -0.8333333333), ("moon", ephem.Moon, 0.125),
                                   ("civil", ephem.Sun, -6.0), ("nautical", ephem.Sun, -12.0),
                                   ("astronomical", ephem.Sun, -18.0)):
                found = crossings(body, day, h0)
                for kind in ("rise", "set"):
                    first = next((t for k, t in found if k == kind), None)
                    if first is None:
                        lines.append("%s %s%s - -" % (d, name, kind))
                    else:
                        lines.append("%s %s%s %s %.2f" % (d, name, kind, fmt(first),
                                                          altaz(body, first)[1]))
                if name == "sun":
                    rise = next((t for k, t in found if k == "rise"), None)
                    sset = next((t for k, t in found if k == "set"), None)
                    if rise and sset and rise < sset:
                        lines.append("%s daylight - %.0f" % (d, (sset - rise).total_seconds()))
            for name, body in (("suntransit", ephem.Sun), ("moontransit", ephem.Moon)):
                best = transit(body, day)
                lines.append("%s %s %s %.2f" % (d, name, fmt(best[0]), best[1]) if best
                             else "%s %s - -" % (d, name))
            day += dt.timedelta(days=1)
    # Principal phases from the first of March to the end of November.
    finders = (ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon,
               ephem.next_last_quarter_moon)
    for kind, finder in enumerate(finders):
        t = ephem.Date("2026/2/20")
        while True:
            t = finder(t)
            when = t.datetime().replace(tzinfo=UTC).astimezone(ZONE)
            if when.year > 2026 or when.month > 11:
                break
            if when.month in (3, 11):
                lines.append("phase %d %s" % (kind, when.strftime("%Y-%m-%d %H:%M:%S")))
            t = ephem.Date(t + 1)
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %d lines to %s" % (len(lines), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
