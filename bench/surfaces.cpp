// Surface triangulation and contour tracing.
//
// 1. The Delaunay adapter (duplicate removal, deterministic insertion,
//    numbering, neighbours) on 10^6 random points (fixed seed) against the
//    library's bare range insertion of the same points, in the same run.
// 2. Tracing one level over 250^2, 500^2 and 1000^2 regular grids, against
//    a bare pass that compares each cell's corners with the level.
#include "model/surface_sets.h"
#include "surface/contours.h"
#include "surface/grids.h"
#include "surface/triangulate.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

template <typename F>
double best_of(int runs, F f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, seconds_since(t0));
    }
    return best;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void delaunay()
{
    const int n = 1000000;
    std::mt19937 gen(12345);
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = d(gen);
        y[static_cast<size_t>(i)] = d(gen);
    }
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    std::vector<K::Point_2> pts;
    pts.reserve(n);
    for (int i = 0; i < n; ++i) pts.emplace_back(x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]);

    // Others load the machine: the two run in turn, and the medians of the
    // times and of the ratios of each pair are reported.
    const int runs = 7;
    std::vector<double> bare(runs), adapter(runs), ratio(runs);
    size_t faces = 0;
    int count = 0;
    for (int r = 0; r < runs; ++r) {
        auto t0 = Clock::now();
        {
            CGAL::Delaunay_triangulation_2<K> dt;
            dt.insert(pts.begin(), pts.end());
            faces = dt.number_of_faces();
        }
        bare[static_cast<size_t>(r)] = seconds_since(t0);
        t0 = Clock::now();
        {
            Triangulation tri;
            triangulate(x.data(), y.data(), n, tri);
            count = tri.count;
        }
        adapter[static_cast<size_t>(r)] = seconds_since(t0);
        ratio[static_cast<size_t>(r)] = adapter[static_cast<size_t>(r)] / bare[static_cast<size_t>(r)];
    }
    std::printf("delaunay 1e6 points, median of %d: bare range insertion %.3f s (%zu triangles), adapter %.3f s "
                "(%d triangles), ratio %.2f\n",
                runs, median(bare), faces, median(adapter), count, median(ratio));
}

void tracing(int side)
{
    SurfaceData s{};
    s.columns = s.lines = side;
    const size_t n = static_cast<size_t>(side) * side;
    s.point_count = static_cast<int>(n);
    s.x = static_cast<float *>(std::malloc(n * sizeof(float)));
    s.y = static_cast<float *>(std::malloc(n * sizeof(float)));
    s.z = static_cast<float *>(std::malloc(n * sizeof(float)));
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const size_t k = static_cast<size_t>(r) * side + c;
            s.x[k] = static_cast<float>(c) / (side - 1);
            s.y[k] = static_cast<float>(side - 1 - r) / (side - 1);
            const double dx = s.x[k] - 0.5, dy = s.y[k] - 0.5;
            s.z[k] = static_cast<float>(std::sin(12 * dx) * std::cos(9 * dy) + dx * dx + dy * dy);
        }
    triangulate_reg(s);
    const double level = 0.3;
    std::vector<float> ox, oy;
    const double trace = best_of(5, [&] {
        ox.clear();
        oy.clear();
        // A regular grid keeps no triangle array: its triangles are
        // walked where they lie, as a contour plot walks them.
        contour_set_level(s, level, ox, oy);
    });
    volatile long crossing = 0;
    const double bare = best_of(5, [&] {
        long k = 0;
        for (int r = 0; r + 1 < side; ++r)
            for (int c = 0; c + 1 < side; ++c) {
                const float *row = s.z + static_cast<size_t>(r) * side + c;
                const float *next = row + side;
                const bool lo = row[0] < level || row[1] < level || next[0] < level || next[1] < level;
                const bool hi = row[0] >= level || row[1] >= level || next[0] >= level || next[1] >= level;
                k += lo && hi;
            }
        crossing = k;
    });
    std::printf("trace one level %4d^2 (%8d triangles): %.4f s, %.2f ns/triangle; bare corner pass %.4f s; "
                "ratio %.1f; %zu entries\n",
                side, s.triangle_count, trace, trace * 1e9 / s.triangle_count, bare, trace / bare, ox.size());
    std::free(s.x);
    std::free(s.y);
    std::free(s.z);
    std::free(s.triangles);
    std::free(s.neighbours);
    std::free(s.excluded);
    std::free(s.outline_x);
    std::free(s.outline_y);
}

}  // namespace

int main()
{
    delaunay();
    for (int side : {250, 500, 1000}) tracing(side);
    return 0;
}
