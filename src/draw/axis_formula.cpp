// Axis-formula scales: the formula interpreter is not built yet. Until it
// is, no formula can be evaluated: every range request fails, so a formula
// axis is drawn as a linear one.
#include "draw/axis_formula.h"

int plot_axis_chexkxy(char *) { return 0; }

int plot_axis_limit(char *, float, float, float *, float *) { return 0; }

int plot_axis_limitXY(char *, float, float, float, float, float *, float *) { return 0; }
