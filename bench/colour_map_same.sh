#!/usr/bin/env bash
# Checks that two builds of the stand-alone program write the same
# PostScript for surfaces: complete regular grids, grids with missing
# values and scattered points, each drawn as contours only, as a colour
# map only, as both and with the triangles drawn, at several sizes. The
# files are compared byte for byte once the creation date lines are
# blanked. Prints one line a case and exits 1 when any differs.
#
#   bench/colour_map_same.sh <old Ardeno> <new Ardeno>
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <old Ardeno> <new Ardeno>"; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
old=$(realpath "$1")
new=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# grid <side> <every n-th value missing, 0 none> > file
grid() { awk -v n="$1" -v hole="$2" -f "$root/bench/colour_map_grid.awk"; }
# points <count> > file: scattered x y z rows
points() {
  awk -v n="$1" 'BEGIN {
    s = 12345
    for (i = 0; i < n; i++) {
      s = (s * 1103515245 + 12345) % 2147483648; x = s / 2147483648
      s = (s * 1103515245 + 12345) % 2147483648; y = s / 2147483648
      printf "%.5f %.5f %.4f\n", x, y, 40 * exp(-((x - 0.4) ^ 2 + (y - 0.6) ^ 2) * 9) + 3 * sin(x * 11)
    } }'
}

grid 2 0 > g2.dat
grid 57 0 > g57.dat
grid 400 0 > g400.dat
grid 1000 0 > g1000.dat
grid 60 7 > h60.dat
grid 150 13 > h150.dat
points 500 > p500.dat
points 20000 > p20000.dat

# case name, read line
cases=(
  "regular-2|ReadSurface \"g2.dat\" REGULAR"
  "regular-57|ReadSurface \"g57.dat\" REGULAR"
  "regular-400|ReadSurface \"g400.dat\" REGULAR"
  "regular-1000|ReadSurface \"g1000.dat\" REGULAR"
  "holes-60|ReadSurface \"h60.dat\" REGULAR"
  "holes-150|ReadSurface \"h150.dat\" REGULAR"
  "scattered-500|ReadSurface \"p500.dat\" IRREGULAR"
  "scattered-20000|ReadSurface \"p20000.dat\" IRREGULAR"
)
# drawing name, command lines
draws=(
  "contours|DrawContour"
  "map|ContourAddings Surface"
  "both|ContourAddings Surface
DrawContour"
  "triangles|ContourAddings Surface Triangle
DrawContour"
)

blank() { sed -e 's/^%%CreationDate:.*/%%CreationDate:/' -e 's/^%  date = .*/%  date =/' "$1"; }
status=0
for c in "${cases[@]}"; do
  name=${c%%|*}
  read_line=${c#*|}
  for d in "${draws[@]}"; do
    dname=${d%%|*}
    lines=${d#*|}
    # Two million triangles drawn one by one: too large a file to compare.
    [ "$name/$dname" = regular-1000/triangles ] && continue
    for which in old new; do
      printf '%s\n%s\nSendToEPSFile File="%s.eps"\n' "$read_line" "$lines" "$which" > "$which.com"
      rm -f "$which.eps"
      DISPLAY= "${!which}" "$which.com" > "$which.log" 2>&1 || true
    done
    if [ ! -s old.eps ] || [ ! -s new.eps ]; then
      printf '%-16s %-10s no EPS\n' "$name" "$dname"
      status=1
    elif cmp -s <(blank old.eps) <(blank new.eps); then
      printf '%-16s %-10s same (%s bytes)\n' "$name" "$dname" "$(stat -c %s new.eps)"
    else
      printf '%-16s %-10s DIFFERENT\n' "$name" "$dname"
      status=1
    fi
  done
done
exit $status
