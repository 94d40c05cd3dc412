// Float grids to colour levels: resampling a grid whose nodes lie at
// ordered positions onto an even grid, mapping values onto the levels of a
// 256-entry colour table, and the automatic range of a value set. Missing
// values are -8421.0 in grids and level 257 in index arrays.
#pragma once

#include <cstdint>

// Resamples *values (in_columns x in_rows, malloc'd or from Ard_alloc_block;
// freed) onto an even out_columns x out_rows grid (malloc'd) from
// (x_first, y_first) to (x_last, y_last); node column c lies at
// column_pos[c], row r at row_pos[r] (both defined up to column_to + 1 and
// row_to + 1). Nearest: the node at the start of both intervals; else the
// first of the cell's four triangles whose three corners have values. An
// output point less than half an output step beyond the outer nodes takes
// the value at the grid's edge (its output cell overlaps the grid).
// Returns values; *values is null when memory runs out or a size is
// below 1.
float **xplot_interparraybi(float **values, int in_columns, int in_rows, int out_columns, int out_rows,
                            double x_first, double y_first, double x_last, double y_last, int row_from,
                            int row_to, int column_from, int column_to, const double *column_pos,
                            const double *row_pos, int nearest);
// The same reading values in place (row r of the grid at values + r *
// stride), neither taken nor copied; returns the malloc'd output, null
// when memory runs out or a size is below 1. Given `into` (out_columns x
// out_rows floats), the output is written there and `into` returned.
float *xplot_interparraybi_view(const float *values, int stride, int in_columns, int in_rows, int out_columns,
                                int out_rows, double x_first, double y_first, double x_last, double y_last,
                                int row_from, int row_to, int column_from, int column_to, const double *column_pos,
                                const double *row_pos, int nearest, float *into = nullptr);

// Replaces *values (count floats, malloc'd or from Ard_alloc_block; freed)
// by count uint16_t levels (malloc'd): undefined (or NaN) -> 257, others
// lowest..highest over the range (range_low..range_high when they differ,
// else the automatic range; a stretch low != high replaces it). Levels are
// clamped into 0..255 and the histogram (256 counters, optional) counts
// each defined value at its level. The range used goes to
// *used_low/*used_high when given. Returns the array as uint16_t* through
// the same pointer (null when memory runs out).
void *xplot_conv_floatMAP(float **values, int64_t count, double range_low, double range_high, double undefined,
                          int *histogram, float *used_low, float *used_high, double stretch_low,
                          double stretch_high, int lowest, int highest);
// The same reading values in place (neither taken nor freed); returns the
// malloc'd levels, null when memory runs out. Given `into` (count levels),
// they are written there and `into` returned.
uint16_t *xplot_conv_floatMAP_view(const float *values, int64_t count, double range_low, double range_high,
                                   double undefined, int *histogram, float *used_low, float *used_high,
                                   double stretch_low, double stretch_high, int lowest, int highest,
                                   uint16_t *into = nullptr);

// The automatic range of count values ignoring the extreme 1.5 % at either
// end, spikes of more than 4 % kept. *integer becomes 2 when every defined
// value is whole. Without a defined value (NaN is undefined) the cuts are 0
// and 0 and minimum and maximum -3.4028235e38.
void xplot_anal_histMAP(int64_t count, const float *values, float *cut_low, float *cut_high, float *minimum,
                        float *maximum, int *integer, double undefined);
// The same with the histogram counted in lanes (1 or 4) interleaved tables
// of 32-bit counters, added into 64-bit counts every flush values (0:
// only when the count does not fit 32 bits); the result does not depend
// on either. xplot_anal_histMAP chooses them by the count.
void xplot_anal_histMAP_lanes(int lanes, int64_t flush, int64_t count, const float *values, float *cut_low,
                              float *cut_high, float *minimum, float *maximum, int *integer, double undefined);
