// The stand-alone program has no sibling image program: "Send Plot image"
// is never sensitive and nothing opens the colour-table drawing dialog, so
// these stay empty.
#include "app/rgb_drawing.h"

void Plot_valueSendtoOrbeta() {}
void Plot_LUT_draw_red() {}
void Plot_LUT_draw_green() {}
void Plot_LUT_draw_blue() {}
void Plot_LUT_draw_grey() {}
