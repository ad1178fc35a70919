#!/usr/bin/env bash
# One month of almanac work for one place, ours (bench/astronomy, BM_MonthOfAlmanac) against
# python3-ephem doing the same month (ephem_month.py), in one run; prints both and the ratio.
# Usage: bench/astronomy/compare-ephem.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
if ! /usr/bin/python3 -c 'import ephem' 2>/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends python3-ephem
fi
cmake --build "$build" --target bench_astronomy >/dev/null
ours=$("$build/bench/astronomy/bench_astronomy" --benchmark_filter='^BM_MonthOfAlmanac$' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json |
  /usr/bin/python3 -c '
import json, sys
runs = json.load(sys.stdin)["benchmarks"]
median = next(r for r in runs if r.get("aggregate_name") == "median")
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[median["time_unit"]]
print("%.3f" % (median["real_time"] * scale))')
read -r theirs found < <(/usr/bin/python3 bench/astronomy/ephem_month.py)
/usr/bin/python3 - "$ours" "$theirs" "$found" <<'PY'
import sys
ours, theirs, found = float(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
print("almanac month (New York, March 2026: 372 searches and four phases)")
print("  ours (bench_astronomy BM_MonthOfAlmanac, median of 5): %8.3f ms" % ours)
print("  python3-ephem (ephem_month.py, %s events, median of 5): %8.3f ms" % (found, theirs))
print("  python3-ephem / ours: %.1f" % (theirs / ours))
PY
