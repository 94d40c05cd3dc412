// Speed of the colour levels: the mapper with an automatic range over n
// values, and the resampling of a 1000 x 1000 grid onto 2000 x 2000, each
// beside one plain pass over its output in the same run (the target is 4x
// that pass or less). Both the tools and the plain passes write into a
// fresh allocation, whose first touch is part of making an output. Then
// the automatic range's histogram counted in one table and in four.
//
//   bench_colour_levels [values]      (default 10,000,000)
#include "surface/colour_levels.h"
#include "bench_util.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

float *make(int64_t n, float (*f)(int64_t))
{
    auto *v = static_cast<float *>(std::malloc(sizeof(float) * static_cast<size_t>(n)));
    for (int64_t i = 0; i < n; ++i)
        v[i] = f(i);
    return v;
}

}  // namespace

int main(int argc, char **argv)
{
    const int64_t n = argc > 1 ? std::atoll(argv[1]) : 10000000;

    // Mapper: automatic range, histogram.
    float *values = make(n, [](int64_t i) { return static_cast<float>(std::sin(i * 1e-3) * 100 + (i % 7)); });
    auto t0 = std::chrono::steady_clock::now();
    auto *plain = static_cast<uint16_t *>(std::malloc(sizeof(uint16_t) * static_cast<size_t>(n)));
    for (int64_t i = 0; i < n; ++i)
        plain[i] = static_cast<uint16_t>(std::min(255.0f, std::max(0.0f, values[i] * 1.27f + 128.5f)));
    const double pass = seconds_since(t0);
    int hist[256];
    t0 = std::chrono::steady_clock::now();
    void *levels = xplot_conv_floatMAP(&values, n, 0, 0, -8421.0, hist, nullptr, nullptr, 0, 0, 0, 255);
    const double mapper = seconds_since(t0);
    std::free(levels);
    std::printf("mapper, automatic range, %lld values: %.3f s; plain pass %.3f s; ratio %.2f\n",
                static_cast<long long>(n), mapper, pass, mapper / pass);

    // The automatic range alone, its histogram counted in one table and in
    // four, over values that change at every step and over a flat area
    // (most neighbours in the same bin); best of a few calls, so without
    // the tables' fresh pages.
    for (const bool flat : {false, true})
        for (const int64_t m : {int64_t{40000}, int64_t{1} << 20, n}) {
            std::vector<float> v(static_cast<size_t>(m));
            for (int64_t i = 0; i < m; ++i)
                v[static_cast<size_t>(i)] = flat ? (i % 50 == 0 ? static_cast<float>(i % 1000) * 0.37f : 1.25f)
                                                 : static_cast<float>(std::sin(i * 1e-3) * 100 + (i % 7));
            double best[2] = {1e9, 1e9};
            for (int rep = 0; rep < 5; ++rep)
                for (int l = 0; l < 2; ++l) {
                    float lo, hi, mn, mx;
                    int integer = 0;
                    t0 = std::chrono::steady_clock::now();
                    xplot_anal_histMAP_lanes(l ? 4 : 1, 0, m, v.data(), &lo, &hi, &mn, &mx, &integer, -8421.0);
                    best[l] = std::min(best[l], seconds_since(t0));
                }
            std::printf("automatic range, %lld %s values: one table %.3f ms, four tables %.3f ms\n",
                        static_cast<long long>(m), flat ? "flat" : "changing", best[0] * 1e3, best[1] * 1e3);
        }

    // Resampling 1000 x 1000 onto 2000 x 2000.
    const int in = 1000, out = 2000;
    float *grid = make(static_cast<int64_t>(in) * in,
                       [](int64_t i) { return static_cast<float>((i % 1000) * 0.01 + (i / 1000) * 0.02); });
    std::vector<double> pos(in + 1);
    for (int k = 0; k <= in; ++k)
        pos[k] = k;
    t0 = std::chrono::steady_clock::now();
    auto *lin = static_cast<float *>(std::malloc(sizeof(float) * static_cast<size_t>(out) * out));
    const float *g = grid;
    for (int j = 0; j < out; ++j)
        for (int i = 0; i < out; ++i)
            lin[static_cast<size_t>(j) * out + i] = g[static_cast<size_t>(j / 2) * in + i / 2] * 0.5f + 1.0f;
    const double plain2 = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    xplot_interparraybi(&grid, in, in, out, out, 0, 0, in - 1, in - 1, 0, in - 2, 0, in - 2, pos.data(), pos.data(), 0);
    const double resample = seconds_since(t0);
    std::printf("resampling %d^2 onto %d^2: %.3f s; plain pass %.3f s; ratio %.2f\n", in, out, resample, plain2,
                resample / plain2);
    std::printf("(checks %d %g)\n", plain[n / 2] + hist[0], lin[static_cast<size_t>(out) * out / 2]);
    std::free(plain);
    std::free(lin);
    std::free(grid);
    return 0;
}
