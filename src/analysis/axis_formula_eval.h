// The interpreter of axis formulas: formulas in x and y compiled by the
// formula language into two cached slots, so that the same text evaluated
// again is not compiled again. The drawing engine reaches it through the
// axis-formula hooks of shell_hooks.
#pragma once

// Evaluates formula (at most 255 characters are kept for the cache) at
// (x, y) into *result: 1, or 0 when the formula does not compile (result
// untouched, the reason in message when it is not null). A domain error of
// an operation leaves its text in message and the evaluation goes on.
// message needs kFormulaMessageLen bytes.
int Ard_axis_formula_solve(const char *formula, float x, float y, float *result, char *message);

// The same without a message: the engine's plot_axis_calc.
int Ard_axis_formula_calc(const char *formula, float x, float y, float *result);

// 1 when the formula uses both x and y (compiled at x = y = 1 into slot 0,
// whose cached text is then given up); 0 otherwise or when it does not
// compile.
int Ard_axis_formula_uses_xy(const char *formula);

// The cache slot (0 or 1) that holds the formula's compiled text, -1 when
// neither does.
int Ard_axis_formula_slot(const char *formula);
