#!/usr/bin/env bash
# One fixed run of a libFuzzer target, the same on every run and machine:
#   scripts/fuzz_fixed_run.sh WORK PROGRAM SEED RUNS DICT [INPUT...]
# tries RUNS inputs from the random seed SEED, starting from the INPUTs (in
# the order given) with the dictionary DICT ('' for none). WORK is made
# afresh: the inputs are copied to WORK/seeds, what the run keeps goes to
# WORK/corpus, a crash's input to WORK/artifacts; the fuzzer's output goes
# to standard output, and the script ends with the fuzzer's status.
#
# What the fuzzer does follows from the seed alone only when nothing else
# differs between runs, so the run
#   - has address randomisation off (setarch -R): libFuzzer's tables of
#     compared values are kept by value, and values derived from code,
#     stack or library addresses would fill them differently each time;
#   - never reloads its corpus (-reload=0): the reload comes once a second,
#     after a number of inputs that depends on the machine's speed;
#   - names its starting inputs in a list (-seed_inputs) rather than by a
#     folder, whose order is the file system's (ext4 hashes names with a
#     seed of each file system);
#   - lets no clock change the heap: libFuzzer would purge the allocator
#     once a second when the memory in use passes half the limit (where
#     the next blocks land; -purge_allocator_interval=-1), and
#     AddressSanitizer gives freed memory back to the system every five
#     seconds (what a block not yet written holds; its option
#     allocator_release_to_os_interval_ms=-1), each after a number of
#     inputs that depends on the machine's speed and load;
#   - watches its memory from a thread that makes no allocation and
#     opens no file: the limit of scripts/fuzz.sh is AddressSanitizer's
#     (hard_rss_limit_mb, whose thread starts before the program and
#     measures the memory ten times a second) together with libFuzzer's
#     limit on one allocation (-malloc_limit_mb), not libFuzzer's
#     -rss_limit_mb: libFuzzer's thread, started as the run begins,
#     takes blocks from the allocator's pools and maps its own signal
#     stack, before or after the target's first blocks of the same
#     sizes as the two threads happen to run, which moves the addresses
#     the target then compares (5 of 30 pairs of runs of fuzz_read_text
#     kept different corpora); and AddressSanitizer's thread takes the
#     peak from getrusage (can_use_proc_maps_statm=0; the same limit, as
#     the memory in use passes it when its peak does) instead of opening
#     /proc/self/statm:
#     an open of the target's that came while the thread held that file
#     got the next descriptor number, which the target compares, and on
#     a loaded machine, where the thread can be held up between its open
#     and its close, now and then a run went another way (4 of 60 runs of
#     fuzz_read_gif side by side on a busy machine, none of 100 since);
#   - never reports a slow input (-report_slow_units past any time-out):
#     whether an input took ten seconds depends on the load, and the
#     report writes a file and allocates, between two inputs, blocks that
#     move where the target's next blocks land;
#   - never names the new functions it meets (-print_funcs=0): to name
#     them libFuzzer reads the program's debug information, which names
#     the folders it was built in, and the memory that takes moves the
#     addresses of what the target allocates after it (a build in another
#     folder kept 594 inputs of fuzz_read_text where this one kept 615);
#   - gives the target the standard streams only, and a fixed umask: a
#     descriptor the caller left open (a build tool's pipe) would move the
#     numbers of the files the target opens, which it compares;
#   - runs with the same environment (only the variables below), the same
#     stack limit (which places the shared libraries) and names of the same
#     length (WORK is reached through a link in a folder of /tmp made for
#     the run, whose name has a fixed length), so that the start of the
#     stack does not move with the length of a path or of a variable; and
#     HOME names no folder, so that no one's home is read;
#   - makes its temporary files in a folder of its own, named by the
#     relative name tmp (TMPDIR): the fuzz build counts the names of
#     temporary files rather than drawing them (tests/fuzz/fixed_world.cpp,
#     which also fixes the process number, the clock, the host and the
#     user the target sees), and in a folder no other run writes to the
#     n-th name asked for is the same on every run, whole.
set -euo pipefail
[ $# -ge 5 ] || { echo "usage: $0 WORK PROGRAM SEED RUNS DICT [INPUT...]" >&2; exit 2; }
work=$1 program=$2 seed=$3 runs=$4 dict=$5
shift 5

# The personality call that turns randomisation off may be filtered (the
# default seccomp profile of Docker allows only a few personalities): the
# run would not repeat itself then, and fails saying so.
if ! refused=$(setarch "$(uname -m)" -R true 2>&1); then
  echo "fuzz: address randomisation cannot be turned off here (setarch -R: $refused);" \
       "a fixed run would not repeat itself"
  exit 1
fi

rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
work=$(realpath "$work")
# Whole names, as a target may change its working folder.
here=$(mktemp -d /tmp/ardeno-fuzz.XXXXXXXXXX)
trap 'rm -rf "$here"' EXIT
ln -s "$work" "$here/w"
mkdir "$here/tmp"
ln -s "$(realpath "$program")" "$here/w/target"
list=() n=0
for f in "$@"; do
  n=$((n + 1))
  printf -v name 'seeds/%06d' "$n"
  cp "$f" "$work/$name"
  list+=("$here/w/$name")
done
# The limits of scripts/fuzz.sh (its memory limit as said above).
options=(-seed="$seed" -runs="$runs" -reload=0 -max_len=70000 -timeout=30 -rss_limit_mb=0 -malloc_limit_mb=2048
         -report_slow_units=1000000 -purge_allocator_interval=-1 -print_funcs=0 -print_final_stats=1 -artifact_prefix="$here/w/artifacts/")
if [ -n "$dict" ]; then
  cp "$dict" "$work/dict"
  options+=(-dict="$here/w/dict")
fi
if [ ${#list[@]} -gt 0 ]; then
  (IFS=,; printf '%s' "${list[*]}") >"$work/seeds.txt"
  options+=(-seed_inputs=@"$here/w/seeds.txt")
fi

cd "$here"
ulimit -s 8192
umask 022
for fd in $(ls /proc/$$/fd); do
  # 255 is the shell's own, closed on exec.
  if [ "$fd" -gt 2 ] && [ "$fd" -ne 255 ]; then
    eval "exec $fd>&-"
  fi
done
# The sanitizers' options are the caller's (fixed texts in fuzz.sh); the
# test suite's LSAN_OPTIONS, which name a file by its whole path, are left
# out. setarch -R takes the architecture's name first on older util-linux.
status=0
env -i PATH=/usr/bin:/bin HOME=/nonexistent LC_ALL=C TMPDIR=tmp \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:allocator_release_to_os_interval_ms=-1:hard_rss_limit_mb=2048:can_use_proc_maps_statm=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  setarch "$(uname -m)" -R "$here/w/target" "${options[@]}" "$here/w/corpus" || status=$?
exit $status
