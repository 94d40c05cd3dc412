// Ticks and tick labels: the sexagesimal conversions of time and degree
// axes (packed D.MMSS form: whole hours or degrees, then two digits of
// minutes and two of seconds after the point).
#pragma once

// Decimal -> packed D.MMSS in place; also gives the parts (whole negated
// for a negative value; minutes and seconds stay positive).
void plot_axis_deg(float *v, int *whole, int *minutes, int *seconds);
// Packed D.MMSS -> decimal in place.
void plot_axis_dec(float *v);
