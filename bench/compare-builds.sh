#!/usr/bin/env bash
# Every speed and memory comparison of docs/performance.md for two builds, one after the other
# in one run, so that each row's before and after see the same machine: the idle program (palette
# on the Locations and Almanac panes, the strip with seconds), the second start against a bare Qt
# window, search as you type (also on a real X server, and with 50,000 user places), Map and
# Locations pane resizes, the Almanac pane's month change and the Map pane's
# projection switch (key to repainted pane, on a real X server), the almanac month against
# python3-ephem and the map against xplanet.
#
# usage: bench/compare-builds.sh OLD_BUILD NEW_BUILD   (build folders, e.g. ../before/build build)
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: $0 OLD_BUILD NEW_BUILD" >&2; exit 2; }
cd "$(dirname "$0")/.."
old=$(realpath "$1") new=$(realpath "$2")
echo "start $(date -u +%FT%TZ), load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
idle() { bench/strip/idle-cpu.sh -w 20 -r 3 "$@" "$old/src/app/quorvane" "$new/src/app/quorvane"; }
# Beside the toolkit's own floor: a bare window's one-second beat, and its one field set anew
# every second with a time that shows seconds.
echo "== idle, palette on the Locations pane"
idle -p 6 "$new/bench/locations/field_clock --timer-only" "$new/bench/locations/field_clock"
echo "== idle, palette on the Almanac pane"; idle -p 1
echo "== strip, 10 clocks with seconds"; idle -c 10 -s
echo "== strip, 1 clock with seconds"; idle -c 1 -s
echo "== second start"
xvfb-run -a -s "-screen 0 1920x1080x24" bench/startup/first-window.py --runs 20 \
  --reference "$new/bench/startup/trivial_window" "$old/src/app/quorvane" "$new/src/app/quorvane"
echo "== search as you type"
bench/locations/compare-search.sh "$old/bench/locations/bench_locations" \
  "$new/bench/locations/bench_locations" 3 15
echo "== search as you type, real X server"
bench/locations/compare-search.sh --xcb --plain-list "$old/bench/locations/bench_locations" \
  "$new/bench/locations/bench_locations" 3 15
echo "== search as you type, real X server, 50,000 user places"
bench/locations/compare-search.sh --xcb --user-places 50000 \
  "$old/bench/locations/bench_locations" "$new/bench/locations/bench_locations" 3 15
echo "== Locations pane resizes"
xvfb-run -a -s "-screen 0 1600x1200x24" bench/locations/compare-resizes.sh \
  "$old/bench/locations/bench_locations_pane" "$new/bench/locations/bench_locations_pane" 4 "1 2"
echo "== Map pane resizes"
for seed in 1 2; do
  for b in "$old" "$new"; do
    echo "-- $b, seed $seed"
    QT_QPA_PLATFORM=offscreen "$b/bench/map/bench_map_pane" 72 "$seed" 2>/dev/null | tail -5
  done
done
xvfb() { QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$@" 2>/dev/null; }
for round in 1 2 3; do
  for b in "$old" "$new"; do
    echo "== month change, round $round, $b"; xvfb "$b/bench/almanac/bench_almanac" 2
  done
done
for b in "$old" "$new"; do echo "== almanac month, $b"; bench/astronomy/compare-ephem.sh "$b"; done
echo "== projection switch"; bench/map/compare-switch.sh -n 5 -r 2 "$old" "$new"
echo "== map frame"; bench/map/compare-xplanet.sh "$old,$new"
echo "end $(date -u +%FT%TZ), load $(cut -d' ' -f1-3 /proc/loadavg)"
