#!/usr/bin/python3
"""Writes resources/com.lomarvik.noaa.translation.plist: the Weather pane's icon for each icon
name of the XML current-observations reports, and for the conditions of decoded METAR reports
(capitalised as the pane writes them, in order of priority: the first that occurs wins).

Only Python's standard library is needed: /usr/bin/python3 tools/weather/make_translation.py
The icon files are made by tools/weather/make_icons.py.
"""

import os
import pathlib
import plistlib
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generator  # noqa: E402  (tools/generator.py)

OUTPUT = (pathlib.Path(__file__).resolve().parents[2] / "resources" /
          "com.lomarvik.noaa.translation.plist")

# The service's icon names (without ".png"): day forms, and night forms with a leading "n".
XML = {
    "skc": "clear", "nskc": "clear-night",
    "few": "few-clouds", "nfew": "few-clouds-night",
    "sct": "clouds", "nsct": "clouds-night",
    "bkn": "many-clouds", "nbkn": "clouds-night",
    "ovc": "overcast", "novc": "overcast",
    "wind": "clear-wind", "nwind": "clear-wind-night",
    "wind_skc": "clear-wind", "nwind_skc": "clear-wind-night",
    "wind_few": "few-clouds-wind", "nwind_few": "few-clouds-wind-night",
    "wind_sct": "clouds-wind", "nwind_sct": "clouds-wind-night",
    "wind_bkn": "many-clouds-wind", "nwind_bkn": "clouds-wind-night",
    "wind_ovc": "overcast-wind", "nwind_ovc": "overcast-wind",
    "fg": "fog", "nfg": "fog", "sctfg": "fog", "nsctfg": "fog", "bknfg": "fog", "nbknfg": "fog",
    "mist": "mist", "hz": "mist", "fu": "mist", "smoke": "mist", "du": "mist", "dust": "mist",
    "hot": "clear", "cold": "clear", "ncold": "clear-night",
    "fzra": "freezing-rain", "nfzra": "freezing-rain", "fzrara": "freezing-rain",
    "nfzrara": "freezing-rain", "ip": "hail", "nip": "hail",
    "mix": "snow-rain", "nmix": "snow-rain", "raip": "snow-rain", "nraip": "snow-rain",
    "rasn": "snow-rain", "nrasn": "snow-rain",
    "ra": "showers", "nra": "showers-night", "ra1": "showers-day", "minus_ra": "showers-day",
    "shra": "showers-day", "nshra": "showers-night",
    "hi_shwrs": "showers-scattered-day", "hi_nshwrs": "showers-scattered-night",
    "sn": "snow", "nsn": "snow", "blizzard": "snow", "nblizzard": "snow",
    "tsra": "storm-day", "ntsra": "storm-night", "scttsra": "storm-day",
    "nscttsra": "storm-night", "hi_tsra": "storm-day", "hi_ntsra": "storm-night",
    "nsvrtsra": "storm-night", "tor": "storm", "ntor": "storm", "fc": "storm", "nfc": "storm",
}

# (text in the conditions, day icon, night icon), strongest weather first, then the sky.
RAW = [
    ("Thunderstorm", "storm-day", "storm-night"),
    ("Tornado", "storm", "storm"),
    ("Funnel Cloud", "storm", "storm"),
    ("Hail", "hail", "hail"),
    ("Ice Pellets", "hail", "hail"),
    ("Freezing", "freezing-rain", "freezing-rain"),
    ("Rain And Snow", "snow-rain", "snow-rain"),
    ("Snow And Rain", "snow-rain", "snow-rain"),
    ("Snow Showers", "snow-scattered-day", "snow-scattered-night"),
    ("Snow", "snow", "snow"),
    ("Showers", "showers-scattered-day", "showers-scattered-night"),
    ("Drizzle", "showers-scattered-day", "showers-scattered-night"),
    ("Rain", "showers-day", "showers-night"),
    ("Fog", "fog", "fog"),
    ("Obscured", "fog", "fog"),
    ("Mist", "mist", "mist"),
    ("Haze", "mist", "mist"),
    ("Smoke", "mist", "mist"),
    ("Dust", "mist", "mist"),
    ("Sand", "mist", "mist"),
    ("Overcast", "overcast", "overcast"),
    ("Mostly Cloudy", "many-clouds", "clouds-night"),
    ("Partly Cloudy", "clouds", "clouds-night"),
    ("Mostly Clear", "few-clouds", "few-clouds-night"),
    ("Cloudy", "many-clouds", "clouds-night"),
    ("Clear", "clear", "clear-night"),
]


def icon(name):
    return f"weather-{name}.png"


def main():
    generator.start(__doc__)
    table = {
        "WXParseXMLData": {k: icon(v) for k, v in sorted(XML.items())},
        "WXParseRawData": [{"String": s, "DayIcon": icon(d), "NightIcon": icon(n)}
                           for s, d, n in RAW],
    }
    with open(OUTPUT, "wb") as f:
        plistlib.dump(table, f, sort_keys=True)
    print(f"{len(XML)} icon names, {len(RAW)} conditions in {OUTPUT}")


if __name__ == "__main__":
    main()
