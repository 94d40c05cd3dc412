// The Apply actions of the smooth and fit dialog and of the user-equation
// fit dialog over their field texts: they read the fields as the dialogs
// do, run the fit on the current window and say what the dialogs show
// afterwards. No widget is touched here.
#pragma once

#include <string>

// The fit interval from the two interval fields: used only when both hold
// a number, else the window's range.
struct FitSettings;
FitSettings *Plot_get_start_end(const char *start, const char *end);

// What an Apply leaves for its dialog.
struct FitApplyResult {
    bool ran = false;        // the window had curves: a fit ran
    std::string step;        // new text of the X-step field ("" leaves it)
    std::string window;      // new text of the window-size field ("" leaves it)
    std::string report;      // the results field's new text
};

// Polynomial panel: order, output points, X step; the interval fields.
void Ard_fit_apply_poly(const char *order, const char *npoints, const char *step, const char *start,
                        const char *end, FitApplyResult &r);
// Smooth panel: FFT smoothing with the window field, or Bezier smoothing
// when SMOOTHTYPE is 1.
void Ard_fit_apply_smooth(const char *window, const char *start, const char *end, FitApplyResult &r);
// Spline panel: output points, X step.
void Ard_fit_apply_spline(const char *npoints, const char *step, const char *start, const char *end,
                          FitApplyResult &r);

// The polynomial, smooth and spline Applies leave the command that fits
// again in the window's read commands (base/read_stack.h); the next Apply
// or "Clear fits" takes it away with the fit curves, unless "Add" or
// "Replace curves" kept them.
// "Clear fits".
void Ard_fit_apply_clear();
// "Add" (replace false) and "Replace curves" (true).
void Ard_fit_apply_keep(bool replace);

// The user-equation fit dialog's fields.
struct EquationFields {
    const char *equation;
    const char *initial;
    const char *tolerance;
    const char *npoints;
    const char *step;
    const char *start;   // the smooth and fit dialog's interval fields
    const char *end;
};
struct EquationResult {
    int ok = 0;              // the equation compiled and had a parameter
    std::string message;     // the status label's new text
    std::string step;        // the X-step field's new text
    std::string report;      // the results field's new text (when ok)
};
// Keeps the equation in fit_formula and the initial values in fit_initia
// (cut to their size), fits, and records a successful equation in the
// formula history.
void Ard_fit_apply_equation(const EquationFields &fields, EquationResult &r);
