// Axis-formula scales: the formula interpreter is not built yet. Until it
// is, no formula can be evaluated: every range request fails, so a formula
// axis is drawn as a linear one.
#include "draw/axis_formula.h"

#include <cmath>

#include "draw/graph.h"
#include "draw/markup.h"

// STAND-IN(draw): 1 when the formula uses both x and y.
int plot_axis_chexkxy(char *) { return 0; }

// STAND-IN(draw): the formula's range over lo .. hi.
int plot_axis_limit(char *, float, float, float *, float *) { return 0; }

// STAND-IN(draw): the range of a formula of x and y over the plot area.
int plot_axis_limitXY(char *, float, float, float, float, float *, float *) { return 0; }

void xplot_convert_1(int isY, int type, float x, float y, float *out, char *formula)
{
    const float v = isY ? y : x;
    if (type == AXIS_LOG) {
        *out = v > 0 ? static_cast<float>(std::log10(static_cast<double>(v))) : 0.0f;
    } else if (type == AXIS_FORMULA && formula && blk_name(formula) > 0) {
        // No formula can be evaluated yet: out stays as it is.
    } else {
        *out = v;
    }
}
