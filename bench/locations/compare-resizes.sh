#!/usr/bin/env bash
# Resize to repainted Locations pane, two builds of bench_locations_pane taking turns on one X
# server, with the palette's frame alone and a bare window (both from the new build) in the same
# rounds: ROUNDS rounds (default 4), each running every seed (default "1 2") once per build.
# Prints, per build and mode, the lowest, median and highest over the runs of each run's median,
# p90, p99, longest and processor median, in ms, and the load before and after.
#
# usage: bench/locations/compare-resizes.sh OLD/bench_locations_pane NEW/bench_locations_pane [ROUNDS] [SEEDS]
# Under xvfb-run, or with DISPLAY set to an X server; QT_QPA_PLATFORM is xcb.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD NEW [ROUNDS] [SEEDS]" >&2; exit 2; }
old=$1 new=$2 rounds=${3:-4} seeds=${4:-1 2}
resizes=144
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run() { # label program mode seed
  "$2" "$resizes" "$4" "$3" 2>/dev/null | grep 'resize to repainted' |
    sed -E 's/.*median ([0-9.]+) +p90 ([0-9.]+) +p99 ([0-9.]+) +longest ([0-9.]+) +processor median ([0-9.]+).*/\1 \2 \3 \4 \5/' >>"$work/$1"
}
for ((r = 1; r <= rounds; r++)); do
  for seed in $seeds; do
    run before "$old" locations "$seed"
    run after "$new" locations "$seed"
    run palette "$new" palette "$seed"
    run bare "$new" bare "$seed"
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-9s %5s  %-20s %-20s %-20s %-20s %-20s\n' "" runs "median" "p90" "p99" "longest" "processor"
for label in before after palette bare; do
  line=$(printf '%-9s %5s ' "$label" "$(wc -l <"$work/$label")")
  for column in 1 2 3 4 5; do
    line+=$(cut -d' ' -f"$column" "$work/$label" | sort -g |
      awk '{ v[NR] = $1 } END { printf " %6.2f %6.2f %6.2f", v[1], v[int((NR + 1) / 2)], v[NR] }')
  done
  echo "$line"
done
echo "(each column: lowest, median, highest over the runs)"
