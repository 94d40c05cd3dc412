// Speed of the work behind the pointer tools and the surface rasters:
//  - the default limits and a clear zone on one curve of n points, each
//    against a bare loop over the same arrays (the ratio should stay
//    within 3);
//  - a triangulated 300 x 300 grid resampled onto 1000 x 1000 and onto
//    500 x 500: four times the points should take about four times as long
//    (within 5 times), since each point walks from its neighbour's triangle.
//
//   bench_pointer_tools [points]      (default 10,000,000)
#include "base/globals.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/masks.h"
#include "draw/setters.h"
#include "xdevice/pointer_tools.h"
#include "bench_util.h"

#include "../tests/support/triangulated_grid.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

template <class F>
double best_of(int runs, F f)
{
    double best = 1e30;
    for (int k = 0; k < runs; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, seconds_since(t0));
    }
    return best;
}

void make_curve(long n, std::vector<float> &x, std::vector<float> &y)
{
    x.resize(n);
    y.resize(n);
    unsigned state = 12345;
    for (long i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        x[i] = static_cast<float>(i);
        y[i] = static_cast<float>((state >> 16) & 0x7fff) / 32768.0f;
    }
    clear_data(1);
    fill_data(1, x.data(), y.data(), static_cast<int>(n), 0, CURVE_DATA);
}

volatile float sink;

}  // namespace

int main(int argc, char **argv)
{
    const long n = argc > 1 ? std::atol(argv[1]) : 10000000L;
    NODISPLAY = 1;
    Ard_set_current_window(1);
    std::vector<float> x, y;
    make_curve(n, x, y);

    // A bare loop: the four extremes of the same arrays.
    const double bare_limits = best_of(3, [&] {
        const float *X = GRAPH[1].curves[0].X, *Y = GRAPH[1].curves[0].Y;
        float a = 1e30f, b = -1e30f, c = 1e30f, d = -1e30f;
        for (long i = 0; i < n; ++i) {
            a = std::min(a, X[i]);
            b = std::max(b, X[i]);
            c = std::min(c, Y[i]);
            d = std::max(d, Y[i]);
        }
        sink = a + b + c + d;
    });
    const double limits = best_of(3, [] { Plot_defaults(nullptr); });
    std::printf("default limits, %ld points: %.4f s, bare loop %.4f s, ratio %.2f\n", n, limits, bare_limits,
                limits / bare_limits);

    // A bare loop that copies the points outside a box, and the clear zone
    // of the middle half of the X range (the curve is made again each run).
    std::vector<float> ox(n), oy(n);
    const float lo = static_cast<float>(n) / 4, hi = 3 * static_cast<float>(n) / 4;
    const double bare_clear = best_of(3, [&] {
        long k = 0;
        for (long i = 0; i < n; ++i) {
            if (x[i] >= lo && x[i] <= hi && y[i] >= 0.0f && y[i] <= 1.0f)
                continue;
            ox[k] = x[i];
            oy[k] = y[i];
            ++k;
        }
        sink = static_cast<float>(k);
    });
    double clear = 1e30;
    for (int k = 0; k < 3; ++k) {
        make_curve(n, x, y);
        const auto t0 = std::chrono::steady_clock::now();
        Ard_clear_zone(1, lo, hi, 0.0f, 1.0f);
        clear = std::min(clear, seconds_since(t0));
    }
    std::printf("clear zone, %ld points: %.4f s, bare loop %.4f s, ratio %.2f\n", n, clear, bare_clear,
                clear / bare_clear);
    clear_data(1);

    // Resampling a triangulated 300 x 300 grid.
    ardeno_test::TriangulatedGrid grid(300, 300, [](float u, float v) { return std::sin(6 * u) * std::cos(4 * v); });
    float *raster = nullptr;
    xplot_interpolate(&grid.map, &raster, 10, 10, 0, 0, 1, 1, 1, 0, 2);   // builds the mask once
    const double small = best_of(3, [&] { xplot_interpolate(&grid.map, &raster, 500, 500, 0, 0, 1, 1, 0, 0, 2); });
    const double large =
        best_of(3, [&] { xplot_interpolate(&grid.map, &raster, 1000, 1000, 0, 0, 1, 1, 0, 0, 2); });
    std::free(raster);
    std::printf("resampling 300 x 300 grid: 500 x 500 %.4f s, 1000 x 1000 %.4f s, ratio %.2f (4x the points)\n",
                small, large, large / small);
    return 0;
}
