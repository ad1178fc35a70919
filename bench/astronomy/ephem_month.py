#!/usr/bin/python3
"""python3-ephem doing the almanac month of bench/astronomy: New York (US Eastern time), March
2026; for each local day sunrise, solar transit and sunset, the civil, nautical and astronomical
twilights at dawn and dusk, and moonrise, lunar transit and moonset, each the first in the local
day and through the same altitude limits (body centres, no air), then the month's four phases.
Prints the median wall time of five months in milliseconds and the number of events found."""

import datetime
import statistics
import time
import zoneinfo

import ephem

ZONE = zoneinfo.ZoneInfo("America/New_York")
SEARCHES = [  # body, horizon in degrees, event
    (ephem.Sun, -0.8333333333, "rise"), (ephem.Sun, 0, "transit"),
    (ephem.Sun, -0.8333333333, "set"),
    (ephem.Sun, -6, "rise"), (ephem.Sun, -6, "set"),
    (ephem.Sun, -12, "rise"), (ephem.Sun, -12, "set"),
    (ephem.Sun, -18, "rise"), (ephem.Sun, -18, "set"),
    (ephem.Moon, 0.125, "rise"), (ephem.Moon, 0, "transit"), (ephem.Moon, 0.125, "set"),
]


def local_midnights():
    day = datetime.date(2026, 3, 1)
    while day <= datetime.date(2026, 4, 1):
        midnight = datetime.datetime(day.year, day.month, day.day, tzinfo=ZONE)
        yield ephem.Date(midnight.astimezone(datetime.timezone.utc).replace(tzinfo=None))
        day += datetime.timedelta(days=1)


def month(midnights):
    observer = ephem.Observer()
    observer.lat, observer.lon, observer.elevation = "40.71", "-74.01", 0
    observer.pressure = 0
    found = 0
    for start, end in zip(midnights, midnights[1:]):
        for body_type, horizon, event in SEARCHES:
            body = body_type()
            observer.date = start
            observer.horizon = str(horizon)
            try:
                if event == "rise":
                    t = observer.next_rising(body, use_center=True)
                elif event == "set":
                    t = observer.next_setting(body, use_center=True)
                else:
                    t = observer.next_transit(body)
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                continue
            found += t < end
    first = midnights[0]
    for finder in (ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon,
                   ephem.next_last_quarter_moon):
        finder(first)
    return found


def main():
    midnights = list(local_midnights())
    times = []
    for _ in range(5):
        begin = time.perf_counter()
        found = month(midnights)
        times.append((time.perf_counter() - begin) * 1000.0)
    print("%.2f %d" % (statistics.median(times), found))


if __name__ == "__main__":
    main()
