// libFuzzer target: the surface grid readers (text grid, X Y Z rows, binary
// grids, images), the Delaunay triangulation of arbitrary points and the
// contour tracing over what they make. After each step the invariants are
// checked: triangle indices name points (each distinct point once, by the
// lowest index of its copies), neighbours answer back,
// triangles are counter-clockwise, traced points lie in the unit square or
// are pen-ups, and the label spans cover the traced arrays.
#include "base/globals.h"
#include "draw/graph.h"
#include "model/surface_sets.h"
#include "read/surface_files.h"
#include "read/zequation.h"
#include "surface/contours.h"
#include "surface/grids.h"
#include "surface/surface_init.h"
#include "surface/triangulate.h"

#include "scratch_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string g_path;

void check(bool ok)
{
    if (!ok) std::abort();
}

void check_triangles(const int32_t *tri, const int32_t *nb, int count, const float *x, const float *y, int points)
{
    for (int t = 0; t < count; ++t) {
        for (int j = 0; j < 3; ++j) {
            check(tri[3 * t + j] >= 0 && tri[3 * t + j] < points);
            const int n = nb[3 * t + j];
            check(n >= -1 && n < count);
            if (n >= 0) check(nb[3 * n] == t || nb[3 * n + 1] == t || nb[3 * n + 2] == t);
        }
        const int a = tri[3 * t], b = tri[3 * t + 1], c = tri[3 * t + 2];
        const double o = (static_cast<double>(x[b]) - x[a]) * (static_cast<double>(y[c]) - y[a]) -
                         (static_cast<double>(y[b]) - y[a]) * (static_cast<double>(x[c]) - x[a]);
        check(o > -1e-12);   // the exact sign is positive; this sum is rounded
    }
}

// Every distinct point is a vertex, named by the lowest index among its
// copies, and no other index is named.
void check_lowest_copies(const Triangulation &tri, const std::vector<float> &x, const std::vector<float> &y)
{
    std::map<std::pair<float, float>, int32_t> lowest;
    for (size_t i = 0; i < x.size(); ++i) lowest.emplace(std::make_pair(x[i], y[i]), static_cast<int32_t>(i));
    std::set<int32_t> expected, named(tri.triangles.begin(), tri.triangles.end());
    for (const auto &kv : lowest) expected.insert(kv.second);
    check(named == expected);
}

void trace_and_check(int levels, float from, float step)
{
    SurfaceData &t = Tria[setpointer];
    // The triangles as every user reads them (a complete grid stores none).
    int32_t *tri = nullptr, *nb = nullptr;
    check(Ard_copy_triangles(t, &tri, &nb) == (t.triangle_count > 0));
    check_triangles(tri, nb, t.triangle_count, t.x, t.y, t.point_count);
    std::free(tri);
    std::free(nb);
    Gfx[setpointer].zmin = t.zmin;
    Gfx[setpointer].zmax = t.zmax;
    computecontours(t, from, from + step * static_cast<float>(levels), step);
    int64_t next = 0;
    for (int s = 0; s < t.label_count; ++s) {
        check(t.spans[s].first == next && t.spans[s].last >= t.spans[s].first);
        check(t.traced_x[t.spans[s].last] == -8421.0f);
        next = t.spans[s].last + 1;
    }
    check(next == t.traced_count);
    for (int i = 0; i < t.traced_count; ++i) {
        const float px = t.traced_x[i], py = t.traced_y[i];
        check((px == -8421.0f && py == -8421.0f) || (px >= 0 && px <= 1 && py >= 0 && py <= 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    NODISPLAY = 1;
    Ard_set_current_window(0);
    init_Gfx();
    g_path = fuzz_scratch_path("surface");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4) return 0;
    const uint8_t mode = data[0], a = data[1], b = data[2], c = data[3];
    data += 4;
    size -= 4;
    clear_DataStructure(0);
    setpointer = 0;
    Tria[0].in_use = 1;
    ZCOMPUTED.on = 0;
    int ok = 0;
    if ((mode & 7) == 7) {
        // Points straight from the bytes, snapped to a lattice so that
        // duplicates, collinear runs and co-circular groups are common.
        const int n = static_cast<int>(size / 2);
        std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = static_cast<float>(data[2 * i] % (a | 1)) / static_cast<float>(a | 1);
            y[static_cast<size_t>(i)] = static_cast<float>(data[2 * i + 1] % (b | 1)) / static_cast<float>(b | 1);
        }
        Triangulation tri;
        if (triangulate(x.data(), y.data(), n, tri)) {
            check(tri.count > 0);
            check_triangles(tri.triangles.data(), tri.neighbours.data(), tri.count, x.data(), y.data(), n);
            check_lowest_copies(tri, x, y);
        } else {
            check(tri.count == 0);
        }
        clear_DataStructure(0);
        return 0;
    }
    std::FILE *f = std::fopen(g_path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const int columns = a % 40, lines = b % 40;
    switch (mode & 7) {
    case 0:
    case 1:
        Gfx[0].mode = 0;
        ok = Contour_Read_and_Compute(g_path.c_str(), columns, lines, c % 3, 0, 1, 2, 0, (mode & 8) ? 10 : 0);
        break;
    case 2:
        Gfx[0].mode = 1;
        ok = Contour_Read_and_Compute(g_path.c_str(), 3 + a % 3, 0, c % 3, a % 3, b % 3, c % 3, 0, 0);
        break;
    case 3:
    case 4:
    case 5:
        ok = Contour_Read_and_Compute_Bin(g_path.c_str(), columns, lines, 2 + (mode >> 3) % 4, (mode >> 5) & 1,
                                          (mode & 0x40) ? 1 : 0, (mode & 0x40) ? 100 : 0, 0, 0);
        break;
    default: {
        int lo, hi;
        uint16_t r[256], g[256], bl[256];
        ok = Contour_Read_and_Compute_Tiff(0, g_path.c_str(), &lo, &hi, r, g, bl);
        break;
    }
    }
    if (ok) trace_and_check(c % 8, static_cast<float>(static_cast<int8_t>(b)) / 4.0f, 0.25f + (c >> 3));
    clear_DataStructure(0);
    return 0;
}
