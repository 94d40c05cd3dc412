// Extra axes: the side flags that say on which sides of the plot area the
// current window has an extra axis, and the drawing of an extra axis.
//
// The plot geometry table X_pos, whose right and top margins the side
// flags widen, and switch_axis, which sets the flags and those margins
// before every layout, are with the layout (draw/layout.h).
#pragma once

extern int ax_l, ax_r, ax_t, ax_b;

// 1 when an annotation slot of the current window is an extra axis of the
// current window whose patch stands on that side (0 right, 1 top, 3 left,
// 4 bottom).
int check_axis(int side);

struct LocalWindow;
struct ExtraAxisPatch;
struct Annotation;

// Mapping of the extra axis being drawn: the plot-space range along the
// axis line, the pixel origin of the line, and units per pixel along it
// (the other direction's value is 0). A plot-space value p lies at
// mix + (p - rmin) / tmp_XUnitsPerPixel on a horizontal axis and at
// may - (p - rmin) / tmp_YUnitsPerPixel on a vertical one.
extern float rmin, rmax;
extern int mix, may;
extern float tmp_XUnitsPerPixel, tmp_YUnitsPerPixel;

// A range is empty when its relative width is below 1e-6 (0 to 0 included).
bool Ard_empty_range(float lo, float hi);
// Sets rmin, rmax to the plot-space range of an axis of `type` over lo..hi
// (turned into decimal logarithms on a logarithmic axis, a bound <= 0 taken
// as 0.1 and lo + 0.1); returns the type to draw: a formula axis whose
// formula gives no range is drawn linear.
int Ard_extra_axis_range(int type, float *lo, float *hi, char *formula);
// Widens rmin, rmax by the current window's fit frame, as its main axes are.
void Ard_extra_axis_fit_frame();

// Draws one extra axis of the current window: its line, ticks or grid
// lines, labels (computed or free) and title. (x1, y1) and (x2, y2) are
// the device points of the annotation, used by a mouse-defined axis only.
// An axis whose range is empty is not drawn.
void DrawExtraAxis(LocalWindow *target, ExtraAxisPatch patch, Annotation annot, int x1, int y1,
                   int x2, int y2);
