// Colour scales of a window: the colour bar (a continuous run of the
// window's colour table) and the boxed scale (one box per listed value),
// their placement setters and the four drawing steps (declared with the
// other steps in draw/draw_steps.h) that draw them through the target's
// device, on the screen and on paper alike.
#pragma once

// Zeroes both scales' shown flags, placements and coordinate modes and
// marks the window for redraw (the area is not cleared).
void clear_rainbow(int window);

// The user drags the scale's rectangle on window w (fractions of the plot
// area); it gets coordinate mode 10 and colour indexes 0..255, and the
// window is redrawn. Nothing changes when the drag is refused.
void xplot_drawrainbow(int window);
void xplot_drawrainbowbox(int window);

// Places the bar (boxed scale) at (x1, y1)-(x2, y2) over colour indexes
// first..last: fractions of the plot area from its top left when relative
// is non-zero (mode 10), else data units (mode 1). The plain setters mark
// the window for redraw and clear its area; the silent ones only store.
void xplot_rainbow(int window, double x1, double y1, double x2, double y2, int first, int last, int relative);
void xplot_rainbow_silent(int window, double x1, double y1, double x2, double y2, int first, int last,
                          int relative);
void xplot_rainbow_box(int window, double x1, double y1, double x2, double y2, int first, int last,
                       int relative);
void xplot_rainbow_silent_box(int window, double x1, double y1, double x2, double y2, int first, int last,
                              int relative);

// Hide the scale's labels and remove its placement (bar, boxed scale).
void xplot_clear_rainbow(int window);
void xplot_clear_rainbow_box(int window);
// Hide the labels of the bar (of the boxed scale, and so the boxed scale)
// and redraw the window.
void xplot_unsetcolor_scale_label(int window);
void xplot_unsetcolor_scale_labelbox(int window);
// Hides the labels of both scales and removes the bar's placement.
void xplot_unsetcolorallcolor_scale(int window);

// The value range that the boxed scale and the bar labels span: the
// window's stretch when its ends differ, else the range the window's last
// raster was mapped over (its computed surface's mapped range), else the
// surface's z range, else 0..256.
void Ard_scale_value_range(int window, float *low, float *high);

// How the window's raster turns values into colour-table levels, which its
// colour scales show: the value range low..high is spread over the levels
// first..last (the stretch's levels when a stretch onto a rising run of
// levels is set, else 0..255), a value v taking level
// trunc(first + (v - low) (last - first) / (high - low) + 0.5), limited to
// first..last.
struct ScaleMapping {
    double low, high;
    int first, last;
    // The level before rounding (not limited).
    double level(double v) const { return first + (v - low) * (last - first) / (high - low); }
};
ScaleMapping Ard_scale_mapping(int window);

struct ColourScaleLabels;
// The format the scale's labels are printed with: the list's own without
// double quotes when Format_valid accepts it and it is shorter than 64
// characters, else "%.1f".
void Ard_scale_label_format(const ColourScaleLabels &labels, char (&out)[64]);
