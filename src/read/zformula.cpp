// The surface Z formula over an array of values, through the one formula
// compiler and evaluator of the program.
#include "read/zformula.h"

#include "base/message.h"
#include "model/formula.h"
#include "read/zequation.h"

#include <cstring>
#include <string>

namespace {

// The Z operand table: "pi", "z" (the value), "y" and "?" (both 0).
constexpr char kZOperands[] = "cspiz y ? ";

// Compiles the equation once, then runs it on the values in place; both failure returns come
// before the first write.
int apply(float *values, int64_t n, const float *undefined)
{
    const char *eq = ZCOMPUTED.equation ? ZCOMPUTED.equation : "";
    const size_t len = std::strlen(eq);
    if (len > static_cast<size_t>(kZEquationMax)) {
        Plot_message("Formula error!! The Z equation is longer than 509 characters");
        return 0;
    }
    // Holds 509 characters, the two-character prefix and the closing zero: 512 of 513 bytes.
    char work[kZEquationMax + 4];
    size_t at = 0;
    // "log(z)*100" becomes "y=log(z)*100"; a missing equation reaches the compiler as "y=".
    if (!std::strchr(eq, '=')) {
        work[at++] = 'y';
        work[at++] = '=';
    }
    std::memcpy(work + at, eq, len);
    work[at + len] = 0;

    static const FormulaOperands operands{kZOperands, nullptr};
    FormulaProgram prog{};
    char message[kFormulaMessageLen] = "";
    if (!Ard_formula_compile(work, operands, prog, message)) {
        Plot_message((std::string("Formula error!! ") + message).c_str());
        return 0;
    }
    char opmsg[kFormulaMessageLen];
    const bool constant = Ard_formula_constant(prog) != 0;
    const float fixed = constant ? Ard_formula_run(prog, opmsg) : 0.0f;
    for (int64_t i = 0; i < n; ++i) {
        // The match is exact, so a NaN marker would exclude nothing.
        if (undefined && values[i] == *undefined)
            continue;
        if (constant) {
            values[i] = fixed;
            continue;
        }
        // Operand slots start at 2 and end at the first zero code. They are refilled for each
        // value: with a value of 5, a slot of code 2 gets 5 and the others 0.
        for (int l = 2; l < 30 && prog.ims_If[l] != 0; ++l)
            prog.cons[l] = prog.ims_If[l] == 2 ? values[i] : 0.0f;
        values[i] = Ard_formula_run(prog, opmsg);
    }
    return 1;
}

}  // namespace

int compute_zvalues(float *values, int64_t n1, int64_t n2)
{
    if (!values || n1 <= 0 || n2 <= 0)
        return 0;
    // A null marker means every value is transformed, missing points included.
    return apply(values, n1 * n2, nullptr);
}

int Ard_compute_zvalues_defined(float *values, int64_t n, float undefined)
{
    if (!values || n <= 0)
        return 0;
    return apply(values, n, &undefined);
}
