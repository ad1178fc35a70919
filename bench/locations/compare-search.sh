#!/usr/bin/env bash
# Key to repainted list, two builds of bench_locations taking turns, so that both see the same
# machine: ROUNDS runs of each (default 3), every run REPETITIONS repetitions (default 15). Prints
# per key the median over the runs of each run's first repetition and of each run's median, wall
# and processor time, in ms, and each build's slowest key (by median, and by first repetition),
# the first letters included; the load average before and after.
#
# usage: bench/locations/compare-search.sh [--xcb] [--user-places N] [--plain | --plain-list] OLD NEW [ROUNDS] [REPETITIONS]
#   --xcb            on a real X server: the runs share one Xvfb (xvfb-run), platform xcb
#   --user-places N  each run with a user place file of N generated places
#   --plain          a third column, taking its turn: NEW's reference list (bench_locations --plain);
#                    --plain-list the same through a list view (bench_locations --plain-list)
set -euo pipefail
xcb=0 plain=0 plainFlag=--plain user=()
while [ $# -gt 0 ]; do
  case $1 in
    --xcb) xcb=1; shift ;;
    --plain | --plain-list) plain=1; plainFlag=$1; shift ;;
    --user-places) user=(--user-places "$2"); shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { echo "usage: $0 [--xcb] [--user-places N] [--plain | --plain-list] OLD NEW [ROUNDS] [REPETITIONS]" >&2; exit 2; }
if [ "$xcb" = 1 ] && [ -z "${QUORVANE_IN_XVFB:-}" ]; then
  args=()
  [ "$plain" = 1 ] && args+=("$plainFlag")
  exec env QUORVANE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --xcb "${args[@]}" "${user[@]}" "$@"
fi
platform=offscreen
[ "$xcb" = 1 ] && platform=xcb
old=$1 new=$2 rounds=${3:-3} repetitions=${4:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
labels=(old new)
[ "$plain" = 1 ] && labels+=(plain)
echo "platform $platform ${user[*]}; load before the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; r++)); do
  for label in "${labels[@]}"; do
    case $label in
      old) run=("$old") ;;
      new) run=("$new") ;;
      plain) run=("$new" "$plainFlag") ;;
    esac
    QT_QPA_PLATFORM=$platform "${run[@]}" "${user[@]}" "$repetitions" 2>/dev/null | grep ' first .* processor ' >"$work/$label$r"
  done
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
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
      return a[int((m + 1) / 2)] }
    END { for (i = 1; i <= rows; i++) printf "%s\t%s\t%s\t%s\n", k[i], med(first[i]), med(wall[i]), med(cpu[i]) }
  ' "$@"
}
header="word, typed"
for label in "${labels[@]}"; do
  summary "$work/$label"[0-9]* >"$work/$label"
  header="$header|$label first|$label wall|$label cpu"
done
files=()
for label in "${labels[@]}"; do files+=("$work/$label"); done
echo "$header" | awk -F'|' '{ printf "%-22s", $1; for (i = 2; i <= NF; i++) printf " %11s", $i; print "" }'
paste "${files[@]}" | awk -F'\t' '
  { printf "%-22s", $1; for (i = 1; i <= NF; i += 4) printf " %11s %11s %11s", $(i + 1), $(i + 2), $(i + 3); print "" }'
for label in "${labels[@]}"; do
  awk -F'\t' -v label="$label" '
    $3 + 0 > w { w = $3 + 0; wk = $1 } $2 + 0 > f { f = $2 + 0; fk = $1 }
    END { printf "slowest key, %s: median %s ms (%s), first repetition %s ms (%s)\n", label, w, wk, f, fk }' "$work/$label"
done
