# The benchmark's grid: n x n values of two hills and a ripple, three
# decimals a value, one line of the grid a line of text. With hole > 0
# every hole-th value (line by line) is -8421, the missing value.
#
#   awk -v n=1000 [-v hole=7] -f bench/colour_map_grid.awk
BEGIN {
  k = 0
  for (r = 0; r < n; r++) {
    line = ""
    for (c = 0; c < n; c++) {
      x = c / n; y = r / n
      v = 50 * exp(-((x - 0.3) ^ 2 + (y - 0.4) ^ 2) * 12) + 30 * exp(-((x - 0.7) ^ 2 + (y - 0.7) ^ 2) * 20) \
          + 5 * sin(x * 17) * cos(y * 13)
      if (hole && k % hole == 0) v = -8421
      ++k
      line = line sprintf(c ? " %.3f" : "%.3f", v)
    }
    print line
  }
}
