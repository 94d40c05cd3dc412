// Window numbers and the plot-window registry: which window numbers have a
// plot window (xplot_windows), free-number search, the current drawing
// target (gra_win_info), the coordinate set-up of a drawing target
// (Ard_init_window), the content tests other features ask, and the
// annotation-only preparation of a window.
//
// NewWindow (window_targets.cpp) gives a plot window a fresh drawing target
// on the X screen device at every redraw and owns those targets; its X
// side, the removal of queued Expose events and the proportional resize
// of a plot window are the X device's (xdevice/screen_window.h).
#pragma once

#include "draw/device.h"

// X window of each window number's drawing area; 0: no plot window. Entry 0
// is always 0.
extern unsigned long xplot_windows[12];

// Extraction zone: word 0 a data-kind flag; words 1..4 the data limits of
// the last target set-up (low X, low Y, high X, high Y).
extern float BOX_EXTR[5];

// Lowest number 1..11 without a plot window; -1 when all are in use.
int new_windownum();
// How many of the numbers 1..11 have a plot window.
int nr_windownum();
// The number 1..11 whose plot window is xwin, -1 when none. get_windownum
// also loads that window's target into gra_win_info.
int get_windownum(unsigned long xwin);
int get_windownumNofind(unsigned long xwin);
// Makes the plot window of xwin current (windownum, GRWIN, gra_win_info),
// hiding the drawn buttons of the window current before and showing its
// own; an X window of no plot window changes nothing.
void set_windownum(unsigned long xwin);

// The drawing target last attached to window number w's plot window (null
// when none). Headless substitute for the target kept on the X window.
LocalWindow *Ard_window_target(int w);
void Ard_attach_window_target(int w, LocalWindow *target);

// Gives window number w's plot window a fresh drawing target with the
// given limits (the aspect is not used) on the X screen device, with a
// drawing area of 0 x 0 until the next Expose stores the real size, and
// makes it the current target. The target it replaces is freed. Returns
// 0 when the number has no X window (nothing attached, the current target
// unchanged), else 1.
int NewWindow(const char *title, double x0, double y0, double x1, double y1, double aspect, int window);

// Fills the coordinate part of a target from the limits and from the axis
// settings of window w (log, formula, time/degree axes; fit-frame margin).
void Ard_init_window(LocalWindow *L, double x0, double y0, double x1, double y1, int window);

// New width and height of a window of width W and height H so that
// width : height comes near a : b. Returns 0 when the size stays.
int xplot_proportion_size(int W, int H, int a, int b, int *new_width, int *new_height);

// Content tests.
int is_a_domap(int w);
int is_a_surface(int w);
int is_just_a_curve(int c, int w);
int is_a_maskcurve(int c, int w);
int is_a_curve(int c, int w);
int is_a_curveMAJIC(int c, int w);
int is_rainbow_box(int w);
int nothing_to_draw(int w);
// 1 for the curve types of 3-D views (3 and 5).
int is3dtype(int type);
// 0 when a legend entry of the current window masks curve `curve`, else 1.
// Every feature that counts legend rows asks this.
int NotMaskLegend(int curve);

// Prepares window w for annotations only (when it has nothing to draw, or
// always with _force): limits 0..1, no ticks, no frame, title
// "@Annotation window"; then redraws it.
void xplot_init_empty_window(int w);
void xplot_init_empty_window_force(int w);
