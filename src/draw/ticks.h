// Ticks and tick labels of one axis.
//
// Decides where ticks, grid lines and tick labels fall on an axis and how a
// tick label reads; it draws nothing. Values are in plot space: decimal
// logarithms on a logarithmic axis, decimal hours or degrees on a time or
// degree axis. Axis types: 0 linear, 1 logarithmic, 2 formula (iterated
// like a linear axis), 3 time, 4 degrees.
//
// The tick iterator is one engine-wide state: `initGrid` or `initGridLbl`
// starts an iteration, `stepGrid` returns the next value, and an iteration
// runs to its end before another starts. The caller ends it (a value is
// used while value - high < high * 0.00001).
#pragma once

#include <cstddef>

// Tick iterator state: the current major value, the major step, the
// sub-step offsets added to the major value (entry 0 is always 0), the
// number of valid offsets (1 when there are none) and the offset last used.
extern float gridBase;
extern float gridStep;
extern float gridJuke[101];
extern int gridNJuke;
extern int gridCurJuke;

// Step table of the step chooser.
extern const float ainc[9];

// Chooses the tick step of an axis from its range and the user's step
// (packed D.MMSS on time and degree axes; 0 for automatic) and adjusts the
// label step: 0 stays 0 (no labels), negative is automatic, positive is
// kept unless it gives more than 50 labels. Also leaves the rounded step in
// `gridStep`. Never returns a zero step.
void set_incr(int type, double low, double high, double step, float *stepOut, int *labelStep);

// Starts the iteration of all ticks from the axis's low end; origin -1 for
// none (packed D.MMSS on time and degree axes). Returns the first tick.
float initGrid(double low, double step, int type, double origin);
// Starts the iteration of the labelled ticks; returns the first label.
float initGridLbl(double low, double step, int type, double origin, int labelStep);
// The next value of the iteration started last.
float stepGrid();

// Common power-of-ten exponent (a multiple of 3) and number of decimals of
// the labels from `low` in steps of `step` up to `high`; on a logarithmic,
// time or degree axis the exponent is 0 and digits is left untouched.
void define_labelsize(double step, double low, double high, int *exponent, int type, int *digits);

// Size of the `out` buffer of WriteValue.
inline constexpr std::size_t kLabelOut = 100;
// Writes the label of one value into out (at least kLabelOut bytes), in
// control codes. `format` is the axis's user label format (null or empty
// for none); it is applied only when it is a valid label format.
void WriteValue(char *out, double value, int exponent, int type, int digits, const char *format);

// Rounds up to 1, 2, 5 or 10 times a power of ten, keeping the sign.
float RoundUp(double x);
// Rounds a step in hours or degrees up to a sensible time step.
float RoundUpTime(double x);

// Decimal hours or degrees to packed D.MMSS in place, with its parts.
void plot_axis_deg(float *v, int *whole, int *minutes, int *seconds);
// Packed D.MMSS to decimal in place.
void plot_axis_dec(float *v);

// Clamps a double into single-precision range (beyond the largest float to
// that bound, non-zero magnitudes below the smallest normal to it).
float test_flt(double v);
