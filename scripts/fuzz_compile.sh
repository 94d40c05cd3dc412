#!/usr/bin/env bash
# The compiler launcher of the fuzz build (scripts/fuzz.sh):
#   fuzz_compile.sh ROOT BUILD COMPILER ARGUMENT...
# runs the compiler (through ccache when there) with every name under the
# checkout ROOT or the build folder BUILD given relative to the folder it
# compiles in, the checkout being reached through the link BUILD/source.
# The sanitizers keep the names of the files as the compiler was given
# them in the program (and a name's length moves every constant after
# it), and a fixed run learns from the addresses the target compares: with
# whole names, the same sources built in another folder would try other
# inputs. A compile runs in BUILD itself (Ninja runs every compile there),
# so the names are the same wherever the checkout and the build are (the
# compile's own folder, which the debug lines name, is given as "." by
# the build's flags: a program built here, the updater, is packed whole
# into the others).
set -euo pipefail
root=$1 build=$2
shift 2
relative() { realpath -s -m --relative-to=. "$1"; }
args=()
for a in "$@"; do
  # The build folder first: it may lie in the checkout.
  case "$a" in
    "$build"/*) a=$(relative "$a") ;;
    -I"$build"/*) a=-I$(relative "${a#-I}") ;;
    "$root"/*) a=$(relative "$build/source/${a#"$root"/}") ;;
    -I"$root"/*) a=-I$(relative "$build/source/${a#-I"$root"/}") ;;
  esac
  args+=("$a")
done
if command -v ccache >/dev/null; then
  exec ccache "${args[@]}"
fi
exec "${args[@]}"
