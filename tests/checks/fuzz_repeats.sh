#!/usr/bin/env bash
# A fixed fuzzing run repeats itself: two runs of one target through
#   fuzz_repeats.sh FIXED_RUN_SCRIPT PROGRAM RUNS CORPUS_FOLDER
# with the same seed and count, and the committed inputs of CORPUS_FOLDER,
# keep the same corpus (libFuzzer names each input by the hash of its
# bytes). The second run is made as another machine would make it: from
# another folder, its work folder under a path of another length, with
# another environment and locale, another umask and a descriptor left
# open by the caller.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 FIXED_RUN_SCRIPT PROGRAM RUNS CORPUS_FOLDER" >&2; exit 2; }
script=$(realpath "$1") program=$(realpath "$2") runs=$3 corpus=$(realpath "$4")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

inputs=()
while IFS= read -r -d '' f; do inputs+=("$f"); done < <(find "$corpus" -maxdepth 1 -type f -print0 | LC_ALL=C sort -z)
[ ${#inputs[@]} -gt 0 ] || { echo "FAIL: no committed inputs in $corpus"; exit 1; }

run() {  # work-folder: one fixed run, its output kept beside the folder
  if ! bash "$script" "$1" "$program" 12345 "$runs" "" "${inputs[@]}" >"$1.log" 2>&1; then
    echo "FAIL: the fixed run in $1 failed:"
    tail -n 30 "$1.log"
    exit 1
  fi
}
(cd / && run "$tmp/a")
mkdir -p "$tmp/a folder whose name is much longer than the first"
(cd "$tmp" && umask 077 && exec 7</dev/null &&
  ARDENO_FUZZ_REPEAT_PADDING=$(printf '%0300d' 0) TMPDIR=/var/tmp LC_ALL=fr_FR.UTF-8 \
  run "$tmp/a folder whose name is much longer than the first/b")
second="$tmp/a folder whose name is much longer than the first/b"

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
