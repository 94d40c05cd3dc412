// The regular triangulation of a complete grid, the storing of a Delaunay
// triangulation into a set, and copies of a set's triangles.
#include "surface/triangulate.h"

#include "base/shared_block.h"
#include "model/surface_sets.h"

#include <cstdlib>
#include <cstring>

// Gives a surface set its triangles and copies them out as plain arrays. The regular split records
// only a count, a mask and an outline, while a Delaunay result is stored as lists;
// Ard_copy_triangles reads either form through SetTriangles. Both builders zero triangle_count
// first, so a failure leaves a set without triangles.
int triangulate_reg(SurfaceData &set)
{
    const int64_t nx = set.columns, ny = set.lines;
    set.triangle_count = 0;
    set.regular = 0;
    if (nx < 2 || ny < 2)
        return 0;
    const int64_t count = 2 * (nx - 1) * (ny - 1);
    // Three vertex entries per triangle must still be countable in 32 bits. A 3 x 3 grid has 8
    // triangles, hence 24 entries.
    if (count > INT32_MAX / 3)
        return 0;
    auto *mask = static_cast<uint8_t *>(std::calloc(static_cast<size_t>((count + 8) / 8), 1));
    auto *ox = static_cast<float *>(std::malloc(5 * sizeof(float)));
    auto *oy = static_cast<float *>(std::malloc(5 * sizeof(float)));
    // Everything is allocated before the old mask and outline are released, so a failure leaves
    // those in place.
    if (!mask || !ox || !oy) {
        std::free(mask);
        std::free(ox);
        std::free(oy);
        return 0;
    }
    static const float kx[5] = {0, 0, 1, 1, 0}, ky[5] = {0, 1, 1, 0, 0};
    std::memcpy(ox, kx, sizeof kx);
    std::memcpy(oy, ky, sizeof ky);
    // The outline belongs to the set alone, but the mask may be shared with a mapping record and
    // is therefore released through its share.
    std::free(set.outline_x);
    std::free(set.outline_y);
    ard_release(set.excluded);
    set.excluded = mask;
    set.outline_x = ox;
    set.outline_y = oy;
    set.outline_count = 5;
    set.triangle_count = static_cast<int32_t>(count);
    set.regular = 1;
    return 1;
}

int Ard_store_triangulation(SurfaceData &set, const Triangulation &tri)
{
    set.triangle_count = 0;
    const size_t n = 3 * static_cast<size_t>(tri.count);
    // At least one element is requested, so a null result means failure even for an empty
    // triangulation.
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
    set.regular = 0;
    return 1;
}

bool Ard_copy_triangles(const SurfaceData &set, int32_t **triangles, int32_t **neighbours)
{
    *triangles = *neighbours = nullptr;
    const SetTriangles tri(set);
    const int32_t count = tri.count();
    if (count <= 0)
        return false;
    const size_t n = 3 * static_cast<size_t>(count);
    // Lacking neighbours is not an error, so their absence is told apart from a failed allocation
    // below.
    const bool with_nb = tri.has_neighbours();
    auto *t = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * n));
    auto *nb = with_nb ? static_cast<int32_t *>(std::malloc(sizeof(int32_t) * n)) : nullptr;
    if (!t || (with_nb && !nb)) {
        std::free(t);
        std::free(nb);
        return false;
    }
    for (int32_t k = 0; k < count; ++k) {
        tri.vertices(k, t + 3 * static_cast<size_t>(k));
        for (int j = 0; with_nb && j < 3; ++j)
            nb[3 * static_cast<size_t>(k) + j] = tri.neighbour(k, j);
    }
    *triangles = t;
    *neighbours = nb;
    return true;
}
