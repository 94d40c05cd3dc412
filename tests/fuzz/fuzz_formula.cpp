// libFuzzer target for the formula language: any text is compiled as a
// curve formula, a surface Z formula, with curve numbers refused and as a
// fit equation, and what compiles is run over a few operand values.
#include "analysis/curve_formula.h"
#include "model/formula.h"
#include "draw/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = (Ard_set_current_window(0), true);
    (void)ready;
    static const char z_names[] = "cspiz y ? ";
    static const FormulaOperands tables[] = {{opdd, get_alno}, {z_names, get_alno}, {opdd, nullptr}};
    static const float values[] = {0.0f, -1.0f, 2.5f, 1e30f, NAN, INFINITY, -8421.0f};
    for (const FormulaOperands &ops : tables) {
        std::vector<char> text(data, data + size);
        text.push_back(0);
        text.push_back(0);
        FormulaProgram p;
        char message[kFormulaMessageLen];
        if (!Ard_formula_compile(text.data(), ops, p, message))
            continue;
        for (float v : values) {
            for (int k = 1; k <= p.operands; ++k)
                p.cons[k] = v;
            Ard_formula_run(p, message);
        }
    }
    // The same text as a fit equation.
    std::vector<char> text(data, data + std::min<size_t>(size, 400));
    text.push_back(0);
    FitProgram fit;
    char message[kFormulaMessageLen];
    if (Ard_fit_compile(text.data(), fit, message)) {
        for (int k = 1; k <= fit.variables && k < 30; ++k)
            fit.cons[k] = 1.5;
        Ard_fit_run(fit);
    }
    return 0;
}
