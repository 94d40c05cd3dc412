// Axis-formula scales: ranges of formula axes.
#pragma once

// 1 when the formula uses both x and y.
int plot_axis_chexkxy(char *formula);
// Range of the formula's values over lo..hi (one variable); 1 on success.
int plot_axis_limit(char *formula, float lo, float hi, float *min, float *max);
// Range over the rectangle x lo..hi, y lo..hi (two variables); 1 on success.
int plot_axis_limitXY(char *formula, float xlo, float xhi, float ylo, float yhi, float *min,
                      float *max);
