#!/usr/bin/env bash
# Copies standard input to standard output, naming the function, file and
# line of each frame of a sanitizer report printed without them (a line
# "#3 0x4f2a1b  (/path/program+0x4f2a1b)", as the sanitizers print frames
# under ASAN_OPTIONS=symbolize=0): the names, from addr2line, follow the
# frame on lines of their own, "in FUNCTION FILE:LINE" for each inlined
# call too. Other lines pass unchanged, each as soon as it is read.
exec awk '
  match($0, /\((\/[^()+]+)\+(0x[0-9a-f]+)\)$/) {
    print; fflush()
    spec = substr($0, RSTART + 1, RLENGTH - 2)
    plus = index(spec, "+")
    module = substr(spec, 1, plus - 1); offset = substr(spec, plus + 1)
    indent = $0; sub(/[^ \t].*/, "", indent)
    gsub(/'\''/, "'\''\\'\'''\''", module)
    command = "addr2line -f -i -C -e '\''" module "'\'' " offset " 2>/dev/null"
    while ((command | getline function_name) > 0 && (command | getline place) > 0)
      if (function_name != "??")
        printf "%s    in %s %s\n", indent, function_name, place
    close(command)
    fflush()
    next
  }
  { print; fflush() }
'
