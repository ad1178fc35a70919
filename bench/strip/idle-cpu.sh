#!/usr/bin/env bash
# What an idle program costs: starts each program given on the offscreen platform with a fresh
# home that shows only the clock strip (seconds not shown unless -s), lets start-up settle, then
# reads the CPU time of all its threads, and of its main thread alone, over a quiet window. The
# programs take turns, so builds compared in one run see the same machine.
#
# usage: bench/strip/idle-cpu.sh [-c CLOCKS] [-s] [-w SECONDS] [-r ROUNDS] PROGRAM...
# -s shows the seconds ("StripWindowShowSeconds"), so that every clock's text changes every second.
# A PROGRAM may carry arguments ("build/tests/strip/strip_preview 60000": the strip alone).
set -euo pipefail
clocks=3 window=30 rounds=3 settle=8 seconds=false
while getopts c:sw:r: opt; do
  case $opt in
  c) clocks=$OPTARG ;;
  s) seconds=true ;;
  w) window=$OPTARG ;;
  r) rounds=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-c CLOCKS] [-s] [-w SECONDS] [-r ROUNDS] PROGRAM..." >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The settings of a user who keeps only the strip open, with CLOCKS clocks.
settings() {
  local keys=(6104 4515 2933 77)
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">'
  echo '<plist version="1.0"><dict>'
  echo '<key>OpenClockStrip</key><true/><key>OpenQUorvane</key><false/>'
  echo "<key>StripWindowShowSeconds</key><$seconds/>"
  echo '<key>StripWindowClockItems</key><array>'
  for ((i = 0; i < clocks; i++)); do
    echo "<dict><key>Location</key><string>${keys[i % 4]}</string></dict>"
  done
  echo '</array></dict></plist>'
}

# "thread nanoseconds" for every thread of process $1: its time on a CPU so far.
cpu_threads() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(awk '{ print $1 }' "$t"/schedstat 2>/dev/null)"
  done
}

# Prints "all main" in per cent of one core for one run of program $1 in home $2.
# shellcheck disable=SC2086 # $program is the command and its arguments
measure() {
  local program=$1 home=$2
  mkdir -p "$home/.config/quorvane" "$home/run"
  chmod 700 "$home/run"
  settings >"$home/.config/quorvane/com.lomarvik.quorvane.plist"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=offscreen \
    $program >"$home/log" 2>&1 &
  local pid=$!
  sleep "$settle"
  cpu_threads $pid >"$home/cpu0"
  sleep "$window"
  cpu_threads $pid >"$home/cpu1"
  kill -TERM $pid
  wait $pid || true
  # Per thread: a thread that ended in the window (Qt's pool threads end after 30 s of rest)
  # is left out, one that began counts from zero.
  awk -v main=$pid -v w="$window" '
    NR == FNR { before[$1] = $2; next }
    $2 != "" { d = $2 - before[$1]; all += d; if ($1 == main) m = d }
    END { printf "%.4f %.4f\n", all / (w * 1e9) * 100, m / (w * 1e9) * 100 }
  ' "$home/cpu0" "$home/cpu1"
}

declare -A results
for ((r = 1; r <= rounds; r++)); do
  i=0
  for program in "$@"; do
    i=$((i + 1))
    results[$i]+="$(measure "$program" "$work/home$i-$r") "
  done
done

shown=$([ "$seconds" = true ] && echo "seconds shown" || echo "seconds not shown")
echo "idle CPU over ${window} s with ${clocks} clocks ($shown), only the strip shown: per cent of one core," \
  "median of $rounds runs (all threads, main thread)"
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
i=0
for program in "$@"; do
  i=$((i + 1))
  # shellcheck disable=SC2086
  all=$(printf '%s %s\n' ${results[$i]} | awk '{ print $1 }' | median)
  # shellcheck disable=SC2086
  main=$(printf '%s %s\n' ${results[$i]} | awk '{ print $2 }' | median)
  printf '%-60s %8s %8s\n' "$program" "$all" "$main"
done
