// Grids around surface sets: reduction, resampling and the building of a
// set from a grid in memory.
#include "surface/grids.h"

#include "base/shared_block.h"
#include "draw/graph.h"
#include "model/surface_sets.h"
#include "surface/triangulate.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Turns a grid in memory into the current set's points and triangles, and resamples grids into
// rasters. read_cont_from_net drives the build: it reduces an oversized grid, packs the defined
// values into the set's arrays with unit-square coordinates, and ends in Ard_triangulate_set,
// which needs the arrays, counts, extent and mode in place. Ard_set_built is a separate step for
// after a successful build. interparraybi stands apart: it only reads its input and returns a new
// block that the caller must free.
void shrink_size(int64_t columns, int64_t lines, int *new_columns, int *new_lines)
{
    *new_columns = static_cast<int>(columns);
    *new_lines = static_cast<int>(lines);
    if (columns * lines <= kGridMaxValues)
        return;
    const double f = static_cast<double>(columns) * static_cast<double>(lines) / 4.0e7;
    // The square root spreads the excess over both sides: 10000 x 8000 gives f = 2 and r = 1.414,
    // so the result is 7071 x 5656, or 39,993,576 values.
    const double r = std::sqrt(f);
    *new_columns = static_cast<int>(std::floor(static_cast<double>(columns) / r));
    *new_lines = static_cast<int>(std::floor(static_cast<double>(lines) / r));
}

int shrinkImage(float **grid, int *columns, int *lines)
{
    const int64_t c = *columns, l = *lines;
    int nc = 0, nl = 0;
    shrink_size(c, l, &nc, &nl);
    if (nc == c && nl == l)
        return 1;
    auto *out = static_cast<float *>(std::calloc(static_cast<size_t>(nc) * static_cast<size_t>(nl), sizeof(float)));
    if (!out)
        return 0;
    const float *in = *grid;
    for (int64_t r = 0; r < nl; ++r) {
        const int64_t sr = static_cast<int64_t>(static_cast<float>(r) * static_cast<float>(l) / static_cast<float>(nl));
        if (sr < 0 || sr >= l) continue;
        for (int64_t k = 0; k < nc; ++k) {
            const int64_t sc =
                static_cast<int64_t>(static_cast<float>(k) * static_cast<float>(c) / static_cast<float>(nc));
            if (sc < 0 || sc >= c) continue;
            out[r * nc + k] = in[sr * c + sc];
        }
    }
    // The old grid goes only after the new one is filled, so a failed allocation leaves the
    // caller's grid and sizes untouched.
    std::free(*grid);
    *grid = out;
    *columns = nc;
    *lines = nl;
    return 1;
}

float *interparraybi(const float *grid, int columns, int lines, int new_columns, int new_lines, double x0,
                     double y0, double xe, double ye, float undefined, int nearest)
{
    if (!grid || columns < 1 || lines < 1 || new_columns < 2 || new_lines < 2)
        return nullptr;
    auto *out = static_cast<float *>(
        std::malloc(static_cast<size_t>(new_columns) * static_cast<size_t>(new_lines) * sizeof(float)));
    if (!out)
        return nullptr;
    const float *in = grid;
    auto at = [&](int64_t r, int64_t c) { return in[r * columns + c]; };
    // Non-finite sources must be turned away here, before the casts to integer below, where they
    // would be undefined.
    auto inside = [&](double v, int64_t n) { return std::isfinite(v) && v > -1.0 && v < static_cast<double>(n); };
    for (int64_t r = 0; r < new_lines; ++r) {
        const double sy = (lines - 1) * y0 + static_cast<double>(r) * ye * (lines - 1) / (new_lines - 1);
        for (int64_t c = 0; c < new_columns; ++c) {
            const double sx = (columns - 1) * x0 + static_cast<double>(c) * xe * (columns - 1) / (new_columns - 1);
            float &v = out[r * new_columns + c];
            v = undefined;
            // Truncation toward zero: a source just above -1 reads index 0.
            if (!inside(sy, lines) || !inside(sx, columns))
                continue;
            const int64_t iy = static_cast<int64_t>(sy), ix = static_cast<int64_t>(sx);
            if (nearest) {
                if (sy >= 0 && sx >= 0) v = at(iy, ix);
                continue;
            }
            if (sy < 0 || sx < 0) continue;
            const double ty = sy - iy, tx = sx - ix;
            const float p00 = at(iy, ix);
            // Past the last column or line the nearest existing corner is repeated, so a source
            // lying exactly on the far edge reads nothing outside the grid.
            float p01 = ix + 1 < columns ? at(iy, ix + 1) : p00;
            float p10 = iy + 1 < lines ? at(iy + 1, ix) : p00;
            float p11 = ix + 1 < columns ? (iy + 1 < lines ? at(iy + 1, ix + 1) : p01) : p10;
            auto def = [&](float a) { return a != undefined; };
            // The cell is split along the p01-p10 diagonal, and the weights of the three corners
            // add up to 1. With tx = 0.75 and ty = 0.5 they are 0.25 for p11, 0.5 for p01 and 0.25
            // for p10.
            if (tx + ty >= 1 && def(p01) && def(p10) && def(p11))
                v = static_cast<float>((tx + ty - 1) * p11 + (1 - ty) * p01 + (1 - tx) * p10);
            else if (tx + ty <= 1 && def(p00) && def(p01) && def(p10))
                v = static_cast<float>((1 - tx - ty) * p00 + tx * p01 + ty * p10);
            else if (ty >= tx && def(p00) && def(p10) && def(p11))
                v = static_cast<float>((1 - ty) * p00 + (ty - tx) * p10 + tx * p11);
            else if (tx >= ty && def(p00) && def(p01) && def(p11))
                v = static_cast<float>((1 - tx) * p00 + (tx - ty) * p01 + ty * p11);
        }
    }
    return out;
}

int Ard_triangulate_set(int set)
{
    if (set < 0 || set >= ARD_MAXSETS)
        return 0;
    SurfaceData &t = Tria[set];
    Ard_free_triangulation(t);
    if (Gfx[set].mode == 0) {
        if (!triangulate_reg(t))
            return 0;
    } else {
        Triangulation tri;
        if (!triangulate(t.x, t.y, t.point_count, tri) || !Ard_store_triangulation(t, tri))
            return 0;
    }
    t.regdist = 1.0f;
    t.aspect = 1.0f;
    const double dx = static_cast<double>(t.xmax) - t.xmin, dy = static_cast<double>(t.ymax) - t.ymin;
    // The ratio stays 1 for extents between 1:10 and 10:1 and is set only beyond them: 50 wide by
    // 2 high is 25, which gives 10. A zero height also keeps 1.
    if (dy != 0) {
        const double q = dx / dy;
        if (q < 0.1) t.aspect = 0.1f;
        if (q > 10.0) t.aspect = 10.0f;
    }
    const int m = t.columns < t.lines ? t.columns : t.lines;
    // On a unit-square grid the wider point spacing is 1 / (m - 1), so this is the square of 1.9
    // such spacings: m = 20 gives 0.1 squared, 0.01. A single line or column gives 0 instead of a
    // division by zero.
    t.threshold = m > 1 ? static_cast<float>(std::pow(1.9 / (m - 1), 2.0)) : 0.0f;
    VIEWDATA[set].width = 400;
    VIEWDATA[set].height = 400;
    return 1;
}

int read_cont_from_net(float *grid, int columns, int lines, float undefined, float xmin, float xmax, float ymin,
                       float ymax)
{
    const int set = setpointer;
    if (!grid || set < 0 || set >= ARD_MAXSETS || columns < 2 || lines < 2) {
        std::free(grid);
        return 0;
    }
    // The sizes are tested again because the reduction can flatten a thin grid: 2 x 30,000,000 is
    // divided by 1.22, which leaves one column.
    if (!shrinkImage(&grid, &columns, &lines) || columns < 2 || lines < 2) {
        std::free(grid);
        return 0;
    }
    SurfaceData &t = Tria[set];
    ard_release(t.x);
    ard_release(t.y);
    ard_release(t.z);
    t.x = t.y = t.z = nullptr;
    // Zeroed together with the pointers, so an early return below leaves a set that claims no
    // points.
    t.point_count = 0;
    const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(lines);
    t.x = static_cast<float *>(std::malloc(n * sizeof(float)));
    t.y = static_cast<float *>(std::malloc(n * sizeof(float)));
    if (!t.x || !t.y) {
        std::free(grid);
        return 0;
    }
    // The grid becomes the set's values where it lies: the defined values
    // move toward its start (point k never lies after grid entry k).
    float zmin = FLT_MAX, zmax = -FLT_MAX;
    size_t k = 0;
    const double cx = columns - 1, cy = lines - 1;
    for (int r = 0; r < lines; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float v = grid[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
            if (v == undefined) continue;
            t.x[k] = static_cast<float>(c / cx);
            // The first grid line is the top, so y runs from 1 down to 0: three lines give 1, 0.5
            // and 0.
            t.y[k] = static_cast<float>((lines - 1 - r) / cy);
            grid[k] = v;
            if (v < zmin) zmin = v;
            if (v > zmax) zmax = v;
            ++k;
        }
    }
    if (k < n) {
        // Gives back the tail left by undefined values. If realloc fails the old block is still
        // valid and is kept; one float is asked for when k is 0, since a size of zero might free
        // the block.
        if (auto *fit = static_cast<float *>(std::realloc(grid, (k ? k : 1) * sizeof(float))))
            grid = fit;
    }
    // From here the set owns the grid, so a failing triangulation must not free it.
    t.z = grid;
    // The regular triangulation needs a full grid, with point r * columns + c at line r and column
    // c; one gap shifts the later indices, hence the other mode. With no defined value at all, the
    // point count of 0 makes the triangulation fail.
    Gfx[set].mode = k == n ? 0 : 2;
    t.point_count = static_cast<int32_t>(k);
    t.columns = columns;
    t.lines = lines;
    t.zmin = zmin;
    t.zmax = zmax;
    t.xmin = xmin;
    t.xmax = xmax;
    t.ymin = ymin;
    t.ymax = ymax;
    return Ard_triangulate_set(set);
}

// Neither build routine above calls this, so whoever builds a set has to, once the build has
// returned 1.
void Ard_set_built(int set, int w)
{
    if (set < 0 || set >= ARD_MAXSETS)
        return;
    SurfaceData &t = Tria[set];
    ContourSet &c = Gfx[set];
    t.in_use = 1;
    c.xmin = t.xmin;
    c.xmax = t.xmax;
    c.ymin = t.ymin;
    c.ymax = t.ymax;
    c.zmin = t.zmin;
    c.zmax = t.zmax;
    if (Ard_valid_window(w))
        GRAPH[w].clabel_scale = 1.0f;
}
