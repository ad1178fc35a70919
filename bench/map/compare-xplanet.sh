#!/usr/bin/env bash
# Our 1440 x 720 day/night frame against xplanet's rendering of the same frame, in one run:
# equirectangular, centred on 2.35 E at the equator, 10 June 2025 21:30 GMT, the satellite day map
# and the dark night map of our own strips (shading 4), and prints the ratio.
#
# Usage: bench/map/compare-xplanet.sh [build folder]   (default: build; built when missing)
#
# xplanet's time per frame is the difference between a run of 11 frames and a run of 1, over 10:
# what is left is its rendering and the writing of each frame as a JPEG, without its start, the
# reading of the maps or the writing of a PNG. Ours is the median of bench_map's BM_Frame (only the
# time changes, as for xplanet's later frames), on 1 thread and on 8.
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
for _ in 1 2 3 4 5; do
  one=$(xplanet_run 1)
  eleven=$(xplanet_run 11)
  per_frame+=("$(echo "$one $eleven" | awk '{ printf "%.3f", ($2 - $1) / 10 * 1000 }')")
done
xplanet_ms=$(printf '%s\n' "${per_frame[@]}" | sort -n | sed -n 3p)

ours=$(QUORVANE_BENCH_SHADING=4 "$build/bench/map/bench_map" \
  --benchmark_filter='^BM_Frame/projection:1/threads:(1|8)/' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median"/ { gsub(/"/, "", $1); print $1, $3 }')
one_ms=$(echo "$ours" | awk '/threads:1\// { printf "%.2f", $2 }')
eight_ms=$(echo "$ours" | awk '/threads:8\// { printf "%.2f", $2 }')

echo "map frame 1440x720, day/night, equirectangular:"
echo "  xplanet:         $xplanet_ms ms per frame (median of 5)"
echo "  ours, 1 thread:  $one_ms ms (median of 5)"
echo "  ours, 8 threads: $eight_ms ms (median of 5)"
awk -v x="$xplanet_ms" -v a="$one_ms" -v b="$eight_ms" 'BEGIN {
  printf "  xplanet / ours: %.1fx on 1 thread, %.1fx on 8 threads\n", x / a, x / b }'
