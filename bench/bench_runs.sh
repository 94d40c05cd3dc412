# Shell helpers of the whole-run benchmarks (sourced, not run).

# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# eps_floor_programs <path to Ardeno>: sets floor and probe to the floor
# programs of the same build, or stops when they were not built.
eps_floor_programs() {
  floor=$(dirname "$1")/bench/bench_eps_floor
  probe=$(dirname "$1")/bench/bench_eps_floor_probe
  local p
  for p in "$floor" "$probe"; do
    [ -x "$p" ] || { echo "missing $p (build with -DARDENO_BENCH=ON)"; exit 1; }
  done
}
