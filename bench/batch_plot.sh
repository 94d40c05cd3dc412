#!/usr/bin/env bash
# Times the stand-alone program on its main job beside its floor: a command
# file reads a two-column text file of 10^6 and 10^7 rows (with a line
# count, since the reader stops at 2,000,000 rows without one) and writes it
# as EPS; the floor (bench/eps_floor.cpp) writes the same bytes from the same
# file the fastest honest way. The two run one process after the other, in
# turn, REPS times each (default 5); the medians of wall time and the peak
# resident memory are printed with their ratios, and the floor's file is
# checked to equal the program's (creation date aside).
#
#   [REPS=n] bench/batch_plot.sh [path to Ardeno] [row counts...]
#
# Uses build/Ardeno by default and the floor programs of the same build
# (configure with -DCMAKE_BUILD_TYPE=Release -DARDENO_SANITIZE=OFF
# -DARDENO_BENCH=ON for meaningful figures).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ardeno=$(realpath "${1:-$root/build/Ardeno}")
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000 10000000)
reps=${REPS:-5}
source "$root/bench/bench_runs.sh"
eps_floor_programs "$ardeno"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Runs the program and the floor in turn, REPS times each, so that the load
# of the machine falls on both alike; sets at/ft (median seconds) and
# akb/fkb (largest peak resident memory, kB).
run_once() {   # run_once <output file> <command...>: prints "seconds kB"
  local out=$1
  shift
  rm -f "$out"
  /usr/bin/time -f '%e %M' -o time.txt "$@" > run.log 2>&1 || true
  [ -s "$out" ] || { echo "no EPS written by $1:" >&2; cat run.log >&2; exit 1; }
  tail -n 1 time.txt
}
measure() {
  local a=() f=() t kb
  akb=0 fkb=0
  for ((r = 0; r < reps; r++)); do
    read -r t kb < <(DISPLAY= run_once b.eps "$ardeno" b.com)
    a+=("$t")
    [ "$kb" -gt "$akb" ] && akb=$kb
    read -r t kb < <(run_once f.eps "$floor" d.txt probe f.eps)
    f+=("$t")
    [ "$kb" -gt "$fkb" ] && fkb=$kb
  done
  at=$(printf '%s\n' "${a[@]}" | median)
  ft=$(printf '%s\n' "${f[@]}" | median)
}

printf '%10s %9s %9s %7s %9s %9s %7s %9s\n' rows "Ardeno s" "floor s" ratio "Ardeno MB" "floor MB" ratio "B/point"
for n in "${sizes[@]}"; do
  awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "%d %.6f\n", i, sin(i * 0.001) + (i % 7) * 0.01 }' > d.txt
  cat > b.com <<COM
ReadFile "d.txt" NColumns=2 XColumn=1 YColumn=2 NLines=$n
SendToEPSFile File="b.eps"
COM
  "$probe" b.com b.eps probe > probe.log 2>&1 || { echo "probe failed for $n rows:"; cat probe.log; exit 1; }
  measure
  cmp -s <(grep -av '^%%CreationDate' b.eps) <(grep -av '^%%CreationDate' f.eps) ||
    { echo "the floor's EPS differs from Ardeno's for $n rows"; exit 1; }
  printf '%10d %9.2f %9.2f %7.2f %9.1f %9.1f %7.2f %9.1f\n' "$n" "$at" "$ft" "$(echo "$at / $ft" | bc -l)" \
    "$(echo "$akb / 1024" | bc -l)" "$(echo "$fkb / 1024" | bc -l)" "$(echo "$akb / $fkb" | bc -l)" \
    "$(echo "$akb * 1024 / $n" | bc -l)"
done
