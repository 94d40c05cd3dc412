#!/usr/bin/env bash
# Whole runs of the stand-alone program with marks beside the same runs with
# a line, the floor of the line (bench/eps_floor.cpp, which writes the line
# plot's bytes the fastest honest way) and, when it is installed, gnuplot
# with the same data as points and as lines. A command file reads a
# two-column text file and writes EPS, once with its line and once with
# crosses of size 3 and no line. The runs go in turn, REPS times each
# (default 5), and the medians of CPU seconds (user + system: the machine
# may be loaded) are printed with the ratios: marks to line and gnuplot's
# marks to ours (medians of the ratios within each round), and marks to the
# floor (of the medians).
#
#   [REPS=n] bench/batch_marks.sh [path to Ardeno] [row counts...]
#
# Uses build/Ardeno by default and the floor programs of the same build
# (configure with -DCMAKE_BUILD_TYPE=Release -DARDENO_SANITIZE=OFF
# -DARDENO_BENCH=ON for meaningful figures).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ardeno=$(realpath "${1:-$root/build/Ardeno}")
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 100000 1000000)
reps=${REPS:-5}
source "$root/bench/bench_runs.sh"
eps_floor_programs "$ardeno"
gnuplot=$(command -v gnuplot || true)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cpu_once() {   # cpu_once <output file> <command...>: prints user + system seconds
  local out=$1 t
  shift
  rm -f "$out"
  # The shell's own account of its children, to the millisecond (time(1)
  # prints hundredths, too coarse for runs of a few hundredths).
  t=$( { "$@" > run.log 2>&1 || true; }; times)
  [ -s "$out" ] || { echo "no output written by $1:" >&2; cat run.log >&2; exit 1; }
  echo "$t" | tail -n 1 | awk '{ n = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); n += p[1] * 60 + p[2] } print n }'
}

printf '%10s %9s %9s %9s %7s %7s %9s %9s %8s\n' rows "line s" "marks s" "floor s" "m/line" "m/floor" \
  "gp line" "gp marks" "gp/marks"
for n in "${sizes[@]}"; do
  awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "%d %.6f\n", i, sin(i * 0.001) + (i % 7) * 0.01 }' > d.txt
  read_line="ReadFile \"d.txt\" NColumns=2 XColumn=1 YColumn=2 NLines=$n"
  printf '%s\nSendToEPSFile File="l.eps"\n' "$read_line" > l.com
  printf '%s\nLineStyle Curve=1 NoLine\nMarkStyle Curve=1 Cross Size=3\nSendToEPSFile File="m.eps"\n' \
    "$read_line" > m.com
  printf 'set terminal postscript eps\nset output "gl.eps"\nplot "d.txt" using 1:2 with lines notitle\n' > gl.gp
  printf 'set terminal postscript eps\nset output "gm.eps"\nplot "d.txt" using 1:2 with points pt 1 notitle\n' > gm.gp
  "$probe" l.com l.eps probe > probe.log 2>&1 || { echo "probe failed for $n rows:"; cat probe.log; exit 1; }
  l=() m=() f=() gl=() gm=() ml=() gmm=()
  for ((r = 0; r < reps; r++)); do
    l+=("$(DISPLAY= cpu_once l.eps "$ardeno" l.com)")
    m+=("$(DISPLAY= cpu_once m.eps "$ardeno" m.com)")
    f+=("$(cpu_once f.eps "$floor" d.txt probe f.eps)")
    # The ratios are taken within a round, whose runs follow one another,
    # and their medians printed: a virtual machine's speed drifts from one
    # minute to the next, and a ratio of medians from different rounds
    # carries that drift.
    ml+=("$(echo "${m[r]} / (${l[r]} + 0.0001)" | bc -l)")
    if [ -n "$gnuplot" ]; then
      gl+=("$(cpu_once gl.eps "$gnuplot" gl.gp)")
      gm+=("$(cpu_once gm.eps "$gnuplot" gm.gp)")
      gmm+=("$(echo "${gm[r]} / (${m[r]} + 0.0001)" | bc -l)")
    fi
  done
  lt=$(printf '%s\n' "${l[@]}" | median)
  mt=$(printf '%s\n' "${m[@]}" | median)
  ft=$(printf '%s\n' "${f[@]}" | median)
  glt=- gmt=- gr=-
  if [ -n "$gnuplot" ]; then
    glt=$(printf '%s\n' "${gl[@]}" | median)
    gmt=$(printf '%s\n' "${gm[@]}" | median)
    gr=$(printf '%.2f' "$(printf '%s\n' "${gmm[@]}" | median)")
  fi
  printf '%10d %9.3f %9.3f %9.3f %7.2f %7.2f %9s %9s %8s\n' "$n" "$lt" "$mt" "$ft" \
    "$(printf '%s\n' "${ml[@]}" | median)" "$(echo "$mt / ($ft + 0.0001)" | bc -l)" "$glt" "$gmt" "$gr"
done
[ -n "$gnuplot" ] || echo "(gnuplot is not installed: apt-get install gnuplot-nox for its columns)"
