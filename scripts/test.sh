#!/usr/bin/env bash
# Installs what is missing for the build and the tests (scripts/setup.sh
# test, which also generates the tests' locales), builds with
# AddressSanitizer and UndefinedBehaviorSanitizer and warnings as errors,
# and runs every test through CTest, with four Xvfb servers (24-bit
# TrueColor, 8-bit PseudoColor, 16-bit TrueColor and 8-bit GrayScale) for
# display tests. Then the display tests run once more in a build without
# sanitizers (a use of freed memory that the sanitizer's quarantine hides
# crashes there), and the fuzz targets replay their corpora and fuzz a
# fixed count of inputs from a fixed seed each (ARDENO_FUZZ_RUNS=1, so
# every run tries the same inputs; scripts/fuzz.sh alone runs longer).
# No test may skip: an unmet need fails it (ARDENO_TEST_STRICT).
# Every stage runs; the script fails when one of them failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh test

source scripts/test_common.sh

build="${ARDENO_TEST_BUILD:-$root/build-test}"
plain="${ARDENO_PLAIN_BUILD:-$root/build-plain}"
jobs=$(nproc)
# The benchmarks are built (not run) in the plain build below.
# The sanitizer build keeps line tables only (-g1): its reports still name
# file and line, and describing every variable and type (-g) was a large
# part of the build. Warnings do not depend on it.
# Both builds link with lld (ARDENO_LINKER; scripts/setup.sh installs it):
# their 134 programs took 71 CPU-s and 160 s of wall time to link with the
# default linker, 37 CPU-s and 65 s with lld (a link waits on the writes of
# its program, up to a hundred megabytes under the sanitizers).
stage "sanitizer build"
configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARDENO_SANITIZE=ON -DARDENO_WERROR=ON \
  -DARDENO_BENCH=OFF -DARDENO_LINKER=lld \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  "${launcher[@]}"
cmake --build "$build" -j "$jobs"
stage "plain display configure"
# The plain build and then the fuzz build run behind the sanitizer tests,
# at the lowest priority (nice 19): they take the cores the tests leave
# idle (tests wait on events, never on time), and each is waited for, its
# output shown, before its own tests. The fuzz build starts when the plain
# build has ended (side by side, it would slow the one the next tests wait
# for); what is left of it then runs behind the plain display tests. On
# two cores without ccache the cores are busy from the first compile to the
# last fuzz input (each stage's CPU-s are about twice its wall time): the
# plain build takes what the sanitizer tests leave for all of their run and
# the fuzz build ends during the plain display tests, so there the whole
# command takes about its CPU time over two, and only less work shortens
# it, not more of the tests at once.
#
# The plain build: the display test programs and what they run, optimised
# as users build them but without debug information, tests at -O0; and the
# benchmark programs, built only, so that a change that breaks one shows
# here. Warnings fail the build above; here they are only shown.
configure "$plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARDENO_SANITIZE=OFF -DARDENO_WERROR=OFF \
  -DARDENO_BENCH=ON -DARDENO_LINKER=lld -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DARDENO_TEST_COMPILE_OPTIONS=-O0 "${launcher[@]}"
fuzz=0
if [ -x "$root/scripts/fuzz.sh" ] && [ "${ARDENO_SKIP_FUZZ:-0}" != 1 ]; then
  fuzz=1
fi
declare -A behind=() behind_start=()
# `start_behind NAME COMMAND...` starts COMMAND in a session of its own (so
# that it can be ended whole), its output to a log in $build.
behind_log() { echo "$build/${1// /-}.log"; }
start_behind() {
  local name=$1
  shift
  behind_start[$name]=$(date +%s)
  setsid -w nice -n 19 "$@" >"$(behind_log "$name")" 2>&1 </dev/null &
  behind[$name]=$!
}
# `wait_behind NAME` waits for it, shows its output and fails when it failed.
wait_behind() {
  local name=$1 rc=0
  wait "${behind[$name]}" || rc=$?
  unset 'behind[$name]'
  cat "$(behind_log "$name")"
  echo "build: $name took $(($(date +%s) - behind_start[$name])) s wall in all, behind the tests"
  if [ "$rc" != 0 ]; then
    echo "build: $name FAILED (exit $rc)"
    return 1
  fi
}
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  # The session's group, or the process alone if it has not made it yet.
  for p in "${behind[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT
# The plain build holds a lock (an open file that its processes inherit)
# until its last process has ended; the fuzz build waits for it.
behind_lock="$build/behind-builds.lock"
exec {lock_fd}>"$behind_lock"
flock -x "$lock_fd"
start_behind "plain display build" cmake --build "$plain" -j "$jobs" --target display_tests bench_programs
exec {lock_fd}>&-
if [ "$fuzz" = 1 ]; then
  start_behind "fuzz build" flock -x "$behind_lock" env ARDENO_FUZZ_STEPS=build bash "$root/scripts/fuzz.sh"
fi

stage "Xvfb servers"
start_xvfb() {  # depth variable [Xvfb arguments] -> sets the variable to the display name
  local depth=$1 var=$2 ready n
  shift 2
  # The server takes a free display number of its own and writes it once it
  # accepts connections; end of file there when it could not start.
  ready=$(mktemp -u) && mkfifo -m 600 "$ready" || return 1
  Xvfb -displayfd 3 -screen 0 "1280x1024x$depth" -nolisten tcp -noreset "$@" 3>"$ready" >/dev/null 2>&1 &
  local pid=$!
  read -r n <"$ready" || n=
  rm -f "$ready"
  if [ -z "$n" ]; then
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  pids+=("$pid"); printf -v "$var" ':%s' "$n"
}
start_xvfb 24 ARDENO_XVFB24
start_xvfb 8 ARDENO_XVFB8
start_xvfb 16 ARDENO_XVFB16
start_xvfb 8 ARDENO_XVFBGRAY -cc 1  # GrayScale default visual
export ARDENO_XVFB24 ARDENO_XVFB8 ARDENO_XVFB16 ARDENO_XVFBGRAY
unset DISPLAY

# A test whose display, tool, locale or device file is missing fails here
# instead of skipping.
export ARDENO_TEST_STRICT=1

# The sanitizers print the frames of a report as program and offset
# (symbolize=0), and scripts/symbolize_frames.sh names them in the output
# of the sanitizer tests: a process that ends with leaks of the X libraries
# and Motif would otherwise read the debug information of every object it
# has loaded, a third of a second, to match them with tests/lsan.supp,
# whose entries name libraries, which needs no symbols. The display tests
# of test_app took 5 to 11 % less CPU time so, the same leaks reported.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

# CTest starts first the tests that took longest on the build's earlier
# runs (Testing/Temporary/CTestCostData.txt); a new build has no such
# record, and its longest tests, started late, would hold up the end of
# the run. tests/ctest_costs.txt (the longest tests of one run, with their
# seconds) stands in for it until CTest writes its own.
seed_costs() {
  local record="$1/Testing/Temporary/CTestCostData.txt"
  [ -f "$record" ] && return 0
  mkdir -p "$(dirname "$record")" && cp "$root/tests/ctest_costs.txt" "$record"
}

# A test that runs into its time-out is ended by CTest without a word of
# where it waited: scripts/hang_watch.sh writes the stacks of a test still
# running after 240 s (the time-out is 300 s; ARDENO_HANG_AFTER sets
# another), and of the programs it started, to a file shown after each
# ctest.
hangs="$build/hangs.txt"
: >"$hangs"
bash "$root/scripts/hang_watch.sh" $$ "${ARDENO_HANG_AFTER:-240}" "$hangs" </dev/null &
pids+=("$!")
show_hangs() {
  if [ -s "$hangs" ]; then
    cat "$hangs"
    : >"$hangs"
  fi
}

status=0
stage "sanitizer ctest"
seed_costs "$build"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600 2>&1 | bash "$root/scripts/symbolize_frames.sh") ||
  status=1
show_hangs
stage "plain display build, the rest"
wait_behind "plain display build"
stage "plain display ctest"
echo "test: the display tests without sanitizers"
seed_costs "$plain"
# Twice as many at once as there are cores: these tests spend most of
# their time waiting on the X servers, the window managers and the
# programs they start (on two cores, a third of them ran in 44 s four at a
# time where two at a time took 60 s), and nothing else needs the cores
# now but what is left of the fuzz build.
(cd "$plain" && ctest --output-on-failure -j "$((2 * jobs))" --timeout 600 -L display) || status=1
show_hangs

if [ "$fuzz" = 1 ]; then
  stage "fuzz build, the rest"
  wait_behind "fuzz build"
  stage "fuzz"
  ARDENO_FUZZ_STEPS=run ARDENO_FUZZ_RUNS="${ARDENO_FUZZ_RUNS:-1}" bash "$root/scripts/fuzz.sh" || status=1
fi
stage ""
exit $status
