#!/usr/bin/env bash
# hang_watch.sh ROOT-PID AFTER-SECONDS REPORT
#
# Watches the tests that every ctest below process ROOT-PID runs, for as
# long as ROOT-PID lives. A test still running AFTER-SECONDS after it was
# started (set below ctest's time-out, which kills it without a word) gets,
# once, into the file REPORT: its name, and for it and every program it
# started, the process's state and kernel wait from /proc, its command line
# and the stacks of all its threads, as gdb reads them. The test goes on
# running; scripts/test.sh shows the file after each ctest.
# ARDENO_HANG_POLL sets the seconds between looks (default 5).
set -u
root_pid=$1 after=$2 report=$3
poll="${ARDENO_HANG_POLL:-5}"
declare -A reported=()

stacks="$(dirname "$0")/stacks.sh"

# `tree` prints "PID PPID SECONDS-RUNNING COMMAND" for every process. The
# seconds are counted here from /proc: ps's count, made from two clocks,
# comes out as a huge number for a process started a moment before.
tree() {
  # The command, in parentheses, may hold spaces: the fields are counted
  # after its last closing parenthesis (state, parent, ..., the start 20th).
  cat /proc/[0-9]*/stat 2>/dev/null |
    awk -v t="$(getconf CLK_TCK)" -v now="$(cut -d' ' -f1 /proc/uptime)" '{
      o = index($0, " ("); c = length($0)
      while (c > o && substr($0, c, 1) != ")") c--
      split(substr($0, c + 2), f, " ")
      s = int(now - f[20] / t); if (s < 0) s = 0
      print substr($0, 1, o - 1), f[2], s, substr($0, o + 2, c - o - 2) }'
}

# `below PID` prints PID and every process that descends from it, from the
# table of `tree` on standard input.
below() {
  awk -v top="$1" '{ parent[$1] = $2; pids[NR] = $1 }
    END { for (i = 1; i <= NR; i++) { p = pids[i]; q = p
            while (q != "" && q != 0 && q != 1) { if (q == top) { print p; break } q = parent[q] } } }'
}

while kill -0 "$root_pid" 2>/dev/null; do
  table=$(tree)
  for ct in $(awk '$4 == "ctest" { print $1 }' <<<"$table"); do
    below "$root_pid" <<<"$table" | grep -qx "$ct" || continue
    while read -r pid ppid secs _; do
      [ "$ppid" = "$ct" ] && [ "$secs" -ge "$after" ] && [ -z "${reported[$pid]:-}" ] || continue
      reported[$pid]=1
      {
        echo "hang: a test has run ${secs} s: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
        bash "$stacks" $(below "$pid" <<<"$table")
        echo "hang: end of the stacks of process $pid"
      } >>"$report"
    done <<<"$table"
  done
  sleep "$poll"
done
