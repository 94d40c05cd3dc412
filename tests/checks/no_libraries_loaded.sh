#!/usr/bin/env bash
# Fails when the program loads one of the named shared libraries, directly
# or through a library it loads, naming the libraries found.
#
#   no_libraries_loaded.sh PROGRAM WHAT LIBRARY...
# WHAT names the group in the messages ("toolkit libraries"); each LIBRARY
# is a library's name without ".so" (libXt).
set -euo pipefail
program=$1
what=$2
shift 2
if [ ! -x "$program" ]; then
  echo "$program is missing" >&2
  exit 2
fi
names=$(printf '%s|' "$@" | sed 's/[.]/[.]/g; s/|$//')
libs=$(ldd "$program")
found=$(grep -E "^[[:space:]]*($names)\\.so" <<<"$libs" || true)
if [ -n "$found" ]; then
  echo "$program loads $what:"
  echo "$found"
  exit 1
fi
echo "$program: none of $*"
