// Curve formulas: a compiled formula applied to the curves of the current
// window (y3=y1+y2, x1=y2, y=sin(x) over an X domain), the Apply logic of
// the curve formula dialog over its field texts, and "Delete last curve".
//
// The result is built apart and stored only when the formula succeeds, so
// a failing formula leaves every curve as it was (a curve it was to create
// is not created).
#pragma once

#include "model/formula.h"

// The X domain a curve formula may use: start, end, number of points and
// the generated values (malloc'd by the caller, null when there is none;
// the caller frees them and sets the pointer back to null).
struct FormulaDomain {
    float xstart;
    float xend;
    int npoints;
    float *values;
};
extern FormulaDomain formula_x;

// The slot the last curve formula created, -1 when none; and the count of
// curves formulas have created (their colours cycle through 0..4).
extern int LASTFOR;
extern int LASTCOL;

// The longest formula line (algeb_formula holds 351 characters) and the
// longest formula text of an Apply or a command.
inline constexpr int kFormulaLineMax = 351;
inline constexpr int kFormulaTextMax = 4095;

// Compiles text (normalised in place; room for one more character) and
// applies it to the current window: creates or replaces one curve. Returns
// 1 with a result text in message, or 0 with an error text (message holds
// kFormulaMessageLen bytes).
int Plot_formula_solving(char *text, char *message);

// What an application met besides its message. need: why it failed for
// want of an X domain (Domain: an x or y without a curve number; DomainOr
// Curve: a new curve from constants only, which takes its points from a
// domain or from a curve it names). domain_error: the evaluator's message
// ("0 division", "sqrt overflow", ...) of the last domain error met while
// folding constants or at any point, "" when none; the value there is the
// evaluator's fixed result. The dialog's message shows it before the
// curve number; a command prints what it means (Ard_formula_domain_said).
enum class FormulaNeed { Nothing, Domain, DomainOrCurve };
struct FormulaReport {
    FormulaNeed need = FormulaNeed::Nothing;
    char domain_error[kFormulaMessageLen] = "";
};
// Plot_formula_solving with that report.
int Ard_formula_solve(char *text, char *message, FormulaReport &report);

// Extent of the points of curve `slot` of window w (every existing, shown
// curve when slot is -1), points whose X and Y are both -8421 left out. An
// equal range v..v becomes v - 5 % |v| .. v + 5 % |v|. limits: low X,
// high X, low Y, high Y. Returns the number of points counted.
long Ard_curve_extent(int w, int slot, float limits[4]);

// The field texts of the curve formula dialog, and what an Apply shows.
struct FormulaFields {
    const char *formula;   // one formula a line
    const char *x_start;
    const char *x_end;
    const char *npoints;
    const char *x_step;
};
struct FormulaApplyResult {
    char message[kFormulaMessageLen + 64];   // the message label's new text; "" leaves it
    char x_step[32];      // the X step field's new text; "" leaves it
    int limits_set;       // the window was left with one curve: its limits were fitted
    float limits[4];      // those limits: low X, high X, low Y, high Y
};

// Apply: builds the X domain from the fields, applies each line in turn
// (stopping at the first that fails), records each successful line in the
// formula history and keeps the last line in algeb_formula; fits the
// window's limits to its curve when one is left. Returns the number of
// lines applied.
int Ard_formula_apply(const FormulaFields &fields, FormulaApplyResult &result);

// "Delete last curve": removes the curve the last Apply created. Returns 1
// when a curve was removed, 0 when there was none.
int Ard_formula_delete_last();

// Curve numbers of the current window: the slot of the n-th existing curve
// (from 1), -1 when there are fewer; and the inverse, -1 for a slot that
// holds no curve.
int get_alno(int n);
int get_noal(int slot);
