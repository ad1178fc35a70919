#!/usr/bin/env bash
# Our map frame against xplanet's, and our almanac month against python3-ephem's, in one run,
# so the ratios compare like with like on whatever machine runs it.
# Usage: bench/compare-peers.sh [build folder, default build]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build}"
echo "== map frame: ours against xplanet =="
"$here/map/compare-xplanet.sh" "$build"
echo
echo "== almanac month: ours against python3-ephem =="
"$here/astronomy/compare-ephem.sh" "$build"
