#!/usr/bin/python3
"""Renders the Weather pane's icons, resources/WeatherIcons/*.png, from the weather SVGs of the
Breeze icon theme.

Needs the Debian packages breeze-icon-theme (the SVGs, LGPL-3+) and librsvg2-bin (rsvg-convert):
    apt-get install breeze-icon-theme librsvg2-bin
Run from anywhere: /usr/bin/python3 tools/weather/make_icons.py
The output is committed; the build never runs this script.
"""

import os
import pathlib
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generator  # noqa: E402  (tools/generator.py)

SOURCE = pathlib.Path("/usr/share/icons/breeze/applets/48")
OUTPUT = pathlib.Path(__file__).resolve().parents[2] / "resources" / "WeatherIcons"
SIZE = 64

# Every icon the translation file names (tools/weather/make_translation.py).
ICONS = [
    "weather-clear", "weather-clear-night", "weather-clear-wind", "weather-clear-wind-night",
    "weather-few-clouds", "weather-few-clouds-night", "weather-few-clouds-wind",
    "weather-few-clouds-wind-night", "weather-clouds", "weather-clouds-night",
    "weather-clouds-wind", "weather-clouds-wind-night", "weather-many-clouds",
    "weather-many-clouds-wind", "weather-overcast", "weather-overcast-wind", "weather-fog",
    "weather-mist", "weather-freezing-rain", "weather-hail", "weather-showers",
    "weather-showers-day", "weather-showers-night", "weather-showers-scattered-day",
    "weather-showers-scattered-night", "weather-snow", "weather-snow-rain",
    "weather-snow-scattered-day", "weather-snow-scattered-night", "weather-storm",
    "weather-storm-day", "weather-storm-night",
]

CREDITS = """Weather icons
=============
Rendered to {size} x {size} PNG by tools/weather/make_icons.py from the weather icons of the
Breeze icon theme (KDE; Copyright 2014 Uri Herrera and the KDE Visual Design Group),
licensed under the GNU Lesser General Public License, version 3 or later.
Source: Debian package breeze-icon-theme, folder /usr/share/icons/breeze/applets/48/.
"""


def main():
    generator.start(__doc__, programs=[("rsvg-convert", "librsvg2-bin")],
                    files=[(SOURCE, "breeze-icon-theme")])
    OUTPUT.mkdir(parents=True, exist_ok=True)
    for name in ICONS:
        svg = SOURCE / (name + ".svg")
        if not svg.is_file():
            sys.exit(f"missing {svg}: apt-get install breeze-icon-theme")
        subprocess.run(["rsvg-convert", "-w", str(SIZE), "-h", str(SIZE), "-o",
                        str(OUTPUT / (name + ".png")), str(svg)], check=True)
    (OUTPUT / "CREDITS").write_text(CREDITS.format(size=SIZE))
    print(f"{len(ICONS)} icons in {OUTPUT}")


if __name__ == "__main__":
    main()
