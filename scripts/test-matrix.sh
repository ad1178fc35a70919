#!/usr/bin/env bash
# Runs the whole suite of a build (default: build) again at instants spread over a day and a
# year (libfaketime), in two time zones, in two locales and without the CPU's wide vector paths,
# and lists what failed where. A test whose outcome depends on any of these is a fault of the
# test. Not part of CI (it runs the suite some thirty times); run it after touching tests that
# read the clock, the locale or pixels.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# The build's packages and the locales (for the C library too, or Qt falls back to C).
scripts/install-deps.sh
if ! dpkg-query -W -f='${Status}' faketime 2>/dev/null | grep -q 'install ok installed'; then
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends faketime
fi
faketime_lib=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime.so.1$' | head -n 1)

# Instants (GMT) chosen at edges: a year's turn, the two European and American changes of
# clocks, a minute's last seconds, midsummer noon and a leap day's eve.
instants=(
  "2026-12-31 23:59:57"
  "2026-03-29 00:59:50"
  "2026-06-21 12:00:00"
  "2026-11-01 05:59:55"
  "2027-02-28 23:59:40"
  "2026-09-15 17:42:58"
)
zones=(UTC Pacific/Auckland)
locales=(C.UTF-8 de_DE.UTF-8)

log=$(mktemp -d)
summary=()
run() {
  local label=$1
  shift
  if env "$@" ctest --test-dir "$build" --parallel "$(nproc)" --timeout 600 \
    >"$log/run.txt" 2>&1; then
    summary+=("pass  $label")
  else
    summary+=("FAIL  $label")
    # ctest's closing list, "\t 12 - program.Suite.Case (Failed)", or else its last line.
    local failed
    failed=$(sed -n '/The following tests FAILED/,$p' "$log/run.txt" | sed -nE 's/^\s+[0-9]+ - /        /p')
    summary+=("${failed:-        $(tail -n 1 "$log/run.txt")}")
  fi
}

for t in "${instants[@]}"; do
  for z in "${zones[@]}"; do
    for l in "${locales[@]}"; do
      # The monotonic clock stays real, so Qt's timers and waits keep their lengths.
      run "$t GMT, TZ=$z, $l" LD_PRELOAD="$faketime_lib" FAKETIME_FMT=%s \
        FAKETIME="@$(date -u -d "$t" +%s)" FAKETIME_DONT_FAKE_MONOTONIC=1 TZ="$z" LANG="$l" LC_ALL="$l"
    done
  done
done
run "now, without AVX-512, AVX2 and SSE4" QT_NO_CPU_FEATURE="avx512f avx2 sse4.2 sse4.1"
run "now, ja_JP.UTF-8" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

printf '%s\n' "${summary[@]}"
rm -rf "$log"
! printf '%s\n' "${summary[@]}" | grep -q '^FAIL'
