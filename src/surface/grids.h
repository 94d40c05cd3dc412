// Grids around surface sets: the reduction of very large grids, the
// resampling of a grid for the surface view, and the building of the
// current set from a grid held in memory.
#pragma once

#include <cstdint>

// Largest grid triangulated as it is.
inline constexpr int64_t kGridMaxValues = 40000000;

// The size a columns x lines grid is reduced to: unchanged up to
// kGridMaxValues values, else both sides divided by the square root of
// columns x lines / kGridMaxValues (rounded down).
void shrink_size(int64_t columns, int64_t lines, int *new_columns, int *new_lines);

// Reduces *grid (malloc'd, columns x lines floats, line order) to the size
// of shrink_size by taking the nearest old value; the old grid is freed.
// 1, or 0 when memory runs out (the grid is then left as it was).
int shrinkImage(float **grid, int *columns, int *lines);

// Resamples grid (columns x lines, read where it lies) into a new malloc'd
// new_columns x new_lines raster (both at least 2): origin and extent are
// fractions of the grid (extents may be negative); nearest picks the
// truncated source point, else the two-triangle interpolation of the cell;
// a source outside the grid or a missing corner gives `undefined`. Null for
// sizes below 2 or when memory runs out.
float *interparraybi(const float *grid, int columns, int lines, int new_columns, int new_lines, double x0,
                     double y0, double xe, double ye, float undefined, int nearest);

// Builds the current set (setpointer) from a grid of columns x lines floats
// (line order, first line on top): each value other than `undefined` is a
// point; mode 0 when all are defined (regular triangulation), 2 otherwise
// (Delaunay); the extent is the given rectangle. Takes ownership of grid
// (freed on every path). 1, or 0 when there is no current set, the grid is
// smaller than 2 x 2, memory runs out or the points give no triangle.
int read_cont_from_net(float *grid, int columns, int lines, float undefined, float xmin, float xmax, float ymin,
                       float ymax);

// The current set's point arrays are filled (point count, columns, lines,
// extent, z range, mode in Gfx): releases its previous triangulation and
// triangulates it (mode 0 regular, else Delaunay), then sets the region
// distance factor, X/Y ratio, region threshold and the overview image size
// (400 x 400). 1, or 0 when no triangle results.
int Ard_triangulate_set(int set);

// A set just built is in use: its displayed limits become the surface's
// own X, Y and Z ranges, and window w's contour-label distance 1.0.
void Ard_set_built(int set, int w);
