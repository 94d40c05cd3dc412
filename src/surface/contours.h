// Contour tracing over a set's triangles: one level (contour3) and a level
// entry from..to by step (computecontours), which fills the set's traced
// arrays and label spans.
#pragma once

#include <cstdint>
#include <vector>

struct SurfaceData;
struct ContourLabelSpan;

// Traces level L over the triangles. mask (may be null): excluded
// triangles, one bit each, which are skipped. Appends to out_x, out_y the
// lines found, each ending with one entry of x = y = -1; a closed line
// ends on its first point. Each triangle is crossed at most once, so the
// cost is linear in the triangle count. Returns 1, or 0 (nothing appended,
// "Out of memory " on standard output) when the working storage cannot be
// had.
// point_count: the points the triangles index (z holds that many); when
// negative it is found from the triangles.
int contour3(const int32_t *triangles, const int32_t *neighbours, int32_t count, const float *x,
             const float *y, const float *z, double level, const uint8_t *mask, std::vector<float> &out_x,
             std::vector<float> &out_y, int32_t point_count = -1);

// contour3 over the set's own triangles (stored or regular), skipping the
// excluded ones.
int contour_set_level(const SurfaceData &set, double level, std::vector<float> &out_x, std::vector<float> &out_y);

// Traces every level v = from, from + step, ... while v <= to over the set
// (level values in the current set's displayed z range, mapped onto the
// data z range). The set's traced arrays and spans are rebuilt: every
// pen-up is the pair (-8421, -8421); one span per level that crossed
// something, labelled with the current window's contour-label format (11
// characters at most). A step that is not positive, or too small to move
// v, traces `from` alone.
void computecontours(SurfaceData &set, double from, double to, double step);

// Makes room for m + n traced entries: with m = 0 fresh arrays of n
// entries, otherwise grown keeping the first m. 1, or 0 when memory runs
// out (the arrays are then as they were).
int fill_contours_space(float **x, float **y, int64_t n, int64_t m);

// Makes room for 4 more spans after the first m (m = 0: a fresh array).
// 1, or 0 when memory runs out.
int fill_label_space(ContourLabelSpan **spans, int64_t m);
