// Surfaces from scattered X Y points: the points are counted per box of a
// regular grid and the grid of counts (or of percentages of the counted
// points) becomes the Z grid of the current set, which is then
// triangulated like a grid read from a file. The box rule, the counting
// and the hand-over are shared by every builder: the file builders of the
// read subsystem, the curve builder below and the client's request.
#pragma once

#include <cstddef>
#include <vector>

// The result type of the point-density builds: 1 percentages of the
// counted points per box, 0 counts (the compute-surface dialog's toggle and
// the client's request set it).
extern int RESULTYPE;

// Value of a box entry left to the program.
inline constexpr float ARD_AUTO_BOX = -8421.0f;

// A grid box: start, end and step along X, then along Y.
struct PointBox {
    float xmin, xmax, xstep;
    float ymin, ymax, ystep;
};

// A run of points: n pairs from x and y. With skip_missing a point whose X
// and Y are both -8421 is passed over (curve points; file points never are).
struct PointRun {
    const float *x;
    const float *y;
    size_t n;
    bool skip_missing;
};

enum class PointGridStatus { Built, BadBox, FewBoxes, FewTriangles };

// Resolves one axis of a box against the data range lo..hi: start == end
// takes the range (step = range / 20; when that range is still empty and
// fallback is given, *fallback_lo..*fallback_hi with step = range / 20);
// -8421 as start or end takes lo or hi; -8421 as step is range / 20; step 0
// becomes 1. Returns the number of boxes trunc(1 + (end - start) / step),
// capped by a step of range / 1000 when it would exceed 1000; 0 when the
// count is not finite or not above 1 (the box is then "bad"). The count is
// worked out in double on the decimals the floats stand for (the shortest
// decimal that reads back as each), a quotient within a few units in the
// last place of a whole number taken as that number: 0..1 by 0.002 is 501
// boxes, by 0.0001 1001 boxes of 0.001.
int Ard_point_box_axis(float *start, float *end, float *step, float lo, float hi, const float *fallback_lo,
                       const float *fallback_hi);

// Counts the points of runs into an nx x ny grid (row 0 on top, column 0
// at the left): column floor((x - xmin) / xstep), row ny - 1 - floor((y -
// ymin) / ystep), rounded toward minus infinity. Box k of an axis holds
// start + k step <= v < start + (k + 1) step (the other way round with a
// negative step), each edge the decimal start + k step rounded to a float,
// so that a point read as the decimal of an edge lies on it; a point
// outside the boxes (less than a step before the first one, on or beyond
// the far edge of the last, or not a number) is not counted. *total
// receives the points counted.
std::vector<float> Ard_count_points(const std::vector<PointRun> &runs, const PointBox &box, int nx, int ny,
                                    long long *total);

// Builds the current set (setpointer) from the points: resolves *box
// against the data range (writing the box used back when it is valid),
// counts, turns counts into percentages of *total when percent, marks the
// empty boxes with the set's undefined value and hands the grid to
// read_cont_from_net, over the box centres from the first box's to the
// last box's (half a step after the last box's start, which is below the
// end when the step does not divide the span). Reports "Data error check file!!", "No surface to
// draw (or < 10 pts)!!" or "No surface to draw (or < 3 triangles)!!"
// (the set is then cleared); on success the set is in use, its displayed
// limits are the surface's and the window's contour-label distance is 1.
// *total is 0 when the build stopped before counting.
PointGridStatus Ard_grid_points_to_set(const std::vector<PointRun> &runs, PointBox *box, float xlo, float xhi,
                                       float ylo, float yhi, bool window_fallback, int percent, int *total);

// Prepares the set a curve or client build fills: in add-plot mode a free
// set (none: -1, silently); otherwise the current set (0 when none), whose
// data, view image and contour record are cleared; the window's overlay
// choices are reset and the axis dialog refreshed. Clears the window's
// image stretch block either way. Returns the set, now current.
int Ard_point_surface_set();

// The runs of the current window's curves: every shown slot with more than
// two points, or only the curve-th such slot (counted from 1) when curve
// >= 1.
std::vector<PointRun> Ard_window_point_runs(int curve);

// Shows the current set as the window's surface image: the set's view is
// rebuilt without display, the window's image extent and limits take the
// set's, built-in table 2 is installed, and the surface-image overlay alone
// is set and drawn.
void Ard_show_point_surface();

// The curve builder: grids the current window's curves (all, or the
// curve-th) over the window's last displayed range; opens the contour
// dialogs on success when open_dialogs. 1 when the surface was built.
int Plot_computeSurfaceMDO(int percent, float *xmin, float *ymin, float *xmax, float *ymax, float *xstep,
                           float *ystep, int *total, int open_dialogs, int curve);

// Opens the contour dialogs on a new surface and fills their level text.
void Ard_open_contour_dialogs();
