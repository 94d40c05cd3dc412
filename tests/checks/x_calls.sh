#!/usr/bin/env bash
# Fails when a floor's static library calls a function of an X library the
# floor table does not let it use ("folder uses: Xlib Xt Motif"; a folder
# without a uses line uses none), naming each object and the functions.
#
#   x_calls.sh NM TABLE X_LIBRARIES FOLDER=ARCHIVE...
# X_LIBRARIES is a ':'-separated list of NAME=shared-library, one for each
# X library a uses line may name (Xlib, Xt, Motif, Xft, Xpm). Folders that
# share one archive are checked together, against what any of them uses.
set -euo pipefail
export LC_ALL=C
nm=$1
table=$2
x_libraries=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The functions each X library defines, one file per library.
IFS=':' read -r -a pairs <<<"$x_libraries"
names=()
for pair in "${pairs[@]}"; do
  name=${pair%%=*}
  lib=${pair#*=}
  if [ ! -f "$lib" ]; then
    echo "$lib ($name) is missing" >&2
    exit 2
  fi
  "$nm" -D --defined-only "$lib" | awk 'NF == 3 {print $3}' | sed 's/@.*//' |
    sort -u >"$work/lib.$name"
  if [ ! -s "$work/lib.$name" ]; then
    echo "no function found in $lib ($name)" >&2
    exit 2
  fi
  names+=("$name")
done

# What each folder uses, from the table.
declare -A uses=()
while IFS= read -r line; do
  line=${line%%#*}
  if [[ $line =~ ^[[:space:]]*([a-z0-9_]+)[[:space:]]+uses:(.*)$ ]]; then
    uses[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
  fi
done <"$table"

# The folders of each archive, in the order given.
declare -A folders_of=()
archives=()
for arg in "$@"; do
  folder=${arg%%=*}
  archive=${arg#*=}
  if [ ! -f "$archive" ]; then
    echo "$archive is missing" >&2
    exit 2
  fi
  [ -n "${folders_of[$archive]+x}" ] || archives+=("$archive")
  folders_of[$archive]="${folders_of[$archive]:-} $folder"
done

status=0
checked=()
for archive in "${archives[@]}"; do
  # The X functions the archive's folders may not call: those of the
  # libraries none of them uses, less any an allowed library defines too.
  allowed=" "
  for folder in ${folders_of[$archive]}; do
    allowed+="${uses[$folder]:-} "
  done
  # Archives that use the same libraries share one list.
  key=""
  for name in "${names[@]}"; do
    if [[ " $allowed " == *" $name "* ]]; then key+="$name."; fi
  done
  refused="$work/refused.$key"
  if [ ! -f "$refused" ]; then
    : >"$work/forbidden"
    : >"$work/allowed"
    for name in "${names[@]}"; do
      if [[ " $allowed " == *" $name "* ]]; then
        cat "$work/lib.$name" >>"$work/allowed"
      else
        awk -v lib="$name" '{print $1, lib}' "$work/lib.$name" >>"$work/forbidden"
      fi
    done
    sort -u "$work/allowed" -o "$work/allowed"
    sort -k1,1 "$work/forbidden" | join -v 1 - "$work/allowed" | sort -k1,1 >"$refused"
  fi
  # "archive:object: U name" -> "name object", kept when name is refused.
  calls=$("$nm" -u -A "$archive" | awk '{n = split($1, p, ":"); print $NF, p[n - 1]}' | sort -k1,1 |
          join -o 1.2,1.1,2.2 - "$refused" | sort -u || true)
  shown="$(basename "$archive") ($(echo ${folders_of[$archive]} | tr ' ' ','))"
  checked+=("$shown")
  if [ -n "$calls" ]; then
    echo "$shown calls X functions of libraries it does not use:"
    awk '{a[$1] = a[$1] " " $2 "(" $3 ")"} END {for (o in a) print "  " o ":" a[o]}' <<<"$calls" | sort
    status=1
  fi
done
if [ $status -eq 0 ]; then
  echo "no X function called outside the table's uses lines by: ${checked[*]}"
fi
exit $status
