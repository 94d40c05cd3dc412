// Triangulations of a surface set's points: the regular split of a complete
// grid into two triangles per cell, and the Delaunay triangulation of
// scattered points (the only code that sees the geometry library).
#pragma once

#include <cstdint>
#include <vector>

struct SurfaceData;

// The Delaunay triangulation of a point set.
struct Triangulation {
    int32_t count = 0;                   // triangles
    std::vector<int32_t> triangles;      // 3 per triangle: input indices, counter-clockwise
    std::vector<int32_t> neighbours;     // 3 per triangle: across the edge opposite vertex j; -1 on the hull
};

// Delaunay triangulation of the n points (x[i], y[i]) (unit coordinates,
// taken exactly as doubles). Exact duplicates are dropped first, the lowest
// index kept, so no triangle names a dropped point. The result depends only
// on the input. Returns 1; 0 with no triangle when fewer than 3 distinct
// points remain or all of them lie on one line (or memory runs out).
int triangulate(const float *x, const float *y, int n, Triangulation &out);

// Regular triangulation of the set's columns x lines grid (points numbered
// line by line from the top): 2 (columns - 1)(lines - 1) triangles, their
// neighbours, a clear excluded-triangle mask and the closed unit square as
// outline. The caller has released the previous lists. Returns 1, or 0
// (set without triangles) when the grid is smaller than 2 x 2 or memory
// runs out.
int triangulate_reg(SurfaceData &set);

// Gives the set the triangles of tri (malloc'd copies), replacing nothing:
// the caller has released the previous lists. No mask and no outline: the
// surface view computes a scattered set's region. Returns 1, or 0 when
// memory runs out.
int Ard_store_triangulation(SurfaceData &set, const Triangulation &tri);
