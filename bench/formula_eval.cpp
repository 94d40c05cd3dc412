// Speed of the formula language: the compiled y=3*x**2+sin(x)/2 over n
// values against the same expression written in C++ over the same arrays;
// and y3=y1*2+sin(y2) on two curves of n points with equal abscissae, then
// with different monotonic ones (operands read by interpolation).
//
//   bench_formula_eval [points]      (default 10,000,000)
#include "analysis/curve_formula.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "bench_util.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double curves(long n, bool shifted)
{
    clear_data(0);
    std::vector<float> x(n), y(n), x2(n), y2(n);
    for (long i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i);
        y[i] = static_cast<float>(i % 1000) * 0.01f;
        x2[i] = shifted ? static_cast<float>(i) + 0.25f : x[i];
        y2[i] = static_cast<float>(i % 777) * 0.02f;
    }
    fill_data(0, x.data(), y.data(), static_cast<int>(n), 0, CURVE_DATA);
    fill_data(0, x2.data(), y2.data(), static_cast<int>(n), 1, CURVE_DATA);
    char text[] = "y3=y1*2+sin(y2)";
    char message[kFormulaMessageLen];
    const auto t0 = std::chrono::steady_clock::now();
    const int ok = Plot_formula_solving(text, message);
    const double s = seconds_since(t0);
    if (!ok)
        std::printf("formula failed: %s\n", message);
    return s;
}

}  // namespace

int main(int argc, char **argv)
{
    const long n = argc > 1 ? std::atol(argv[1]) : 10000000;
    Ard_set_current_window(0);

    std::vector<float> x(n), out(n);
    for (long i = 0; i < n; ++i)
        x[i] = static_cast<float>(i % 10000) * 0.001f;
    FormulaProgram p;
    char text[] = "y=3*x**2+sin(x)/2";
    char message[kFormulaMessageLen];
    static const FormulaOperands ops{opdd, get_alno};
    if (!Ard_formula_compile(text, ops, p, message)) {
        std::printf("compile failed: %s\n", message);
        return 1;
    }
    // The best of three alternating runs of each, against a shared machine.
    double compiled = 1e30, native = 1e30, check = 0;
    for (int round = 0; round < 3; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        for (long i = 0; i < n; ++i) {
            p.cons[2] = p.cons[3] = x[i];
            out[i] = Ard_formula_run(p, nullptr);
        }
        compiled = std::min(compiled, seconds_since(t0));
        for (long i = 0; i < n; i += 1000)
            check += out[i];
        t0 = std::chrono::steady_clock::now();
        for (long i = 0; i < n; ++i) {
            const double v = x[i];
            out[i] = static_cast<float>(3 * std::pow(v, 2.0) + std::sin(v) / 2);
        }
        native = std::min(native, seconds_since(t0));
        for (long i = 0; i < n; i += 1000)
            check -= out[i];
    }
    std::printf("y=3*x**2+sin(x)/2, %ld values: compiled %.3f s, C++ %.3f s, ratio %.2f (check %g)\n", n, compiled,
                native, compiled / native, check);

    const double equal = curves(n, false);
    const double shifted = curves(n, true);
    std::printf("y3=y1*2+sin(y2), 2 curves of %ld points: equal abscissae %.3f s, different monotonic %.3f s, "
                "ratio %.2f\n", n, equal, shifted, shifted / equal);
    clear_data(0);
    return 0;
}
