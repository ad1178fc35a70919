#!/usr/bin/env bash
# The projection switch of several builds on a real X server, the builds taking turns: each run
# starts every build's bench_map_switch once, in a rotating order, each on an Xvfb of its own.
# Prints each run's median per build, then per build the median and the 90th percentile of every
# key of every run, with the load average at the start and the end.
#
# usage: bench/map/compare-switch.sh [-n RUNS (5)] [-r ROUNDS (2)] BUILD...   (build folders)
# Run it under taskset to keep it, Xvfb included, on the processors given.
set -uo pipefail
runs=5 rounds=2
while getopts n:r: o; do
  case $o in n) runs=$OPTARG ;; r) rounds=$OPTARG ;; *) exit 2 ;; esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] [-r ROUNDS] BUILD..." >&2; exit 2; }
builds=()
for b in "$@"; do builds+=("$(realpath "$b")"); done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo "start $(date -u +%FT%TZ), load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors allowed"
for ((run = 1; run <= runs; ++run)); do
  line="run $run:"
  for ((k = 0; k < ${#builds[@]}; ++k)); do
    i=$(((k + run - 1) % ${#builds[@]}))
    out=$(QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" \
      "${builds[$i]}/bench/map/bench_map_switch" "$rounds" --raw 2>/dev/null)
    grep -o 'raw:.*' <<<"$out" | cut -c5- | tr ' ' '\n' | grep . >>"$scratch/$i"
    line+="  [$i] $(grep -o 'every switch: median [0-9.]*' <<<"$out" | awk '{print $4}')"
  done
  echo "$line ms"
done
for ((i = 0; i < ${#builds[@]}; ++i)); do
  sort -g "$scratch/$i" | awk -v name="[$i] ${builds[$i]}" '
    { v[NR] = $1 }
    END {
      if (!NR) { print name ": no keys"; exit }
      m = int(0.5 * NR + 0.999999); p = int(0.9 * NR + 0.999999)
      printf "%s: median %.2f  p90 %.2f  largest %.2f ms over %d keys\n", name, v[m], v[p], v[NR], NR
    }'
done
echo "end $(date -u +%FT%TZ), load $(cut -d' ' -f1-3 /proc/loadavg)"
