#!/usr/bin/env bash
# One definition per program: fails when two of the object files and
# archive members that make up one program define the same strong global
# symbol, naming the symbol and both definitions.
#
#   one_definition.sh PROGRAM BUILD LIBRARIES FILE...
#
# The project's libraries are every libardeno_*.a under BUILD that the
# current configuration builds (LIBRARIES names those, one a line); each
# counts whole as part of PROGRAM, whether the linker would pull the member
# or not, so a real function can never lose the link silently to a
# stand-in. An archive the configuration no longer builds is left over from
# an older layout of the libraries and is skipped with a note. FILE... are
# the program's own objects and archives (its main or test sources, the
# variant's objects); BUILD and LIBRARIES may be empty. Weak, unique and
# local symbols (inline functions, template instances, guard variables,
# statics) never clash and are not looked at, nor are the sanitizer's
# indicators that shadow each global variable.
set -euo pipefail
export LC_ALL=C

if [ $# -lt 3 ]; then
  echo "usage: $0 PROGRAM BUILD LIBRARIES FILE..." >&2
  exit 2
fi
program=$1
build=$2
list=$3
shift 3

files=()
declare -A seen=()
add() {
  [ -n "${seen[$1]:-}" ] && return
  seen[$1]=1
  files+=("$1")
}

if [ -n "$build" ]; then
  declare -A configured=()
  while IFS= read -r lib; do
    [ -n "$lib" ] && configured[$lib]=1
  done <"$list"
  while IFS= read -r -d '' lib; do
    if [ -n "${configured[$lib]:-}" ]; then
      add "$lib"
      unset 'configured[$lib]'
    else
      echo "note: $lib is not built by this configuration; ignored"
    fi
  done < <(find "$build" -name 'libardeno_*.a' -print0 | sort -z)
  for lib in "${!configured[@]}"; do
    echo "$program: library $lib is not built" >&2
    exit 1
  done
fi
for f in "$@"; do
  # A program with a precompiled header of its own lists it among its
  # objects; it defines nothing and nm cannot read it.
  case "$f" in *.gch) continue ;; esac
  if [ ! -f "$f" ]; then
    echo "$program: $f is missing" >&2
    exit 1
  fi
  add "$f"
done

# One line per strong definition: symbol, tab, where (object, or
# archive(member)). One nm for all the files, as its start-up costs more
# than reading an object: it heads each object's symbols with "FILE:" and
# each archive member's with "FILE[MEMBER]:", and prints no heading when
# given one object alone.
definitions() {
  printf '%s\n' "${files[@]}" >"$names"
  nm --defined-only -P "${files[@]}" | awk -v names="$names" '
    BEGIN {
      while ((getline f < names) > 0) { is_file[f] = 1; if (where == "") where = f }
    }
    /:$/ && substr($0, 1, length($0) - 1) in is_file { where = substr($0, 1, length($0) - 1); next }
    /\]:$/ {
      head = substr($0, 1, length($0) - 2)
      cut = match(head, /\[[^[]*$/)
      if (cut > 0 && substr(head, 1, cut - 1) in is_file) {
        where = substr(head, 1, cut - 1) "(" substr(head, cut + 1) ")"
        next
      }
    }
    NF >= 2 && $2 ~ /^[TDBRGS]$/ && $1 !~ /^__odr_asan/ { print $1 "\t" where }'
}
names=$(mktemp)
trap 'rm -f "$names"' EXIT

clashes=$(definitions | sort -t$'\t' -k1,1 -s | awk -F'\t' '
  $1 == last { if (!shown) print last "\t" first; print last "\t" $2; shown = 1; next }
  { last = $1; first = $2; shown = 0 }')

if [ -z "$clashes" ]; then
  echo "$program: ${#files[@]} files, every strong symbol defined once"
  exit 0
fi

echo "$program: symbols defined more than once:"
names=$(cut -f1 <<<"$clashes" | c++filt)
paste <(printf '%s\n' "$names") <(cut -f2 <<<"$clashes") | awk -F'\t' '
  $1 != last { print "  " $1; last = $1 }
  { print "    defined in " $2 }'
exit 1
