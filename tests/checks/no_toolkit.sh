#!/usr/bin/env bash
# Fails when the program loads the X toolkit (libXt) or Motif (libXm),
# directly or through a library it loads, naming the libraries found.
#
#   no_toolkit.sh PROGRAM
set -euo pipefail
program=$1
if [ ! -x "$program" ]; then
  echo "$program is missing" >&2
  exit 2
fi
libs=$(ldd "$program")
toolkit=$(grep -E '^[[:space:]]*lib(Xt|Xm)\.so' <<<"$libs" || true)
if [ -n "$toolkit" ]; then
  echo "$program loads toolkit libraries:"
  echo "$toolkit"
  exit 1
fi
echo "$program: no Xt, no Motif"
