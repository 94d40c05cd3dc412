// Speed of the FFT tool, of the FFT smoothing and of the file statistics
// and histograms: an Apply on one curve of 10^6 points (2^20 samples)
// beside one forward transform of 2^20 points; the low-pass smoothing
// (smoo_histo, window 10) of curves of 10^6 points, padded to 2^20 samples,
// in CPU seconds beside the same transform (target: at most 1.5 x) and
// beside its floor, the filter alone on the points already in order (the
// transforms and damping every smoothing does); and Statistics and
// Histogram on a two-column file beside ReadFile of the same file.
// Each smoothed curve prints a hash of its result's bits, so that two
// builds can be compared for identical results.
//
//   bench_fft_stats [points] [rows] [repeats]
//   (defaults 1,000,000, 2,000,000 and 3; the file goes to TMPDIR)
#include "analysis/fft.h"
#include "analysis/fit_frame.h"
#include "analysis/fits.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/readers.h"
#include "read/stats_files.h"
#include "bench_util.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double cpu_seconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    const size_t m = t.size() / 2;
    return t.size() % 2 ? t[m] : (t[m - 1] + t[m]) / 2;
}

// FNV-1a over the bits of the fit curve's points.
uint64_t result_hash()
{
    uint64_t h = 1469598103934665603ULL;
    auto add = [&h](const float *v, int n) {
        for (int i = 0; i < n; ++i) {
            uint32_t b;
            std::memcpy(&b, &v[i], sizeof b);
            for (int k = 0; k < 4; ++k) {
                h ^= (b >> (8 * k)) & 0xFF;
                h *= 1099511628211ULL;
            }
        }
    };
    for (int16_t f : fit_curves[1])
        if (f != -1) {
            const CurveData &d = GRAPH[1].curves[f];
            add(d.X, d.held);
            add(d.Y, d.held);
        }
    return h;
}

// Smooths curve 0 of window 1 (x, y) `repeats` times; median CPU seconds.
double smooth_curve(const char *name, const std::vector<float> &x, const std::vector<float> &y, int repeats)
{
    std::vector<double> t;
    uint64_t hash = 0;
    for (int r = 0; r < repeats; ++r) {
        clear_data(1);
        for (int16_t &f : fit_curves[1])
            f = -1;
        fill_data(1, x.data(), y.data(), static_cast<int>(x.size()), 0, CURVE_DATA);
        Plot_get_start_endDOIT(0, 0, 0);
        float w = 10;
        const double t0 = cpu_seconds();
        smoo_histo(&w);
        t.push_back(cpu_seconds() - t0);
        hash = result_hash();
    }
    const double s = median(t);
    std::printf("  %-34s %.3f CPU s   result %016llx\n", name, s, static_cast<unsigned long long>(hash));
    return s;
}

void smoothing(long points, double forward, int repeats)
{
    const int n = static_cast<int>(points);
    const int m = Ard_fft_padded_length(10, n);
    std::printf("FFT smoothing of %ld points (window 10, %d samples), median of %d:\n", points, m, repeats);
    // The floor: the filter alone on samples already in order.
    std::vector<float> x(static_cast<size_t>(n)), y(x.size());
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i);
        y[i] = std::sin(0.001f * static_cast<float>(i)) + 0.1f * std::cos(0.37f * static_cast<float>(i));
    }
    std::vector<double> ft;
    for (int r = 0; r < repeats; ++r) {
        std::vector<float> v(static_cast<size_t>(m) + 10, 0.0f);
        std::copy(y.begin(), y.end(), v.begin());
        const float w = 10;
        const double t0 = cpu_seconds();
        histo_smoo(x.data(), v.data(), &n, &w, &m);
        ft.push_back(cpu_seconds() - t0);
    }
    const double floor = median(ft);

    GRWIN->xmin = 0;
    GRWIN->xmax = static_cast<float>(points);
    GRWIN->ymin = -2;
    GRWIN->ymax = 2;
    const double in_order = smooth_curve("X in order:", x, y, repeats);
    // X shuffled: every value once.
    std::mt19937 gen(5);
    std::vector<int> p(x.size());
    for (int i = 0; i < n; ++i)
        p[i] = i;
    std::shuffle(p.begin(), p.end(), gen);
    std::vector<float> xs(x.size()), ys(x.size());
    for (int i = 0; i < n; ++i) {
        xs[i] = x[p[i]];
        ys[i] = y[p[i]];
    }
    const double shuffled = smooth_curve("X shuffled:", xs, ys, repeats);
    // X shuffled with each value four times, and a few blank points.
    for (int i = 0; i < n; ++i) {
        xs[i] = static_cast<float>(p[i] / 4);
        if (i % 1000 == 999)
            ys[i] = ARD_MISSING;
    }
    const double ties = smooth_curve("X shuffled, ties, blanks:", xs, ys, repeats);
    clear_data(1);
    for (int16_t &f : fit_curves[1])
        f = -1;
    const double worst = std::max({in_order, shuffled, ties});
    std::printf("  one forward transform of 2^20: %.3f s; the filter alone (floor): %.3f CPU s\n", forward, floor);
    std::printf("  slowest smoothing %.3f CPU s = %.2fx the transform (target <= 1.5), %.2fx the floor\n", worst,
                worst / forward, worst / floor);
}

}  // namespace

int main(int argc, char **argv)
{
    const long points = argc > 1 ? std::atol(argv[1]) : 1000000L;
    const long rows = argc > 2 ? std::atol(argv[2]) : 2000000L;
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    NODISPLAY = 1;
    Ard_set_current_window(1);
    for (int16_t &f : fit_curves[1])
        f = -1;

    // One forward transform of 2^20 points.
    const unsigned long nn = 1UL << 20;
    std::vector<double> data(2 * nn), ft;
    for (int r = 0; r < repeats; ++r) {
        std::fill(data.begin(), data.end(), 0.0);
        for (unsigned long i = 0; i < nn; ++i)
            data[2 * i] = std::sin(0.001 * static_cast<double>(i)) + 0.1 * std::cos(0.37 * static_cast<double>(i));
        const double c0 = cpu_seconds();
        Ardeno_dfour1(data.data(), nn, 1);
        ft.push_back(cpu_seconds() - c0);
    }
    const double forward = median(ft);

    std::vector<float> x(static_cast<size_t>(points)), y(x.size());
    for (long i = 0; i < points; ++i) {
        x[i] = static_cast<float>(i);
        y[i] = std::sin(0.001f * static_cast<float>(i)) + 0.1f * std::cos(0.37f * static_cast<float>(i));
    }
    fill_data(1, x.data(), y.data(), static_cast<int>(points), 0, CURVE_DATA);
    GRWIN->xmin = 0;
    GRWIN->xmax = static_cast<float>(points);
    GRWIN->ymin = -2;
    GRWIN->ymax = 2;
    auto t0 = std::chrono::steady_clock::now();
    Ard_fft_apply();
    const double apply = seconds_since(t0);
    std::printf("FFT: forward transform of 2^20: %.3f CPU s; Apply on %ld points (n = %d): %.3f s (%.1fx)\n", forward,
                points, fft.n[0], apply, apply / forward);
    Ard_fft_clear();
    clear_data(1);
    smoothing(points, forward, repeats);

    const char *tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/bench_fft_stats_" + std::to_string(getpid()) + ".txt";
    if (std::FILE *f = std::fopen(path.c_str(), "w")) {
        for (long i = 0; i < rows; ++i)
            std::fprintf(f, "%ld %.6g\n", i, std::sin(0.001 * static_cast<double>(i)) * 100);
        std::fclose(f);
    }
    int lines = 0, columns = 2, step = 1;
    t0 = std::chrono::steady_clock::now();
    ReadGraFile(&lines, &columns, 0, 1, 2, &step, ARD_NO_UNDEF, 0, path.c_str(), nullptr);
    const double read = seconds_since(t0);
    clear_data(1);

    lines = 0, columns = 2;
    std::FILE *devnull = std::freopen("/dev/null", "w", stdout);
    t0 = std::chrono::steady_clock::now();
    ReadGraFilestats(&lines, &columns, 0, 1, 0, ARD_NO_UNDEF, path.c_str(), nullptr);
    const double stats = seconds_since(t0);

    lines = 0, columns = 2;
    float mn = 0, mx = 0, cs = 0;
    t0 = std::chrono::steady_clock::now();
    ReadGraFilefill(&lines, &columns, 0, 2, ARD_NO_UNDEF, path.c_str(), nullptr, &mn, &mx, &cs, 1, 0, 0, 1);
    const double hist = seconds_since(t0);
    (void)devnull;
    std::fprintf(stderr, "ReadFile of %ld rows: %.3f s; Statistics: %.3f s (%.2fx); Histogram: %.3f s (%.2fx)\n", rows,
                 read, stats, stats / read, hist, hist / read);
    unlink(path.c_str());
    return 0;
}
