#!/usr/bin/env bash
# Times the stand-alone program on a large grid drawn as a colour map with
# contours, beside its floor and, when installed, GMT: a command file reads
# a SIDE x SIDE text grid (default 1000) as a regular surface, shows it as
# an image, traces the ten automatic contour levels and writes EPS. The
# floor (bench/colour_map_floor.cpp) reads the same grid and writes a file
# of the same size with the standard library alone. GMT does the same job
# with xyz2grd, grdimage and grdcontour (ten levels) into one EPS, from the
# same values one per line. Each runs REPS times in turn (default 5); the
# medians of CPU seconds (user + sys) and of wall time and the largest
# peak resident memory are printed.
#
#   [REPS=n] [SIDE=n] bench/colour_map.sh [path to Ardeno]
#
# Uses build-rel/Ardeno by default and the floor program of the same build
# (configure with -DCMAKE_BUILD_TYPE=Release -DARDENO_BENCH=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ardeno=$(realpath "${1:-$root/build-rel/Ardeno}")
floor=$(dirname "$ardeno")/bench/bench_colour_map_floor
[ -x "$floor" ] || { echo "missing $floor (build with -DARDENO_BENCH=ON)"; exit 1; }
reps=${REPS:-5}
side=${SIDE:-1000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Two hills and a ripple, three decimals a value.
awk -v n="$side" -f "$root/bench/colour_map_grid.awk" > grid.dat
cat > b.com <<COM
ReadSurface "grid.dat" REGULAR
ContourAddings Surface
DrawContour
SendToEPSFile File="b.eps"
COM

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# run_once <output file> <command...>: prints "cpu-seconds wall-seconds kB"
run_once() {
  local out=$1
  shift
  rm -f "$out"
  /usr/bin/time -f '%U %S %e %M' -o time.txt "$@" > run.log 2>&1 || true
  [ -s "$out" ] || { echo "no EPS written by $1:" >&2; cat run.log >&2; exit 1; }
  tail -n 1 time.txt | awk '{ printf "%.2f %s %s\n", $1 + $2, $3, $4 }'
}
# measure <name> <output file> <command...>: one line of figures
measure() {
  local name=$1 out=$2 c=() w=() kb=0 t e k
  shift 2
  for ((r = 0; r < reps; r++)); do
    read -r t e k < <(run_once "$out" "$@")
    c+=("$t")
    w+=("$e")
    [ "$k" -gt "$kb" ] && kb=$k
  done
  printf '%-8s %8.2f %8.2f %9.1f\n' "$name" "$(printf '%s\n' "${c[@]}" | median)" \
    "$(printf '%s\n' "${w[@]}" | median)" "$(echo "$kb / 1024" | bc -l)"
}

DISPLAY= "$ardeno" b.com > /dev/null 2>&1 || true
[ -s b.eps ] || { echo "Ardeno wrote no EPS"; exit 1; }
bytes=$(stat -c %s b.eps)
width=$(awk '/^%  width = / { sub(",", "", $4); print $4; exit }' b.eps)
height=$(awk '/^%  width = / { print $7; exit }' b.eps)

echo "${side} x ${side} grid, colour map and ten contour levels to EPS (${bytes} bytes), medians of ${reps}"
printf '%-8s %8s %8s %9s\n' "" "CPU s" "wall s" "peak MB"
measure Ardeno b.eps env DISPLAY= "$ardeno" b.com
measure floor f.eps "$floor" grid.dat "${width:-756}" "${height:-756}" "$bytes" f.eps
if command -v gmt > /dev/null; then
  tr ' ' '\n' < grid.dat > column.dat
  cat > gmt.sh <<GMT
#!/usr/bin/env bash
set -e
export GMT_SESSION_NAME=\$\$
gmt begin map eps
gmt xyz2grd column.dat -R0/$((side - 1))/0/$((side - 1)) -I1 -ZTLa -Gg.nc
gmt grdimage g.nc -JX15c -Cjet -Ba
gmt grdcontour g.nc -C5 -W0.5p
gmt end
GMT
  chmod +x gmt.sh
  measure GMT map.eps ./gmt.sh
else
  echo "GMT       not installed (Debian package gmt)"
fi
