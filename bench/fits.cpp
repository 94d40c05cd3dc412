// Speed of the fit methods on one noisy curve of n points and of 10 n:
// order-3 polynomial, FFT smoothing, spline, Bezier smoothing and a
// three-parameter equation (y = a exp(-b x) + c). Each line gives both
// times and their ratio; a method linear or n log n in the points stays
// near 10.
//
//   bench_fits [points]      (default 100,000)
#include "analysis/fit_frame.h"
#include "analysis/fit_result.h"
#include "analysis/fits.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

void make_curve(long n)
{
    clear_data(0);
    for (int16_t &f : fit_curves[0])
        f = -1;
    std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    unsigned seed = 12345;
    for (long i = 0; i < n; ++i) {
        x[i] = static_cast<float>(10.0 * i / n);
        seed = seed * 1103515245u + 12345u;
        const double noise = ((seed >> 16) % 1000) / 1000.0 - 0.5;
        y[i] = static_cast<float>(2 * std::exp(-0.5 * x[i]) + 1 + 0.05 * noise);
    }
    fill_data(0, x.data(), y.data(), static_cast<int>(n), 0, CURVE_DATA);
    GRAPH[0].xmin = 0;
    GRAPH[0].xmax = 10;
    GRAPH[0].ymin = 0;
    GRAPH[0].ymax = 4;
    fit = FitSettings{};
    Plot_get_start_endDOIT(0, 0, 0);
}

double timed(long n, const std::function<void()> &run)
{
    make_curve(n);
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Plot_clearfits();
    return s;
}

}  // namespace

int main(int argc, char **argv)
{
    NODISPLAY = 1;
    const long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    Ard_set_current_window(0);
    struct Method {
        const char *name;
        std::function<void()> run;
    } methods[] = {
        {"polynomial order 3", [] { regres_nuag(3, 1000); }},
        {"FFT smoothing w=10", [] {
             float w = 10;
             smoo_histo(&w);
         }},
        {"spline 1000 points", [] { spline(1000); }},
        {"Bezier smoothing", [] { smoo_histobez(); }},
        {"equation a*exp(-b*x)+c", [] {
             fit.tolerance = 1e-5f;
             char eq[64] = "a*exp(-b*x)+c";
             char init[16] = "a=1.5,b=0.4";
             char msg[64];
             Plot_fit_solving(eq, init, msg, 0, 1000);
         }},
    };
    std::printf("%-26s %12s %12s %8s\n", "method", "n (s)", "10 n (s)", "ratio");
    for (const Method &m : methods) {
        const double a = timed(n, m.run);
        const double b = timed(10 * n, m.run);
        std::printf("%-26s %12.4f %12.4f %8.2f\n", m.name, a, b, b / a);
    }
    clear_data(0);
    clear_FIT_RES();
    return 0;
}
