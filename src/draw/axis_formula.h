// Axis-formula scales: conversions between data values, plot-space values
// and pixels for every axis type, the range of a formula axis, the inverse
// searches of a formula axis, the sampling table of a surface image drawn
// through formula axes, and two services of the axis dialogs (the free-label
// list of an axis and the main-axis limits of an extra-axis position).
//
// Formulas are evaluated by the axis-formula interpreter above the engine,
// reached through the axis-formula hooks of shell_hooks (base/hooks.h);
// without it no formula compiles and formula axes are drawn linear.
#pragma once

#include <cstdint>

struct DeviceInfo;
struct GraphWindow;

// Evaluates formula at (x, y) into *result: 1, or 0 when it does not
// compile (result untouched).
int plot_axis_calc(char *formula, float *x, float *y, float *result);
// 1 when the formula uses both x and y.
int plot_axis_chexkxy(char *formula);
// Range of the formula's values over lo..hi (one variable); 1 on success,
// 0 (min, max untouched) when the range is empty.
int plot_axis_limit(char *formula, float lo, float hi, float *min, float *max);
// Range over the rectangle x lo..hi, y lo..hi (two variables); 1 on success.
int plot_axis_limitXY(char *formula, float xlo, float xhi, float ylo, float yhi, float *min,
                      float *max);

// Data point (x, y) to plot space of one axis (isY 0: X, 1: Y): decimal
// logarithm on a logarithmic axis (0 for a value that is not positive),
// the axis formula on a formula axis (blanks removed from it in place; an
// empty formula is the identity), the value itself otherwise. `out` stays
// untouched when the formula cannot be evaluated.
void xplot_convert_1(int isY, int type, float x, float y, float *out, char *formula);

// Data value lo..hi whose pixel on the X (isY 0) or Y axis of the current
// drawing target, through the formula, lies within 2 pixels of `pixel`;
// the nearer end when 100 halvings do not find one.
void xplot_approx_X(int isY, int pixel, float lo, float hi, float *out, char *formula);
// Data value lo..hi whose formula value is within |target| * 1e-4 of
// target; the nearer end when 100 rounds do not find one. The first
// argument is not used.
void xplot_approx(int ignored, float target, float lo, float hi, float *out, char *formula);
// The data point of the current drawing target's limits whose drawn
// position lies nearest to (pixel X, pixel Y).
void xplot_approx_XY(int typeX, int pixelX, float *outX, char *formulaX, int typeY, int pixelY,
                     float *outY, char *formulaY);

// Sampling of a surface image drawn through formula axes: 400 cells of
// 20 x 20 over the surface's data range, with the bounds of each cell and
// its sample counts along X and Y. The arrays are made at first use and
// kept for the run.
struct SamplingTable {
    int32_t count = 0;
    int16_t *nx = nullptr, *ny = nullptr;        // 400 each
    float *x_low = nullptr, *x_high = nullptr;   // 400 each
    float *y_low = nullptr, *y_high = nullptr;   // 400 each
};
extern SamplingTable sampling;
// Fills `sampling` for the surface image of window g: xa..xb and ya..yb
// the surface's data range, e..f and g..h (h at the top row) the plot-space
// ranges of the image's columns and rows.
void xplot_check_sampling(GraphWindow *g, float xa, float xb, float ya, float yb, float e, float f,
                          float gy, float h);

// The rectangle (device units, Y growing downwards) that the device's
// text operation covers with `text` (control codes) anchored at (x, y)
// with justification `just`, turned by `angle` degrees counter-clockwise:
// the text's size from the device (DeviceInfo::text_size), or, where the
// device gives none, its visible characters times the axis character
// width by one axis character height, both times their factor.
struct TextBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};
TextBox Ard_text_box(const DeviceInfo &d, int x, int y, const char *text, int just, int style, double angle,
                     double width_factor, double height_factor);

// The labels of a formula axis are evenly stepped in data units, which
// the formula may crowd together on the axis (sqrt(x) near its high end):
// walked from the low end, a label is drawn only when its box lies at
// least `gap` device units clear of the box of the last label drawn, so
// that no two labels touch.
class LabelSpacing {
public:
    explicit LabelSpacing(int gap) : gap_(gap) {}
    // Whether the label of box b is drawn; it becomes the last one drawn
    // when it is.
    bool take(const TextBox &b);

private:
    int gap_;
    bool any_ = false;
    TextBox last_;
};

// Main-axis limits of an extra-axis position: codes 1 and 4 (right, left)
// the current window's Y min and max, codes 2 and 5 (top, bottom) its X
// min and max; other codes leave both untouched.
void get_min_max(float *min, float *max, int code);

// Appends to out (size bytes in all, null-terminated) the free-label list
// "position \t \"label\"\n" of an axis on `side` (0 right, 1 top, 3 left,
// 4 bottom; other sides write the label value as its position) over lo..hi
// of type `type`, labelled as the axis would be. Never writes past size.
void LabelsAxis(int side, float lo, float hi, int type, char *formula, int label_step,
                float tick_step, float tick_origin, const char *format, char *out, int size);
