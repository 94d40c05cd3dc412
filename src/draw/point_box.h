// The box of a run of points, for the passes over whole curves (the box of
// stored curves, the default limits, the limits a server request sets).
// Each widens box = {X min, Y min, X max, Y max} exactly as a loop taking
// one point after another would: a value replaces the kept minimum only
// when smaller (the maximum only when larger), so NaN never does, and of
// two equal values the first stays.
#pragma once

// The points are X[i], Y[i] for i = 0, stride, 2 stride, ... below n.

// Every X other than ARD_MISSING widens the X range, every such Y the Y range.
void widen_box_by_coordinates(const float *X, const float *Y, long n, float box[4], int stride = 1);

// Every point with finite X and Y widens both ranges; a point whose X and Y
// are both ARD_MISSING is skipped too.
void widen_box_by_finite_points(const float *X, const float *Y, long n, float box[4], int stride = 1);

// Every point except one whose X and Y are both ARD_MISSING widens both
// ranges.
void widen_box_by_points(const float *X, const float *Y, long n, float box[4], int stride = 1);
