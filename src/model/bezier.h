// The cubic Bezier polyline smoother shared by the Bezier smoothing of
// curves and the smoothing of contour lines.
#pragma once

#include <vector>

// Samples the cubic Bezier curve of control points (px[0..3], py[0..3]) at
// t = k / steps, k = 1 .. steps, into bx[k - 1], by[k - 1].
void bezier4(int steps, const float *px, const float *py, float *bx, float *by);

// Smooths the polyline of n >= 4 points into out_x/out_y (room for
// (n + 5) * steps values) and returns the count, also in *out_n. A polyline
// whose first and last points are equal is closed and comes out closed.
// The input is not changed.
int transforbezier(const float *x, const float *y, int n, float *out_x, float *out_y, int *out_n,
                   int steps);

// Smooths a polyline with pen-ups (a point with X or Y equal to -8421) in
// place: each run of 4 or more points becomes its Bezier curve (10 steps),
// shorter runs stay, and every run is followed by a pen-up (-8421, -8421).
// A polyline without pen-up of fewer than 4 points comes back unchanged.
void Ard_bezier_smooth(std::vector<float> &x, std::vector<float> &y);

// The same on malloc'd arrays: *X and *Y are replaced by new malloc'd
// arrays and *count updated (the old arrays freed); a polyline that comes
// back unchanged keeps its arrays. Returns 0, arrays unchanged, when
// memory is short.
int Contour_smooth_curves(float **X, float **Y, int *count);
