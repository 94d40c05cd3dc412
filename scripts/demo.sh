#!/usr/bin/env bash
# Installs what building and running the programs needs (scripts/setup.sh
# main: no test tools, no locales), builds the programs and runs the main
# job: the example command file examples/demo.com rendered to PostScript
# (out/demo.ps) and to a picture (out/demo.png). With a display (DISPLAY
# set), the plot is then shown in a window of the interactive program, and
# the script waits until that window is closed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh main

build="$root/build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DARDENO_TESTS=OFF -DARDENO_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target Ardeno Ardeno_ob lib_Net_Ardeno

mkdir -p out
rm -f out/demo.ps out/demo01.ps out/demo.png
cp examples/* out/ 2>/dev/null || true
cd out
status=0
DISPLAY= "$build/Ardeno" demo.com || status=$?
if [ -f demo.ps ]; then
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -sOutputFile=demo.png demo.ps
  echo "demo: wrote $root/out/demo.ps and $root/out/demo.png"
  if [ -n "${DISPLAY:-}" ]; then
    echo "demo: showing the plot; close its window to end"
    "$build/Ardeno" -show demo.com || true
    # The window's run writes the plot once more, next to demo.ps.
    rm -f demo01.ps
  fi
else
  echo "demo: Ardeno exited with status $status and wrote no PostScript yet"
fi
