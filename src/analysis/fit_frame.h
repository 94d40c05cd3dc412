// The frame every fit and smoothing works in: the settings record `fit`,
// the merge and X = f(Y) switches, the fit interval and output points, the
// conversion between data units and plotted units, the per-window lists of
// fit curves (fit_curves, rep_curves in base/globals.h), the style a new fit
// curve gets, the fit report text, and the three operations that finish a
// fit: "Clear fits", "Add to graph" and "Replace curves".
//
// Fits work on the current window (windownum, GRWIN) and on its visible
// curves. A driver computes a fit apart, then stores it in a free curve
// slot that it registers in fit_curves; the slot stays hidden (exists 0)
// until the whole run has ended and Ard_fit_show_all flags every fit curve.
#pragma once

#include <cstdint>

struct FitSettings {
    int32_t method;      // 1 poly, 2 FFT, 3 spline, 4 equation, 5 Bezier (+10 merged, +100 X=f(Y))
    int32_t replaced;    // 1 after "Replace curves"
    float xstart, xend;  // fit X interval, plotted units, xstart <= xend
    float window;        // FFT smoothing window in points
    float tolerance;     // relative error of the equation fit
    float ystart, yend;  // fit Y interval, plotted units
    int32_t order;       // polynomial order 0..11
    int32_t npoints;     // output points; 2 or less: derived
    double xstep;        // output step; 0: derived
    float given_start, given_end;   // the interval as given, data units
};
extern FitSettings fit;

extern int MERGEALL;     // one fit for all visible curves
extern int COMPXFY;      // fit X as a function of Y
extern int STOPITER;     // "Terminate fit loop": the equation fit stops
extern int MAMRUN;       // an equation fit started from its dialog runs
extern int SMOOTHTYPE;   // Smooth panel: 0 FFT, 1 Bezier

// The fit report (the dialog's results field, the commands' verbose text).
inline constexpr int kFitTextSize = 4096;
inline constexpr int kFitTextFull = 2999;   // a report stops growing past this
extern char fit_text[kFitTextSize];
// Appends to fit_text, never past its end.
void Ard_fit_append(const char *text);

// Interval: mode 2 takes start..end (data units) on the independent axis;
// the other axis, and any axis left with equal ends, takes the window's
// limits. Always returns &fit.
FitSettings *Plot_get_start_endDOIT(int mode, double start, double end);
// Completes npoints and xstep from each other.
void Plot_get_outpoints();
// Plotted units back to data units in place (ARD_MISSING left alone).
int adjust_xydomain(float *x, float *y, int n);
// Colour of a fit curve of a mark-only source of colour c.
void Plot_new_col(int *colour, int c);
void Plot_clearfits();
void Plot_addtograph();
void Plot_replacegraph();
// The first free entry of the current window's fit_curves row; -1, after
// "No more fit stack space", when all 512 are in use.
int get_fit_stack();
// 1, after "Inversion may not work with X and Y dependencies!", when the
// axis formula uses both x and y.
int check_formula(char *formula);
