// Speed of the FFT tool and of the file statistics and histograms: an
// Apply on one curve of 10^6 points (2^20 samples) beside one forward
// transform of 2^20 points, and Statistics and Histogram on a two-column
// file beside ReadFile of the same file.
//
//   bench_fft_stats [points] [rows]   (defaults 1,000,000 and 2,000,000; the file goes to TMPDIR)
#include "analysis/fft.h"
#include "analysis/fit_frame.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/readers.h"
#include "read/stats_files.h"
#include "bench_util.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    const long points = argc > 1 ? std::atol(argv[1]) : 1000000L;
    const long rows = argc > 2 ? std::atol(argv[2]) : 2000000L;
    NODISPLAY = 1;
    Ard_set_current_window(1);
    for (int16_t &f : fit_curves[1])
        f = -1;

    // One forward transform of 2^20 points.
    const unsigned long nn = 1UL << 20;
    std::vector<double> data(2 * nn);
    for (unsigned long i = 0; i < nn; ++i)
        data[2 * i] = std::sin(0.001 * static_cast<double>(i)) + 0.1 * std::cos(0.37 * static_cast<double>(i));
    auto t0 = std::chrono::steady_clock::now();
    Ardeno_dfour1(data.data(), nn, 1);
    const double forward = seconds_since(t0);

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
    t0 = std::chrono::steady_clock::now();
    Ard_fft_apply();
    const double apply = seconds_since(t0);
    std::printf("FFT: forward transform of 2^20: %.3f s; Apply on %ld points (n = %d): %.3f s (%.1fx)\n", forward,
                points, fft.n[0], apply, apply / forward);
    Ard_fft_clear();
    clear_data(1);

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
