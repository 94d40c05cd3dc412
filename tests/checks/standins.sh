#!/usr/bin/env bash
# The stand-ins and their list agree: every "// STAND-IN(owner): ..." marker
# in the sources has its line in src/base/STANDINS.md (function, file,
# owning subsystem) and every line there has its marker; the owner is a
# folder of src/.
#
#   standins.sh SOURCE_DIR
#
# A marker is the first line of the comment right above the definition it
# marks; the function (or variable) is the name its definition's first line
# declares.
set -euo pipefail
export LC_ALL=C
cd "$1"
list=src/base/STANDINS.md
status=0

marked=$(find src -name '*.cpp' -o -name '*.c' -o -name '*.h' | sort | xargs awk '
  function report(where, text) { print "error: " where ": " text > "/dev/stderr"; bad = 1 }
  FNR == 1 && owner != "" {
    report(marker, "marker without a definition after it")
    owner = ""
  }
  /^[ \t]*\/\/[ \t]*STAND-IN/ {
    if (!match($0, /^[ \t]*\/\/ STAND-IN\([a-z0-9_]+\): [^ ]/)) {
      report(FILENAME ":" FNR, "malformed marker (expected \"// STAND-IN(owner): what the real one does\")")
      next
    }
    if (owner != "")
      report(marker, "marker without a definition after it")
    marker = FILENAME ":" FNR
    owner = $0
    sub(/^[^(]*\(/, "", owner)
    sub(/\).*$/, "", owner)
    next
  }
  owner != "" && /^[ \t]*\/\// { next }
  owner != "" {
    head = $0
    if (match(head, /^[^=;{(]*\(/))
      head = substr(head, 1, RLENGTH - 1)
    else
      sub(/[[=;{].*$/, "", head)
    n = split(head, words, /[^A-Za-z0-9_]+/)
    name = ""
    for (i = n; i >= 1 && name == ""; --i)
      name = words[i]
    if (name == "")
      report(marker, "marker without a definition after it")
    else
      print name " " FILENAME " " owner
    owner = ""
  }
  END {
    if (owner != "")
      report(marker, "marker without a definition after it")
    exit bad
  }' | sort) || status=1

# Table rows "| function | file | owner |" after the header row.
listed=$(awk -F'|' '
  /^\|/ && NF >= 5 && !/^\|[ -]*\|/ {
    for (i = 2; i <= 4; ++i) gsub(/^[ \t`]+|[ \t`]+$/, "", $i)
    if ($2 != "Function") print $2 " " $3 " " $4
  }' "$list" | sort)

while read -r name file owner; do
  [ -d "src/$owner" ] || { echo "error: $name ($file): owner $owner is not a folder of src/" >&2; status=1; }
done <<<"$marked"
if dups=$(uniq -d <<<"$listed") && [ -n "$dups" ]; then
  sed 's/^/error: listed twice in '"${list//\//\\/}"': /' <<<"$dups" >&2
  status=1
fi
if missing=$(comm -23 <(printf '%s\n' "$marked") <(printf '%s\n' "$listed") | sed '/^$/d') && [ -n "$missing" ]; then
  sed 's/^/error: marked but not listed in '"${list//\//\\/}"': /' <<<"$missing" >&2
  status=1
fi
if unmarked=$(comm -13 <(printf '%s\n' "$marked") <(printf '%s\n' "$listed") | sed '/^$/d') && [ -n "$unmarked" ]; then
  sed 's/^/error: listed but not marked: /' <<<"$unmarked" >&2
  status=1
fi
[ $status -eq 0 ] && echo "$(grep -c . <<<"$marked") stand-ins, each marked and listed"
exit $status
