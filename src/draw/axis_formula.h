// Axis-formula scales: ranges of formula axes.
#pragma once

// 1 when the formula uses both x and y.
int plot_axis_chexkxy(char *formula);
// Range of the formula's values over lo..hi (one variable); 1 on success.
int plot_axis_limit(char *formula, float lo, float hi, float *min, float *max);
// Range over the rectangle x lo..hi, y lo..hi (two variables); 1 on success.
int plot_axis_limitXY(char *formula, float xlo, float xhi, float ylo, float yhi, float *min,
                      float *max);

// Data point (x, y) to plot space of one axis (isY 0: X, 1: Y): decimal
// logarithm on a logarithmic axis (0 for a value that is not positive),
// the axis formula on a formula axis (blanks removed from it in place; an
// empty formula is the identity), the value itself otherwise. `out` stays
// untouched when the formula cannot be evaluated.
void xplot_convert_1(int isY, int type, float x, float y, float *out, char *formula);
