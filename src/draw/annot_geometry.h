// Geometry of annotation placement: the barbs of an arrow head, the
// outline of a rotated text box and the default line of an extra axis
// (pure computations on device units; the pointer loops that echo them on
// the screen are built on top of these), and where an annotation slot and
// the legend rows of a window lie on its drawing target.
#pragma once

#include <cstdint>
#include <vector>

// A device coordinate from a computed value: truncated toward zero, kept
// within +-2e9 (NaN gives 0), so that no far-away value overflows an int.
int Ard_device_coord(double v);

// One segment of a text outline, in 16-bit device units (the layout of an
// X segment: x1, y1, x2, y2).
struct OutlineSegment {
    int16_t x1, y1, x2, y2;
};

// The two barb ends of an arrow head of width w and length l at the tip
// (X2, Y2) of the line from (X1, Y1): each lies l back from the tip along
// the shaft and w / 2 to one side. A zero-length line leaves the outputs
// untouched.
void xplot_draw_arrow(int w, int l, int X1, int Y1, int X2, int Y2, int *AX, int *AY, int *BX,
                      int *BY);

// The outline of a text box of width w and height h turned by `angle`
// degrees (counter-clockwise on the screen) with its corner at (X, Y), as
// four segments: along the text, across it, and the two opposite sides.
// With `shift` given, the corner first moves back by the justification
// code j so that the outline covers a text anchored that way; `shift`
// itself is not written.
void computeSegment(int X, int Y, int w, int h, double angle, OutlineSegment out[4], int *shift,
                    int j);

// The default line of an extra axis on `side` (0 right, 1 top, 3 left,
// 4 bottom) in device units of the current target (gra_win_info). A right
// or top axis also widens that margin of X_pos for the next layout. Other
// sides leave the outputs untouched.
void xplot_set_ax(int side, int *X1, int *Y1, int *X2, int *Y2);

struct LocalWindow;

// Device points (x1, y1), (x2, y2) and plot-area fractions X1..Y2 of slot
// `slot` of window `window` on the target. Texts and symbols have no
// second point: x2, y2 are 0 and X2, Y2 the stored values.
void gra_compute_relative_annotation(int window, const LocalWindow *target, int slot, float *X1,
                                     float *Y1, float *X2, float *Y2, int *x1, int *y1, int *x2,
                                     int *y2);

// A legend row as it is drawn: the curve it shows and the device y of its
// line on the target.
struct DrawnLegendRow {
    int curve;
    int y;
};

// The rows of the current window's legend on the target, in drawing order:
// one per drawable curve that no legend entry masks, at the window's row
// step but never so close that the texts of two rows meet. The drawing,
// the legend editor's row highlight and the pointer's legend band all
// place the rows by this.
std::vector<DrawnLegendRow> Ard_legend_rows(const LocalWindow &target);
