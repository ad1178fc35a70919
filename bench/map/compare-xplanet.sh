#!/usr/bin/env bash
# Our 1440 x 720 day/night map against xplanet's rendering of the same view, like for like, in one
# run: every projection that both draw (equirectangular, Mercator, Mollweide, azimuthal
# equidistant, globe), centred on 48.85 N 2.35 E, 10 June 2025 21:30 GMT, the satellite day map
# and the dark night map of our own strips (our shading 4), one core each.
#
# Usage: bench/map/compare-xplanet.sh [build folder] [rounds]   (default: build, 5; built when
# missing)
#
# What each figure holds:
# - xplanet, render only: its whole process for one frame at 1440 x 720 less its whole process at
#   16 x 8, the medians of the rounds. Both runs start, read and decode both 2700 x 1350 maps and
#   write their frame (an uncompressed TIFF, the cheapest output it has); the difference is the
#   projection and shading of the 1,036,672 pixels more, and the writing of their 3 MB.
# - ours, new view: bench_map's BM_NewView (every pixel projected again, shaded from the position
#   words), as a projection switch, a resize or a new centre makes it; it reads the mapped cache
#   file, as the program does, and writes no file.
# - ours, kept view: BM_Frame (only the time changes), our own row; xplanet has nothing like it.
# Then the memory floor of our slowest projection's kept view: the bytes of the pages it touches
# at the rate one core reads memory (BM_ReadFloor, every read from memory), against the same frame
# run cold (BM_FrameCold: the caches swept before each frame, as the program's frames run a minute
# apart) and, for reference, back to back (BM_Frame, partly from warm caches).
# Both programs run pinned to one core, taking turns round by round; the load is printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
rounds=${2:-5}

# xplanet is only a peer for this measurement; ImageMagick joins our strips into whole maps (a
# `convert` that is not ImageMagick's does not do).
missing=()
command -v xplanet >/dev/null || missing+=(xplanet)
convert -version 2>/dev/null | grep -q ImageMagick || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing ${missing[*]} for the comparison (apt-get install ${missing[*]})" >&2
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
convert=convert
convert -version 2>/dev/null | grep -q ImageMagick || convert=/usr/bin/convert
[ -x "$build/bench/map/bench_map" ] || scripts/build.sh "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/images"
maps=resources/Maps
$convert "$maps"/SOL-{1,2,3,4,5,6}.jpg -append "$work/images/day.jpg"
$convert "$maps"/DRK-{1,2,3,4,5,6}.jpg -append "$work/images/night.jpg"
printf '[earth]\n"Earth"\nmap=day.jpg\nnight_map=night.jpg\n' >"$work/config"

# One core, the same for both programs, away from core 0.
core=$(($(nproc) > 2 ? 2 : 0))
pairs="rectangular:1 mercator:4 mollweide:7 azimuthal:10 orthographic:11"

xplanet_ms() { # projection geometry
  local start end
  start=$(date +%s%N)
  taskset -c "$core" xplanet -searchdir "$work" -config "$work/config" -body earth \
    -projection "$1" -geometry "$2" -latitude 48.85 -longitude 2.35 -date 20250610.213000 \
    -num_times 1 -output "$work/frame.tif" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(((end - start) / 1000))" | awk '{ printf "%.2f", $1 / 1000 }'
}

# Our runs: name median-ms touched-MB, every benchmark of the filter, 3 repetitions.
ours_run() { # filter [shading]
  QUORVANE_BENCH_SHADING=${2:-4} taskset -c "$core" "$build/bench/map/bench_map" \
    --benchmark_filter="$1" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv --benchmark_counters_tabular=true 2>/dev/null |
    awk -F, '/_median"/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); print $1, $3, $NF }'
}

declare -A xp_big xp_small ours_new ours_kept
for ((r = 1; r <= rounds; r++)); do
  for pair in $pairs; do
    name=${pair%%:*}
    xp_big[$name]+=" $(xplanet_ms "$name" 1440x720)"
    xp_small[$name]+=" $(xplanet_ms "$name" 16x8)"
  done
  run=$(ours_run '^BM_(NewView|Frame)/projection:(1|4|7|10|11)/threads:1/')
  for pair in $pairs; do
    name=${pair%%:*} p=${pair##*:}
    ours_new[$name]+=" $(echo "$run" | awk -v n="BM_NewView/projection:$p/threads:1/" 'index($1, n) == 1 { print $2 }')"
    ours_kept[$name]+=" $(echo "$run" | awk -v n="BM_Frame/projection:$p/threads:1/" 'index($1, n) == 1 { print $2 }')"
  done
done
median() { printf '%s\n' $1 | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "map 1440x720, day/night (dark night), one core each, $rounds rounds taking turns, medians"
echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
printf '  %-13s %10s %10s %10s %10s %10s %9s\n' projection "xp 1440" "xp 16x8" "xp render" \
  "our new" "our kept" "new/xp"
for pair in $pairs; do
  name=${pair%%:*}
  big=$(median "${xp_big[$name]}") small=$(median "${xp_small[$name]}")
  new=$(median "${ours_new[$name]}") kept=$(median "${ours_kept[$name]}")
  awk -v n="$name" -v b="$big" -v s="$small" -v o="$new" -v k="$kept" 'BEGIN {
    printf "  %-13s %8.1f ms %7.1f ms %7.1f ms %7.2f ms %7.2f ms %9.3f\n", n, b, s, b - s, o, k, o / (b - s) }'
done

# The memory floor, cold against cold: every projection's kept view on one core, shading 1.
csv=$(QUORVANE_BENCH_SHADING=1 taskset -c "$core" "$build/bench/map/bench_map" \
  --benchmark_filter='^BM_(Frame|FrameCold)/projection:[0-9]+/threads:1/|^BM_ReadFloor' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv \
  --benchmark_counters_tabular=true 2>/dev/null)
read_gbs=$(echo "$csv" | awk -F, '/BM_ReadFloor\/real_time_median/ { printf "%.3f", $6 / 1e9 }')
floor=$(echo "$csv" | awk -F, '/_median"/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); print $1, $3, $NF }')
slowest=$(echo "$floor" | awk '$1 ~ /^BM_FrameCold/ { if ($2 > ms) { ms = $2; name = $1; mb = $3 } }
  END { printf "%s %.2f %.1f", name, ms, mb }')
read -r slow_name slow_ms slow_mb <<<"$slowest"
warm_name=${slow_name/BM_FrameCold/BM_Frame}
warm_ms=$(echo "$floor" | awk -v n="$warm_name" '$1 == n { printf "%.2f", $2 }')
echo "slowest projection, kept view, shading 1, 1 thread: ${slow_name#BM_FrameCold/}"
awk -v ms="$slow_ms" -v w="$warm_ms" -v mb="$slow_mb" -v gbs="$read_gbs" 'BEGIN {
  floor = mb * 1048576 / (gbs * 1e9) * 1000
  printf "  touches %.1f MB of pages; one core reads %.2f GB/s from memory: floor %.2f ms\n", mb, gbs, floor
  printf "  cold frame %.2f ms, %.2f x the floor; back to back %.2f ms, %.2f x\n", ms, ms / floor, w, w / floor }'
