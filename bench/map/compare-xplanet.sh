#!/usr/bin/env bash
# Our 1440 x 720 day/night frame against xplanet's rendering of the same frame, in one run:
# equirectangular, centred on 2.35 E at the equator, 10 June 2025 21:30 GMT, the satellite day map
# and the dark night map of our own strips (shading 4), and prints the ratio.
#
# Usage: bench/map/compare-xplanet.sh [build folder]   (default: build; built when missing)
#
# xplanet is timed two ways. Its whole process: one run that renders one frame, from the start of
# the process to its end (start-up, reading and decoding both map JPEGs, rendering, writing the
# frame as a JPEG). And its later frames: the difference between a run of 11 frames and a run of 1,
# over 10; strace shows that every frame opens and decodes both maps again, so this includes the
# reading of the maps (13-24 % of its samples), the rendering and the writing of a JPEG, and leaves
# out only its start. Ours is the median of bench_map: BM_Frame, a kept view where only the time
# changes, and BM_NewView, where every pixel is projected again as xplanet does, on 1 thread and on
# 8; neither reads the strips (the cache file is mapped once) or writes an image. Then, for our
# slowest projection in the kept view on 1 thread, its ratio to the memory floor (the bytes of the
# pages a frame touches, read at the rate one core reads memory, BM_ReadFloor) and to xplanet's
# whole process.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}

# xplanet is only a peer for this measurement; ImageMagick joins our strips into whole maps.
missing=()
command -v xplanet >/dev/null || missing+=(xplanet)
command -v convert >/dev/null || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
[ -x "$build/bench/map/bench_map" ] || scripts/build.sh "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/images"
maps=resources/Maps
convert "$maps"/SOL-{1,2,3,4,5,6}.jpg -append "$work/images/day.jpg"
convert "$maps"/DRK-{1,2,3,4,5,6}.jpg -append "$work/images/night.jpg"
printf '[earth]\n"Earth"\nmap=day.jpg\nnight_map=night.jpg\n' >"$work/config"

xplanet_run() { # frames
  local start end
  start=$(date +%s.%N)
  xplanet -searchdir "$work" -config "$work/config" -body earth -projection rectangular \
    -geometry 1440x720 -longitude 2.35 -latitude 0 -date 20250610.213000 \
    -num_times "$1" -wait 0 -output "$work/frame.jpg" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.6f\n", $2 - $1 }'
}
per_frame=()
whole=()
for _ in 1 2 3 4 5; do
  one=$(xplanet_run 1)
  eleven=$(xplanet_run 11)
  whole+=("$(echo "$one" | awk '{ printf "%.3f", $1 * 1000 }')")
  per_frame+=("$(echo "$one $eleven" | awk '{ printf "%.3f", ($2 - $1) / 10 * 1000 }')")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
xplanet_ms=$(median "${per_frame[@]}")
xplanet_whole_ms=$(median "${whole[@]}")

# name -> median ms (and the pages it touched) of every benchmark run here
ours=$(QUORVANE_BENCH_SHADING=4 "$build/bench/map/bench_map" \
  --benchmark_filter='^BM_(Frame|NewView)/projection:1/threads:(1|8)/' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median"/ { gsub(/"/, "", $1); print $1, $3 }')
pick() { echo "$ours" | awk -v n="$1" 'index($1, n) == 1 { printf "%.2f", $2 }'; }
one_ms=$(pick BM_Frame/projection:1/threads:1/)
eight_ms=$(pick BM_Frame/projection:1/threads:8/)
new_one_ms=$(pick BM_NewView/projection:1/threads:1/)
new_eight_ms=$(pick BM_NewView/projection:1/threads:8/)

# Every projection on one core, the dearest shading (1), with the pages each frame touches.
frames=$("$build/bench/map/bench_map" --benchmark_filter='^BM_Frame/projection:[0-9]+/threads:1/|^BM_ReadFloor' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv \
  --benchmark_counters_tabular=true 2>/dev/null)
read_gbs=$(echo "$frames" | awk -F, '/BM_ReadFloor\/real_time_median/ { printf "%.3f", $6 / 1e9 }')
slowest=$(echo "$frames" | awk -F, '/BM_Frame.*_median"/ { gsub(/"/, "", $1); if ($3 > ms) { ms = $3; name = $1; mb = $NF } }
  END { printf "%s %.2f %.1f", name, ms, mb }')
read -r slow_name slow_ms slow_mb <<<"$slowest"

echo "map frame 1440x720, day/night, equirectangular (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  xplanet, whole process for one frame: $xplanet_whole_ms ms (median of 5)"
echo "  xplanet, each later frame (maps read again, JPEG written): $xplanet_ms ms (median of 5)"
echo "  ours, kept view:  $one_ms ms on 1 thread, $eight_ms ms on 8 (median of 5)"
echo "  ours, new view:   $new_one_ms ms on 1 thread, $new_eight_ms ms on 8 (median of 5)"
awk -v x="$xplanet_ms" -v a="$one_ms" -v b="$eight_ms" -v c="$new_one_ms" 'BEGIN {
  printf "  xplanet frame / ours: %.1fx kept view on 1 thread, %.1fx on 8; %.1fx new view on 1\n",
    x / a, x / b, x / c }'
echo "slowest projection, kept view, shading 1, 1 thread: ${slow_name%%_median}"
awk -v ms="$slow_ms" -v mb="$slow_mb" -v gbs="$read_gbs" -v w="$xplanet_whole_ms" 'BEGIN {
  floor = mb * 1048576 / (gbs * 1e9) * 1000
  printf "  %.2f ms; touches %.1f MB of pages; one core reads %.2f GB/s: floor %.2f ms, ratio %.2f\n",
    ms, mb, gbs, floor, ms / floor
  printf "  against xplanet'"'"'s whole process: %.3f\n", ms / w }'
