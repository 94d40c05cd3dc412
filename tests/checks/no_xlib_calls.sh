#!/usr/bin/env bash
# Fails when a static library calls a function of the X libraries given
# (Xlib, Xft, Xpm), naming each object and the X functions it calls.
#
#   no_xlib_calls.sh NM X_LIBRARIES LIBRARY...
# X_LIBRARIES is a ':'-separated list of the shared X libraries whose
# functions count as X calls.
set -euo pipefail
nm=$1
x_libraries=$2
shift 2
x_names=$(mktemp)
trap 'rm -f "$x_names"' EXIT
IFS=':' read -r -a xlibs <<<"$x_libraries"
for xlib in "${xlibs[@]}"; do
  if [ ! -f "$xlib" ]; then
    echo "$xlib is missing" >&2
    exit 2
  fi
  "$nm" -D --defined-only "$xlib" | awk 'NF == 3 {print $3}'
done | sed 's/@.*//' | sort -u >"$x_names"
if [ ! -s "$x_names" ]; then
  echo "no function found in $x_libraries" >&2
  exit 2
fi

status=0
for lib in "$@"; do
  if [ ! -f "$lib" ]; then
    echo "$lib is missing" >&2
    exit 2
  fi
  # "archive:object: U name" -> "object name", kept when name is an X function.
  calls=$("$nm" -u -A "$lib" | awk '{n = split($1, p, ":"); print p[n - 1], $NF}' |
          sort -u -k2,2 -k1,1 | join -1 2 -2 1 -o 1.1,1.2 - "$x_names" | sort -u || true)
  if [ -n "$calls" ]; then
    echo "$(basename "$lib") calls X functions:"
    awk '{a[$1] = a[$1] " " $2} END {for (o in a) print "  " o ":" a[o]}' <<<"$calls" | sort
    status=1
  fi
done
if [ $status -eq 0 ]; then
  echo "no X function called by: $(for lib in "$@"; do basename "$lib"; done | tr '\n' ' ')"
fi
exit $status
