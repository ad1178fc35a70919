#!/usr/bin/env bash
# Key to repainted list, two builds of bench_locations taking turns, so that both see the same
# machine: ROUNDS runs of each (default 3), every run REPETITIONS repetitions (default 15). Prints
# per key the median over the runs of each run's first repetition and of each run's median, wall
# and processor time, in ms, and each build's slowest key (by median), the first letters included.
#
# usage: bench/locations/compare-search.sh OLD/bench_locations NEW/bench_locations [ROUNDS] [REPETITIONS]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD NEW [ROUNDS] [REPETITIONS]" >&2; exit 2; }
old=$1 new=$2 rounds=${3:-3} repetitions=${4:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((r = 1; r <= rounds; r++)); do
  QT_QPA_PLATFORM=offscreen "$old" "$repetitions" 2>/dev/null | grep ' first ' >"$work/old$r"
  QT_QPA_PLATFORM=offscreen "$new" "$repetitions" 2>/dev/null | grep ' first ' >"$work/new$r"
done
echo "load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
# Each line: "  WORD... TYPED... first F median M largest L before the repaint B processor P";
# the key is the text typed, the fields after it are read from the end.
summary() {
  awk '
    { n = NF; key = ""; for (i = 1; i <= n - 12; i++) key = key (key == "" ? "" : " ") $i
      k[FNR] = key; first[FNR] = first[FNR] " " $(n - 10); wall[FNR] = wall[FNR] " " $(n - 8)
      cpu[FNR] = cpu[FNR] " " $n; rows = FNR }
    function med(s,   a, m, i, j, t) { m = split(s, a, " ")
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return a[int((m + 1) / 2)] }
    END { for (i = 1; i <= rows; i++) printf "%s\t%s\t%s\t%s\n", k[i], med(first[i]), med(wall[i]), med(cpu[i]) }
  ' "$@"
}
summary "$work"/old* >"$work/old"
summary "$work"/new* >"$work/new"
printf '%-22s %10s %10s %10s %10s %10s %10s\n' "word, typed" "old first" "old wall" "old cpu" \
  "new first" "new wall" "new cpu"
paste "$work/old" "$work/new" |
  awk -F'\t' '{ printf "%-22s %10s %10s %10s %10s %10s %10s\n", $1, $2, $3, $4, $6, $7, $8 }'
paste "$work/old" "$work/new" | awk -F'\t' '
  $3 > ow { ow = $3; ok = $1 } $7 > nw { nw = $7; nk = $1 }
  END { printf "slowest key: old %s ms (%s), new %s ms (%s)\n", ow, ok, nw, nk }'
