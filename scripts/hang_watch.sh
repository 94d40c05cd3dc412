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

# `tree` prints "PID PPID SECONDS-RUNNING COMMAND" for every process.
tree() { ps -e -o pid=,ppid=,etimes=,comm= 2>/dev/null; }

# `below PID` prints PID and every process that descends from it, from the
# table of `tree` on standard input.
below() {
  awk -v top="$1" '{ parent[$1] = $2; pids[NR] = $1 }
    END { for (i = 1; i <= NR; i++) { p = pids[i]; q = p
            while (q != "" && q != 0 && q != 1) { if (q == top) { print p; break } q = parent[q] } } }'
}

describe() {
  local pid=$1 state wchan
  [ -r "/proc/$pid/stat" ] || return 0
  # Field 3 of stat, past the command's parenthesis (which may hold spaces).
  state=$(sed 's/^.*) //' "/proc/$pid/stat" | cut -d' ' -f1)
  wchan=$(cat "/proc/$pid/wchan" 2>/dev/null)
  echo "--- process $pid, state $state, kernel wait ${wchan:-none}"
  echo "    $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  if command -v gdb >/dev/null; then
    timeout 30 gdb -nx -batch -p "$pid" -ex 'set pagination off' -ex 'thread apply all bt 40' \
      2>/dev/null | grep -E '^(Thread|#)' | sed 's/^/    /'
  fi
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
        for p in $(below "$pid" <<<"$table"); do describe "$p"; done
        echo "hang: end of the stacks of process $pid"
      } >>"$report"
    done <<<"$table"
  done
  sleep "$poll"
done
