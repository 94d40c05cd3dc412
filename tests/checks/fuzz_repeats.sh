#!/usr/bin/env bash
# A fixed fuzzing run repeats itself: two runs of one target through
#   fuzz_repeats.sh FIXED_RUN_SCRIPT PROGRAM RUNS DICT [INPUT...]
# with the same seed and count, the dictionary DICT ('' for none) and the
# committed INPUTs (files, or folders whose files are all taken, in the
# order of bytes), keep the same corpus (libFuzzer names each input by the
# hash of its bytes). The second run is made as another machine would
# make it: from another folder, its work folder under a path of another
# length, with another environment and locale, another umask and a
# descriptor left open by the caller; and the two run side by side, as
# other processes with other numbers, so that a temporary name drawn at
# random, or a process number, would show.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 FIXED_RUN_SCRIPT PROGRAM RUNS DICT [INPUT...]" >&2; exit 2; }
script=$(realpath "$1") program=$(realpath "$2") runs=$3 dict=$4
shift 4
[ -z "$dict" ] || dict=$(realpath "$dict")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

inputs=()
for given in "$@"; do
  given=$(realpath "$given")
  if [ -d "$given" ]; then
    find "$given" -maxdepth 1 -type f -print0
  else
    printf '%s\0' "$given"
  fi
done | LC_ALL=C sort -z >"$tmp/inputs"
while IFS= read -r -d '' f; do inputs+=("$f"); done <"$tmp/inputs"
[ $# -eq 0 ] || [ ${#inputs[@]} -gt 0 ] || { echo "FAIL: no committed inputs in $*"; exit 1; }

run() {  # work-folder: one fixed run, its output kept beside the folder
  if ! bash "$script" "$1" "$program" 12345 "$runs" "$dict" ${inputs[@]+"${inputs[@]}"} >"$1.log" 2>&1; then
    echo "FAIL: the fixed run in $1 failed:"
    tail -n 30 "$1.log"
    exit 1
  fi
}
second="$tmp/a folder whose name is much longer than the first/b"
mkdir -p "$(dirname "$second")"
(cd / && run "$tmp/a") &
first_run=$!
(cd "$tmp" && umask 077 && exec 7</dev/null &&
  ARDENO_FUZZ_REPEAT_PADDING=$(printf '%0300d' 0) TMPDIR=/var/tmp LC_ALL=fr_FR.UTF-8 TZ=America/Caracas \
  run "$second") &
second_run=$!
status=0
wait "$first_run" || status=1
wait "$second_run" || status=1
[ "$status" = 0 ] || exit 1

count=$(find "$tmp/a/corpus" -type f | wc -l)
if ! diff -r "$tmp/a/corpus" "$second/corpus" >/dev/null; then
  echo "FAIL: two fixed runs of $(basename "$program") ($runs inputs, seed 12345) kept different corpora:"
  echo "  first  $count inputs, $(grep -o 'cov: [0-9]* ft: [0-9]*' "$tmp/a.log" | tail -n 1)"
  echo "  second $(find "$second/corpus" -type f | wc -l) inputs, $(grep -o 'cov: [0-9]* ft: [0-9]*' "$second.log" | tail -n 1)"
  echo "  inputs kept by one run only: $(diff <(ls "$tmp/a/corpus") <(ls "$second/corpus") | grep -c '^[<>]')"
  exit 1
fi
[ "$count" -gt 0 ] || { echo "FAIL: the runs kept no input at all"; exit 1; }
echo "ok: two fixed runs of $(basename "$program") kept the same $count inputs"
