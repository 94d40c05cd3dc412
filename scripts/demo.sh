#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs the main job: the
# example command file examples/demo.com rendered to PostScript (out/demo.ps)
# and to a picture (out/demo.png). With a display, the plot is also shown in
# a window.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh

build="$root/build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DARDENO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target Ardeno Ardeno_ob lib_Net_Ardeno

mkdir -p out
rm -f out/demo.ps out/demo.png
cp examples/* out/ 2>/dev/null || true
cd out
status=0
DISPLAY= "$build/Ardeno" demo.com || status=$?
if [ -f demo.ps ]; then
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -sOutputFile=demo.png demo.ps
  echo "demo: wrote $root/out/demo.ps and $root/out/demo.png"
  if [ -n "${DISPLAY:-}" ]; then
    "$build/Ardeno" -show demo.com || true
  fi
else
  echo "demo: Ardeno exited with status $status and wrote no PostScript yet"
fi
