#!/usr/bin/env bash
# Fails unless the program loads every named shared library, directly or
# through a library it loads (as ldd lists them), naming those it lacks: a
# library linked from its static archive is missing here.
#
#   libraries_loaded.sh PROGRAM LIBRARY...
# Each LIBRARY is a library's name without ".so" (libtiff).
set -euo pipefail
program=$1
shift
if [ ! -x "$program" ]; then
  echo "$program is missing" >&2
  exit 2
fi
libs=$(ldd "$program")
missing=()
for lib in "$@"; do
  grep -qE "^[[:space:]]*$(sed 's/[.+]/[&]/g' <<<"$lib")\\.so" <<<"$libs" || missing+=("$lib")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "$program does not load: ${missing[*]}"
  exit 1
fi
echo "$program loads $*"
