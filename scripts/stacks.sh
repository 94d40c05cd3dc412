#!/usr/bin/env bash
# stacks.sh PID... prints, for each process, its state and kernel wait from
# /proc, its command line and the stacks of all its threads as gdb reads
# them (30 s at most a process). A test's message uses it to say where a
# program it waited on was; scripts/hang_watch.sh for a test that hangs.
for pid in "$@"; do
  [ -r "/proc/$pid/stat" ] || { echo "--- process $pid: gone"; continue; }
  # Field 3 of stat, past the command's parenthesis (which may hold spaces).
  state=$(sed 's/^.*) //' "/proc/$pid/stat" | cut -d' ' -f1)
  wchan=$(cat "/proc/$pid/wchan" 2>/dev/null)
  echo "--- process $pid, state $state, kernel wait ${wchan:-none}"
  echo "    $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  if command -v gdb >/dev/null; then
    timeout 30 gdb -nx -batch -p "$pid" -ex 'set pagination off' -ex 'thread apply all bt 40' \
      2>/dev/null | grep -E '^(Thread|#)' | sed 's/^/    /'
  fi
done
