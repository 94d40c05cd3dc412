#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz, in one build step, then for each
# target (one a core side by side, as many as the memory holds at their
# limit of 2 GiB each; ARDENO_FUZZ_JOBS sets fewer):
#   1. replays every input committed under tests/fuzz/corpus/<target> (and,
#      for the command targets, the example command files) once each;
#   2. fuzzes it for ARDENO_FUZZ_SECONDS seconds (default 50; 0 replays
#      only), starting from those inputs and what earlier runs kept in
#      build-fuzz/corpus/<target>, with tests/fuzz/<target>.dict as its
#      dictionary when there is one.
# The test command's run: ARDENO_FUZZ_RUNS=1 scripts/fuzz.sh fuzzes each
# target for a fixed count of inputs (fixed_runs below, about ten seconds on
# one core, times ARDENO_FUZZ_RUNS) from the fixed seed ARDENO_FUZZ_SEED
# (12345 by default), starting from the committed inputs alone, so that every
# run tries the same inputs whatever the machine's speed or load, and a
# failure it finds comes back on the next run (scripts/fuzz_fixed_run.sh
# says what that takes; the checks fuzz.fixed_run_repeats* of the fuzz
# build, run here first, hold it).
# Any crash, leak, sanitizer report or hang fails the script, and is shown
# with the input it was found on (saved under build-fuzz/artifacts/<target>,
# or build-fuzz/fixed/<target>/artifacts by a fixed run) and the command
# line that replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/test_common.sh
build="${ARDENO_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${ARDENO_FUZZ_SECONDS:-50}"
case "$seconds" in
  '' | *[!0-9]*) echo "fuzz: ARDENO_FUZZ_SECONDS must be a whole number of seconds, not '$seconds'"; exit 2 ;;
esac

targets=()
for src in tests/fuzz/fuzz_*.cpp; do
  [ -e "$src" ] && targets+=("$(basename "$src" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets"; exit 0; }

# ARDENO_FUZZ_STEPS: "build" builds the targets and stops; "run" runs the
# targets an earlier "build" left in the build folder; both by default.
# (scripts/test.sh builds them while its tests run, then runs them.)
steps="${ARDENO_FUZZ_STEPS:-build run}"
case "$steps" in
  "build run" | build | run) ;;
  *) echo "fuzz: ARDENO_FUZZ_STEPS must be 'build', 'run' or 'build run', not '$steps'"; exit 2 ;;
esac

if [ "$steps" != run ]; then
  stage "fuzz build"
  # -O1 with line tables only, as fuzzers are usually built: the reports
  # still name file and line, and the build costs much less than -O2 -g.
  # The compiles go through scripts/fuzz_compile.sh (and ccache when there),
  # which names the sources relative to the build, through the link
  # $build/source: the program is then the same whatever folders the
  # checkout and the build are in, and so is what a fixed run tries.
  mkdir -p "$build"
  ln -sfn "$root" "$build/source"
  compile=("$root/scripts/fuzz_compile.sh" "$(pwd -P)" "$(cd "$build" && pwd -P)")
  CC=clang CXX=clang++ configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DARDENO_FUZZ=ON -DARDENO_SANITIZE=ON -DARDENO_BENCH=OFF \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_COMPILER_LAUNCHER="$(IFS=';'; echo "${compile[*]}")" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(IFS=';'; echo "${compile[*]}")" \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link -ffile-compilation-dir=." \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -ffile-compilation-dir=. -Xclang -fno-pch-timestamp"
  cmake --build "$build" -j "$(nproc)" --target fuzz_all
fi
if [ "$steps" = build ]; then
  stage ""
  exit 0
fi
for t in "${targets[@]}"; do
  if [ ! -x "$build/tests/fuzz/$t" ]; then
    echo "fuzz: $build/tests/fuzz/$t is not built (ARDENO_FUZZ_STEPS=build first)"
    exit 1
  fi
done

stage "fuzz run"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
# An input that runs for half a minute is a hang: the slowest committed
# inputs (a page printed a metre wide) take about five seconds on a loaded
# machine.
limits=(-timeout=30 -rss_limit_mb=2048)
runs_factor="${ARDENO_FUZZ_RUNS:-}"
case "$runs_factor" in
  '' | [1-9] | [1-9][0-9]) ;;
  *) echo "fuzz: ARDENO_FUZZ_RUNS must be a whole number from 1 to 99, not '$runs_factor'"; exit 2 ;;
esac
fuzz_seed="${ARDENO_FUZZ_SEED:-12345}"
# Inputs a target tries in a fixed run: about ten seconds on one core.
declare -A fixed_runs=(
  [fuzz_axis_formula]=6000 [fuzz_command]=700 [fuzz_command_output]=300
  [fuzz_formula]=70000 [fuzz_level_lists]=80000 [fuzz_lut_file]=8000
  [fuzz_net_frame]=1700 [fuzz_page_files]=35000 [fuzz_read_binary]=12000
  [fuzz_read_gif]=10000 [fuzz_read_text]=100000 [fuzz_read_tiff]=7000
  [fuzz_saved_plot]=5000 [fuzz_server_dispatch]=1000 [fuzz_surface]=25000
)
# What a failed run of target $1 left: the seed of the run, the input
# libFuzzer saved for each crash, leak, time-out, memory overrun or exit of
# the target (each target has its own folder), printed with its contents
# and the line that replays it, so that a finding of a run in CI can be
# replayed from its log alone. A target never ends the process on its own:
# the commands that quit by design are kept out by the harness
# (tests/fuzz/ends_program.h), so an exit is a finding.
show_findings() {
  local t=$1 artifacts=$2 program=$3 log=$4 f
  grep -E '^(INFO: Seed: |Running: |Test unit written to |Base64: |==[0-9]+== ?(ERROR|AddressSanitizer: hard rss limit)|ALARM: |SUMMARY: )' "$log" | tail -n 20 || true
  for f in "$artifacts"/*; do
    [ -f "$f" ] || continue
    echo "fuzz: $t input saved as $f ($(wc -c <"$f") bytes); replay with"
    echo "  $program ${limits[*]} $f"
    echo "fuzz: its contents (base64):"
    base64 -w 76 "$f" | head -n 200
    echo "fuzz: its contents as text:"
    head -c 4000 "$f" | cat -v
    echo
  done
}
# One target: replay, then fuzz. Prints what it did; fails on any finding.
fuzz_target() {
  local t=$1 program log seeds inputs corpus seed_dir dict artifacts
  program="$build/tests/fuzz/$t"
  log="$build/$t.log"
  artifacts="$build/artifacts/$t"
  rm -rf "$artifacts"
  mkdir -p "$artifacts"
  # Whole paths: a target may change its working directory.
  seeds=()
  [ -d "$root/tests/fuzz/corpus/$t" ] && seeds+=("$root/tests/fuzz/corpus/$t")
  case "$t" in
    fuzz_command | fuzz_command_output) seeds+=("$root/examples") ;;
  esac
  # In the order of bytes, whatever the caller's locale: a fixed run starts
  # from its inputs in the order given.
  inputs=()
  if [ ${#seeds[@]} -gt 0 ]; then
    while IFS= read -r -d '' f; do inputs+=("$f"); done \
      < <(find "${seeds[@]}" -maxdepth 1 -type f \( -path "$root/tests/*" -o -name '*.com' \) -print0 | LC_ALL=C sort -z)
  fi

  # The committed inputs, each run once.
  if [ ${#inputs[@]} -gt 0 ]; then
    echo "fuzz: $t replays ${#inputs[@]} inputs"
    if ! timeout -k 5 600 "$program" "${limits[@]}" -artifact_prefix="$artifacts/" "${inputs[@]}" >"$log" 2>&1; then
      echo "fuzz: $t FAILED on a committed input (log $log)"
      tail -n 40 "$log"
      show_findings "$t" "$artifacts" "$program" "$log"
      return 1
    fi
  fi
  [ "$seconds" -gt 0 ] || return 0

  dict=""
  [ -e "$root/tests/fuzz/$t.dict" ] && dict="$root/tests/fuzz/$t.dict"
  if [ -n "$runs_factor" ]; then
    # A fixed run starts from the committed inputs only, in a folder of
    # its own made afresh (the corpus longer runs built, and the committed
    # one, stay as they are), under the conditions that make it repeat
    # itself (scripts/fuzz_fixed_run.sh).
    local runs=$((${fixed_runs[$t]:-2000} * runs_factor)) work="$build/fixed/$t"
    echo "fuzz: $t for $runs inputs from seed $fuzz_seed"
    if timeout -k 5 $((600 * runs_factor)) bash "$root/scripts/fuzz_fixed_run.sh" "$work" "$program" \
         "$fuzz_seed" "$runs" "$dict" "${inputs[@]}" >>"$log" 2>&1; then
      tail -n 3 "$log"
      return 0
    fi
    echo "fuzz: $t FAILED (log $log)"
    tail -n 40 "$log"
    show_findings "$t" "$work/artifacts" "$program" "$log"
    return 1
  fi

  corpus="$build/corpus/$t"
  seed_dir="$build/seeds/$t"
  rm -rf "$seed_dir"
  mkdir -p "$corpus" "$seed_dir"
  [ ${#inputs[@]} -gt 0 ] && cp "${inputs[@]}" "$seed_dir/"
  echo "fuzz: $t for ${seconds}s"
  # New inputs go to the first directory; the outer limit only catches a
  # fuzzer that does not stop by itself.
  local dict_option=()
  [ -n "$dict" ] && dict_option=(-dict="$dict")
  if timeout -k 5 $((seconds + 60)) "$program" -max_total_time="$seconds" -max_len=70000 "${limits[@]}" \
       "${dict_option[@]}" -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seed_dir" >>"$log" 2>&1; then
    tail -n 3 "$log"
  else
    echo "fuzz: $t FAILED (log $log)"
    tail -n 40 "$log"
    show_findings "$t" "$artifacts" "$program" "$log"
    return 1
  fi
}

# Targets run side by side, each on one core, each printing when done.
# Each may use up to its memory limit (-rss_limit_mb above, with some room
# for the script and the system), hence no more at once than the memory
# available holds.
parallel="${ARDENO_FUZZ_JOBS:-$(nproc)}"
mem_cap=$(awk '/^MemAvailable:/ { n = int($2 / (2560 * 1024)); print (n < 1 ? 1 : n) }' /proc/meminfo)
[ "$parallel" -le "$mem_cap" ] || parallel=$mem_cap
declare -A running=()
finish() {  # pid exit-status: shows the output of the target run by pid
  [ "$2" = 0 ] || status=1
  cat "$build/${running[$1]}.out"
  unset "running[$1]"
}
# The checks of the fuzz build itself (a fixed run repeats itself) run first,
# side by side with the targets.
build_checks() { cd "$build" && ctest --output-on-failure -R '^fuzz\.'; }
for t in fuzz-checks "${targets[@]}"; do
  while [ ${#running[@]} -ge "$parallel" ]; do
    rc=0
    wait -n -p done_pid "${!running[@]}" || rc=$?
    finish "$done_pid" "$rc"
  done
  if [ "$t" = fuzz-checks ]; then
    (build_checks) >"$build/$t.out" 2>&1 &
  else
    fuzz_target "$t" >"$build/$t.out" 2>&1 &
  fi
  running[$!]=$t
done
for pid in "${!running[@]}"; do
  rc=0
  wait "$pid" || rc=$?
  finish "$pid" "$rc"
done
stage ""
exit $status
