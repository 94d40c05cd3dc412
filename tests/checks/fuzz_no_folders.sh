#!/usr/bin/env bash
# What the fuzz build's programs carry names neither the checkout's folder
# nor the build's: the same sources built in other folders make the same
# program, and a fixed run the same inputs (scripts/fuzz_compile.sh).
#   fuzz_no_folders.sh SOURCE BUILD PACKED LOADED...
# looks in the whole of PACKED (a program packed whole into the others,
# the updater) and in the sections of each LOADED program that are loaded
# into memory (the debug sections, which name folders, are not).
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 SOURCE BUILD PACKED LOADED..." >&2; exit 2; }
source=$(realpath "$1") build=$(realpath "$2") packed=$3
shift 3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
check() {  # file what: fails when the file holds a folder's name
  local f
  [ -f "$1" ] || { echo "FAIL: no $1"; status=1; return; }
  for f in "$source" "$build"; do
    if grep -aqF "$f" "$1"; then
      echo "FAIL: $2 holds the name of $f"
      status=1
    fi
  done
}
check "$packed" "$(basename "$packed")"
for program in "$@"; do
  readelf -SW "$program" | sed -n 's/^ *\[ *[0-9]*\] //p' | awk '$7 ~ /A/ { print $1 }' |
    while read -r section; do
      objcopy -O binary --only-section="$section" "$program" "$tmp/part" 2>/dev/null || continue
      cat "$tmp/part"
    done >"$tmp/loaded"
  check "$tmp/loaded" "what $(basename "$program") loads"
done
[ $status -eq 0 ] && echo "ok: no folder named in $(basename "$packed") nor in what $# programs load"
exit $status
