// The axis-formula interpreter: the work text, the two compiled slots and
// the slot the next new formula goes to. Compilation and the operations are
// those of the formula language (model/formula.h), with the operands pi,
// x, y and ? (? is never set and stays 0) and no curve references.
#include "analysis/axis_formula_eval.h"

#include <cstring>
#include <string>

#include "model/formula.h"

namespace {

struct AxisSlot {
    FormulaProgram program{};
    std::string text;   // the whole formula; empty: nothing cached here
};

AxisSlot slots[2];
int ptrfor = 2;   // the slot of the next new formula; 2 or more counts as 0

// The last formula that did not compile and its message: a drawing or a
// fit asks for the same formula at every point, and it fails the same way.
std::string failed_text;
char failed_message[kFormulaMessageLen] = "";

// Compiles formula into slot s; the slot's text is recorded on success
// and left empty on failure.
int compile_into(int s, const char *formula, char *message)
{
    AxisSlot &slot = slots[s];
    slot.text.clear();
    // The work text: "y=" in front of a text that names no target.
    char work[512 + 3];
    const size_t len = std::strlen(formula);
    const size_t kept = len > 511 ? 511 : len;
    size_t at = 0;
    if (kept == 0 || (formula[0] != '=' && !std::memchr(formula + 1, '=', kept - 1))) {
        work[at++] = 'y';
        work[at++] = '=';
    }
    std::memcpy(work + at, formula, kept);
    work[at + kept] = 0;
    static const FormulaOperands operands{opdd, nullptr};
    if (!Ard_formula_compile(work, operands, slot.program, message))
        return 0;
    slot.text = formula;
    return 1;
}

// Loads x, y (and 0 for ?) into the reference cells and runs the slot.
float evaluate(int s, float x, float y, char *message)
{
    FormulaProgram &p = slots[s].program;
    for (int l = 2; l < 30 && p.ims_If[l] != 0; ++l)
        p.cons[l] = p.ims_If[l] == FORMULA_X ? x : p.ims_If[l] == FORMULA_Y ? y : 0.0f;
    if (message)
        message[0] = 0;
    return Ard_formula_run(p, message);
}

// A formula of any length is found again, so that a long one is not
// compiled anew at every evaluation.
bool same_text(int s, const char *formula)
{
    return !slots[s].text.empty() && slots[s].text == formula;
}

}  // namespace

int Ard_axis_formula_slot(const char *formula)
{
    if (!formula)
        return -1;
    for (int s = 0; s < 2; ++s)
        if (same_text(s, formula))
            return s;
    return -1;
}

int Ard_axis_formula_solve(const char *formula, float x, float y, float *result, char *message)
{
    if (message)
        message[0] = 0;
    if (!formula || !result)
        return 0;
    int s = Ard_axis_formula_slot(formula);
    if (s < 0) {
        if (!failed_text.empty() && failed_text == formula) {
            if (message)
                std::memcpy(message, failed_message, sizeof failed_message);
            return 0;
        }
        s = ptrfor >= 2 ? 0 : ptrfor;
        char why[kFormulaMessageLen] = "";
        if (!compile_into(s, formula, why)) {
            failed_text = formula;
            std::memcpy(failed_message, why, sizeof why);
            if (message)
                std::memcpy(message, why, sizeof why);
            return 0;
        }
        ptrfor = s + 1;
    }
    *result = evaluate(s, x, y, message);
    return 1;
}

int Ard_axis_formula_calc(const char *formula, float x, float y, float *result)
{
    return Ard_axis_formula_solve(formula, x, y, result, nullptr);
}

int Ard_axis_formula_uses_xy(const char *formula)
{
    if (!formula)
        return 0;
    char message[kFormulaMessageLen];
    const int ok = compile_into(0, formula, message);
    slots[0].text.clear();
    if (!ok)
        return 0;
    const FormulaProgram &p = slots[0].program;
    bool x = false, y = false;
    for (int l = 2; l < 30 && p.ims_If[l] != 0; ++l) {
        x = x || p.ims_If[l] == FORMULA_X;
        y = y || p.ims_If[l] == FORMULA_Y;
    }
    return x && y;
}
