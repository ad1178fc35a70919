#!/usr/bin/env bash
# Our 1440 x 720 day/night map against xplanet's rendering of the same view, like for like, in one
# run: every projection that both draw (equirectangular, Mercator, Mollweide, azimuthal
# equidistant, globe), centred on 48.85 N 2.35 E, 10 June 2025 21:30 GMT, the satellite day map
# and the dark night map of our own strips (our shading 4), one core each.
#
# Usage: bench/map/compare-xplanet.sh [build folder[,build folder...]] [rounds]   (default: build,
# 11; built when missing). Several builds (e.g. before and after a change) take turns with xplanet
# in every round and get a row each.  QUORVANE_BENCH_CORE=N picks the core (default 2, or 0 on a
# machine of two cores or fewer).
#
# What each figure holds:
# - xplanet, render only: its whole process for one frame at 1440 x 720 less its whole process at
#   16 x 8. Both runs start, read and decode both 2700 x 1350 maps and write their frame (an
#   uncompressed TIFF, the cheapest output it has); the difference is the projection and shading
#   of the 1,036,672 pixels more, and the writing of their 3 MB. xplanet has no timing of its
#   own, and each frame of -num_times reads its maps again, so the difference of two processes it
#   stays. Each process is timed by the processor time it took (perf stat's task-clock, to the
#   microsecond; the wall clock where perf is missing), so that time spent waiting for the core
#   does not count; the machine's other work still slows both through the shared caches and
#   memory, so the figures are given twice: the difference of the fastest runs of each size (the
#   least disturbed) and the difference of the medians.
# - ours, new view: bench_map's BM_NewView (every pixel projected again, shaded from the position
#   words), as a projection switch, a resize or a new centre makes it, its processor time per
#   frame; it reads the mapped cache file, as the program does, and writes no file. Fastest and
#   median of the rounds, as for xplanet.
# - ours, kept view: BM_Frame (only the time changes), our own row; xplanet has nothing like it.
set -euo pipefail
cd "$(dirname "$0")/../.."
builds=${1:-build}
rounds=${2:-11}
IFS=, read -r -a build_list <<<"$builds"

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
for build in "${build_list[@]}"; do
  [ -x "$build/bench/map/bench_map" ] || scripts/build.sh "$build"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/images"
maps=resources/Maps
$convert "$maps"/SOL-{1,2,3,4,5,6}.jpg -append "$work/images/day.jpg"
$convert "$maps"/DRK-{1,2,3,4,5,6}.jpg -append "$work/images/night.jpg"
printf '[earth]\n"Earth"\nmap=day.jpg\nnight_map=night.jpg\n' >"$work/config"

# One core, the same for both programs, away from core 0.
core=${QUORVANE_BENCH_CORE:-$(($(nproc) > 2 ? 2 : 0))}
perf_ok=0
perf stat -x, -e task-clock true >/dev/null 2>&1 && perf_ok=1
pairs="rectangular:1 mercator:4 mollweide:7 azimuthal:10 orthographic:11"

xplanet_ms() { # projection geometry: the process's processor time (wall time without perf)
  local args=(xplanet -searchdir "$work" -config "$work/config" -body earth -projection "$1"
    -geometry "$2" -latitude 48.85 -longitude 2.35 -date 20250610.213000 -num_times 1
    -output "$work/frame.tif")
  if [ "$perf_ok" = 1 ]; then
    taskset -c "$core" perf stat -x, -e task-clock "${args[@]}" 2>&1 >/dev/null |
      awk -F, '/task-clock/ { printf "%.2f", $1 }'
    return
  fi
  local start end
  start=$(date +%s%N)
  taskset -c "$core" "${args[@]}" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(((end - start) / 1000))" | awk '{ printf "%.2f", $1 / 1000 }'
}

# Our runs: name processor-ms-per-frame touched-MB, every benchmark of the filter, once each.
ours_run() { # build filter [shading]
  QUORVANE_BENCH_SHADING=${3:-4} taskset -c "$core" "$1/bench/map/bench_map" \
    --benchmark_filter="$2" --benchmark_min_time=0.3 --benchmark_format=csv \
    --benchmark_counters_tabular=true 2>/dev/null |
    awk -F, '/^"BM_/ { gsub(/"/, "", $1); print $1, $4, $NF }'
}

declare -A xp_big xp_small ours_new ours_kept
for ((r = 1; r <= rounds; r++)); do
  for pair in $pairs; do
    name=${pair%%:*}
    xp_big[$name]+=" $(xplanet_ms "$name" 1440x720)"
    xp_small[$name]+=" $(xplanet_ms "$name" 16x8)"
  done
  for build in "${build_list[@]}"; do
    run=$(ours_run "$build" '^BM_(NewView|Frame)/projection:(1|4|7|10|11)/threads:1/')
    for pair in $pairs; do
      name=${pair%%:*} p=${pair##*:}
      ours_new[$build:$name]+=" $(echo "$run" | awk -v n="BM_NewView/projection:$p/threads:1/" 'index($1, n) == 1 { print $2 }')"
      ours_kept[$build:$name]+=" $(echo "$run" | awk -v n="BM_Frame/projection:$p/threads:1/" 'index($1, n) == 1 { print $2 }')"
    done
  done
done
median() { printf '%s\n' $1 | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fastest() { printf '%s\n' $1 | sort -n | head -1; }

clock=$([ "$perf_ok" = 1 ] && echo "processor time" || echo "wall time")
echo "map 1440x720, day/night (dark night), one core each (core $core), $rounds rounds taking turns"
echo "$clock; fastest run (median run); load average at the end $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for pair in $pairs; do
  name=${pair%%:*}
  big=$(median "${xp_big[$name]}") small=$(median "${xp_small[$name]}")
  big_min=$(fastest "${xp_big[$name]}") small_min=$(fastest "${xp_small[$name]}")
  awk -v n="$name" -v b="$big" -v s="$small" -v bm="$big_min" -v sm="$small_min" 'BEGIN {
    printf "  %-13s xplanet 1440x720 %6.1f (%6.1f) ms, 16x8 %6.1f (%6.1f) ms, render only %6.1f (%6.1f) ms\n",
      n, bm, b, sm, s, bm - sm, b - s }'
  for build in "${build_list[@]}"; do
    new=$(median "${ours_new[$build:$name]}") kept=$(median "${ours_kept[$build:$name]}")
    new_min=$(fastest "${ours_new[$build:$name]}") kept_min=$(fastest "${ours_kept[$build:$name]}")
    awk -v n="$build" -v o="$new" -v k="$kept" -v om="$new_min" -v km="$kept_min" \
      -v r="$(awk -v b="$big" -v s="$small" 'BEGIN { print b - s }')" \
      -v rm="$(awk -v b="$big_min" -v s="$small_min" 'BEGIN { print b - s }')" 'BEGIN {
      printf "    %-24s new view %6.2f (%6.2f) ms, %.3f (%.3f) of xplanet; kept view %5.2f (%5.2f) ms\n",
        n, om, o, om / rm, o / r, km, k }'
  done
done

# The memory floor, cold against cold: every projection's kept view on one core, shading 1.
build=${build_list[-1]}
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
echo "$build: slowest projection, kept view, shading 1, 1 thread: ${slow_name#BM_FrameCold/}"
awk -v ms="$slow_ms" -v w="$warm_ms" -v mb="$slow_mb" -v gbs="$read_gbs" 'BEGIN {
  floor = mb * 1048576 / (gbs * 1e9) * 1000
  printf "  touches %.1f MB of pages; one core reads %.2f GB/s from memory: floor %.2f ms\n", mb, gbs, floor
  printf "  cold frame %.2f ms, %.2f x the floor; back to back %.2f ms, %.2f x\n", ms, ms / floor, w, w / floor }'
