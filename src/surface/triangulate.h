// Triangulations of a surface set's points: the regular split of a complete
// grid into two triangles per cell, and the Delaunay triangulation of
// scattered points (the only code that sees the geometry library); and the
// one way every user reads a set's triangles and neighbours, whether they
// are stored or, for the regular split, follow from the triangle's index.
#pragma once

#include "model/surface_sets.h"

#include <cstdint>
#include <vector>

// Triangles held in arrays: 3 vertex indices and 3 neighbours a triangle,
// neighbour k lying across the edge opposite vertex k (-1 on the hull).
struct StoredTriangles {
    const int32_t *tri;
    const int32_t *nb;

    void vertices(int32_t t, int32_t v[3]) const
    {
        const int32_t *p = tri + 3 * static_cast<int64_t>(t);
        v[0] = p[0];
        v[1] = p[1];
        v[2] = p[2];
    }
    int32_t vertex(int32_t t, int k) const { return tri[3 * static_cast<int64_t>(t) + k]; }
    int32_t neighbour(int32_t t, int k) const { return nb[3 * static_cast<int64_t>(t) + k]; }
};

// The regular split of a columns x lines grid (points numbered line by
// line from the top, both sides at least 2), worked out from the index.
// Cells are numbered line by line from the bottom: cell c = j (columns - 1)
// + i joins grid lines r = lines - 2 - j and r + 1; with p = r columns + i
// its top left point, triangle 2c has the vertices p, p + columns, p + 1
// and triangle 2c + 1 the vertices p + columns + 1, p + 1, p + columns.
struct RegularSplit {
    int64_t columns = 0, lines = 0;
    double inverse = 0;   // 1 / (columns - 1)

    RegularSplit() = default;
    RegularSplit(int64_t c, int64_t l) : columns(c), lines(l), inverse(c > 1 ? 1.0 / static_cast<double>(c - 1) : 0) {}

    // Line j and column i of cell c. The quotient taken in double is off
    // by one at most, and corrected.
    void cell(int64_t c, int64_t &j, int64_t &i) const
    {
        const int64_t w = columns - 1;
        j = static_cast<int64_t>(static_cast<double>(c) * inverse);
        if (j * w > c)
            --j;
        else if ((j + 1) * w <= c)
            ++j;
        i = c - j * w;
    }
    void vertices(int32_t t, int32_t v[3]) const
    {
        int64_t j, i;
        cell(t >> 1, j, i);
        const int64_t p = (lines - 2 - j) * columns + i;
        if (t & 1) {
            v[0] = static_cast<int32_t>(p + columns + 1);
            v[1] = static_cast<int32_t>(p + 1);
            v[2] = static_cast<int32_t>(p + columns);
        } else {
            v[0] = static_cast<int32_t>(p);
            v[1] = static_cast<int32_t>(p + columns);
            v[2] = static_cast<int32_t>(p + 1);
        }
    }
    int32_t vertex(int32_t t, int k) const
    {
        int32_t v[3];
        vertices(t, v);
        return v[k];
    }
    int32_t neighbour(int32_t t, int k) const
    {
        if (k == 0)
            return t ^ 1;   // the other half of the cell
        const int64_t c = t >> 1;
        int64_t j, i;
        cell(c, j, i);
        int64_t n;
        if (!(t & 1))
            n = k == 1 ? (j < lines - 2 ? 2 * c + 2 * columns - 1 : -1) : (i >= 1 ? 2 * c - 1 : -1);
        else
            n = k == 1 ? (j >= 1 ? 2 * c + 2 - 2 * columns : -1) : (i < columns - 2 ? 2 * c + 2 : -1);
        return static_cast<int32_t>(n);
    }
};

// A set's triangles, stored or regular, read one at a time. Taken when
// needed, never kept past a change of the set's triangulation.
class SetTriangles {
public:
    explicit SetTriangles(const SurfaceData &set)
        : stored_{set.triangles, set.neighbours}, count_(set.triangle_count), regular_(set.regular != 0)
    {
        if (regular_)
            split_ = RegularSplit(set.columns, set.lines);
        if (count_ < 0 || (!regular_ && !set.triangles))
            count_ = 0;
    }
    // Triangles that can be read (0 when the set has none).
    int32_t count() const { return count_; }
    // Their neighbours can be read too (a set may hold triangles alone).
    bool has_neighbours() const { return count_ > 0 && (regular_ || stored_.nb); }
    bool regular() const { return regular_; }
    const RegularSplit &split() const { return split_; }
    const StoredTriangles &stored() const { return stored_; }

    void vertices(int32_t t, int32_t v[3]) const
    {
        if (regular_)
            split_.vertices(t, v);
        else
            stored_.vertices(t, v);
    }
    int32_t vertex(int32_t t, int k) const { return regular_ ? split_.vertex(t, k) : stored_.vertex(t, k); }
    int32_t neighbour(int32_t t, int k) const
    {
        return regular_ ? split_.neighbour(t, k) : stored_.neighbour(t, k);
    }

private:
    StoredTriangles stored_;
    int32_t count_;
    bool regular_;
    RegularSplit split_;
};

// Malloc'd arrays of the set's 3 * triangle_count vertex indices and
// neighbours, as SetTriangles reads them (neighbours null when the set
// holds none); false (both null) when the set has no triangle or memory
// runs out.
bool Ard_copy_triangles(const SurfaceData &set, int32_t **triangles, int32_t **neighbours);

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
// line by line from the top): 2 (columns - 1)(lines - 1) triangles of the
// regular split (not stored: the set is marked regular), a clear
// excluded-triangle mask and the closed unit square as outline. The caller
// has released the previous lists. Returns 1, or 0 (set without triangles)
// when the grid is smaller than 2 x 2 or memory runs out.
int triangulate_reg(SurfaceData &set);

// Gives the set the triangles of tri (malloc'd copies; not regular),
// replacing nothing: the caller has released the previous lists. No mask
// and no outline: the surface view computes a scattered set's region.
// Returns 1, or 0 when memory runs out.
int Ard_store_triangulation(SurfaceData &set, const Triangulation &tri);
