#!/usr/bin/env bash
# Times the stand-alone program on its main job: a command file that reads a
# two-column text file of 10^5, 10^6 and 10^7 rows (with a line count, since
# the reader stops at 2,000,000 rows without one) and writes it as EPS.
#
#   bench/batch_plot.sh [path to Ardeno] [row counts...]
#
# Uses build/Ardeno by default (build it Release for meaningful figures).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ardeno=$(realpath "${1:-$root/build/Ardeno}")
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000 10000000)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '%10s %10s %12s %12s\n' rows seconds "data MB" "eps MB"
for n in "${sizes[@]}"; do
  awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "%d %.6f\n", i, sin(i * 0.001) + (i % 7) * 0.01 }' > d.txt
  cat > b.com <<COM
ReadFile "d.txt" NColumns=2 XColumn=1 YColumn=2 NLines=$n
SendToEPSFile File="b.eps"
COM
  rm -f b.eps
  start=$(date +%s.%N)
  DISPLAY= "$ardeno" b.com > run.log || true
  end=$(date +%s.%N)
  [ -s b.eps ] || { echo "no EPS written for $n rows:"; cat run.log; exit 1; }
  printf '%10d %10.2f %12.1f %12.1f\n' "$n" "$(echo "$end - $start" | bc)" \
    "$(echo "$(stat -c %s d.txt) / 1048576" | bc -l)" "$(echo "$(stat -c %s b.eps) / 1048576" | bc -l)"
done
