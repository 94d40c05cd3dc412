// The regular triangulation of a complete grid, and the storing of a
// Delaunay triangulation into a set.
#include "surface/triangulate.h"

#include "model/surface_sets.h"

#include <cstdlib>
#include <cstring>

int triangulate_reg(SurfaceData &set)
{
    const int64_t nx = set.columns, ny = set.lines;
    set.triangle_count = 0;
    if (nx < 2 || ny < 2)
        return 0;
    const int64_t count = 2 * (nx - 1) * (ny - 1);
    if (count > INT32_MAX / 3)
        return 0;
    auto *tri = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * 3 * static_cast<size_t>(count)));
    auto *nb = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * 3 * static_cast<size_t>(count)));
    auto *mask = static_cast<uint8_t *>(std::calloc(static_cast<size_t>((count + 8) / 8), 1));
    auto *ox = static_cast<float *>(std::malloc(5 * sizeof(float)));
    auto *oy = static_cast<float *>(std::malloc(5 * sizeof(float)));
    if (!tri || !nb || !mask || !ox || !oy) {
        std::free(tri);
        std::free(nb);
        std::free(mask);
        std::free(ox);
        std::free(oy);
        return 0;
    }
    // Cells are numbered from the bottom line; cell line j joins grid lines
    // r = ny - 2 - j and r + 1.
    for (int64_t j = 0; j < ny - 1; ++j) {
        const int64_t r = ny - 2 - j;
        for (int64_t i = 0; i < nx - 1; ++i) {
            const int64_t c = j * (nx - 1) + i;
            const int64_t p = r * nx + i;
            int32_t *t0 = tri + 6 * c, *n0 = nb + 6 * c;
            t0[0] = static_cast<int32_t>(p);
            t0[1] = static_cast<int32_t>(p + nx);
            t0[2] = static_cast<int32_t>(p + 1);
            n0[0] = static_cast<int32_t>(2 * c + 1);
            n0[1] = j < ny - 2 ? static_cast<int32_t>(2 * c + 2 * nx - 1) : -1;
            n0[2] = i >= 1 ? static_cast<int32_t>(2 * c - 1) : -1;
            t0[3] = static_cast<int32_t>(p + nx + 1);
            t0[4] = static_cast<int32_t>(p + 1);
            t0[5] = static_cast<int32_t>(p + nx);
            n0[3] = static_cast<int32_t>(2 * c);
            n0[4] = j >= 1 ? static_cast<int32_t>(2 * c + 2 - 2 * nx) : -1;
            n0[5] = i < nx - 2 ? static_cast<int32_t>(2 * c + 2) : -1;
        }
    }
    static const float kx[5] = {0, 0, 1, 1, 0}, ky[5] = {0, 1, 1, 0, 0};
    std::memcpy(ox, kx, sizeof kx);
    std::memcpy(oy, ky, sizeof ky);
    std::free(set.outline_x);
    std::free(set.outline_y);
    std::free(set.excluded);
    set.triangles = tri;
    set.neighbours = nb;
    set.excluded = mask;
    set.outline_x = ox;
    set.outline_y = oy;
    set.outline_count = 5;
    set.triangle_count = static_cast<int32_t>(count);
    return 1;
}

int Ard_store_triangulation(SurfaceData &set, const Triangulation &tri)
{
    set.triangle_count = 0;
    const size_t n = 3 * static_cast<size_t>(tri.count);
    auto *t = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (n ? n : 1)));
    auto *nb = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (n ? n : 1)));
    if (!t || !nb) {
        std::free(t);
        std::free(nb);
        return 0;
    }
    if (n) {
        std::memcpy(t, tri.triangles.data(), sizeof(int32_t) * n);
        std::memcpy(nb, tri.neighbours.data(), sizeof(int32_t) * n);
    }
    set.triangles = t;
    set.neighbours = nb;
    set.triangle_count = tri.count;
    return 1;
}
