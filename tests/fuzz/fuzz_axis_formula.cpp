// libFuzzer target for axis formulas and value lists: any text is compiled
// and evaluated as an axis formula at a few points, its range is taken over
// an interval and a rectangle, and it is parsed as a value and label list.
#include "analysis/axis_formula_eval.h"
#include "model/formula.h"
#include "base/hooks.h"
#include "draw/axis_formula.h"
#include "model/scale_lists.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = (shell_hooks.axis_formula_calc = Ard_axis_formula_calc,
                         shell_hooks.axis_formula_uses_xy = Ard_axis_formula_uses_xy, true);
    (void)ready;
    const std::string text(reinterpret_cast<const char *>(data), size);
    static const float values[] = {0.0f, -1.0f, 2.5f, 1e30f, NAN, INFINITY};
    char message[kFormulaMessageLen];
    for (float v : values) {
        float r = 0;
        Ard_axis_formula_solve(text.c_str(), v, -v, &r, message);
    }
    Ard_axis_formula_uses_xy(text.c_str());
    if (size <= 64) {
        // The limits as the window set-up asks for them (a formula field
        // holds 64 characters).
        std::vector<char> f(text.begin(), text.end());
        f.push_back(0);
        float lo = 0, hi = 0;
        plot_axis_limit(f.data(), -10, 10, &lo, &hi);
        plot_axis_limit(f.data(), 0, 1e30f, &lo, &hi);
        if (size <= 16)
            plot_axis_limitXY(f.data(), -1, 1, 0, 2, &lo, &hi);
    }

    std::vector<char> list(text.begin(), text.end());
    list.push_back(0);
    int n = 0;
    frst_anal_list_values(list.data(), &n);
    if (n > 0 && n <= 4096) {
        std::vector<float> a(n), b(n);
        std::vector<char *> t(n, nullptr);
        std::vector<char> again(text.begin(), text.end());
        again.push_back(0);
        int m = 0;
        anal_list_values(again.data(), a.data(), b.data(), t.data(), &m, n);
        if (m != n)
            std::abort();   // both passes must count the same entries
        for (char *s : t)
            std::free(s);
    }
    return 0;
}
