// Drawing speed through a formula axis: one curve of n points printed to
// PostScript with a linear X axis and with the X axis sqrt(x), in the same
// run. The formula is compiled once and evaluated per point; the target is
// a formula plot within 3x of the linear one.
//
//   bench_formula_axis [points]      (default 1,000,000; files go to TMPDIR)
#include "analysis/axis_formula_eval.h"
#include "base/hooks.h"
#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "bench_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    const long n = argc > 1 ? std::atol(argv[1]) : 1000000L;
    const char *tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_formula_axis.ps";
    shell_hooks.axis_formula_calc = Ard_axis_formula_calc;
    shell_hooks.axis_formula_uses_xy = Ard_axis_formula_uses_xy;

    STR_hard_devices();
    xplot_plot();
    Ard_set_current_window(1);
    std::vector<float> x(n), y(n);
    for (long i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i) * 100.0f / static_cast<float>(n);
        y[i] = std::sin(x[i]);
    }
    clear_data(1);
    fill_data(1, x.data(), y.data(), static_cast<int>(n), 0, CURVE_DATA);
    xplot_limit(1, 0, 100, -1.5, 1.5);
    xplot_line(1, 0, 1, 0, 1);
    xplot_marker(1, 0, 0, 5, 3);

    // Best of three runs of each.
    double linear = 1e30, formula = 1e30;
    for (int run = 0; run < 3; ++run) {
        xplot_xlog(1, AXIS_LINEAR);
        linear = std::min(linear, bench_print_window1(path));
        xplot_xlog(1, AXIS_FORMULA);
        Ard_strlcpy(GRAPH[1].axis[AXIS_X].formula, "sqrt(x)");
        formula = std::min(formula, bench_print_window1(path));
    }
    std::printf("%12s %10s %12s\n", "axis", "seconds", "ns/point");
    std::printf("%12s %10.3f %12.1f\n", "linear", linear, linear * 1e9 / static_cast<double>(n));
    std::printf("%12s %10.3f %12.1f\n", "sqrt(x)", formula, formula * 1e9 / static_cast<double>(n));
    std::printf("ratio %.2f (target: at most 3)\n", formula / linear);
    clear_data(1);
    return 0;
}
