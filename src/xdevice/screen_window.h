// What the shell asks of a plot window's X window: the expose work, the
// pointer query, the animation run on the window and the proportional
// resize. The engine (draw/expose.h, draw/animation.h, draw/windows.h)
// keeps the pixel grid, the animation loop and the size arithmetic they
// use.
#pragma once

#include <X11/Xlib.h>

// Expose work of a plot window's X window (the shell's expose callback
// passes the exposed window). Nothing before the first drawing, nor for a
// window that is no plot window's. The current window is restored
// afterwards; gra_win_info stays on the exposed window's target. An Expose
// of unchanged size copies the back pixmap; any other runs the screen
// pipeline (draw/redraw.h).
void xplot_expose_window(Window xwin);

// XQueryPointer on the window; clear non-zero drops the modifier bits of
// the state, leaving the buttons.
int QUERYPointer(Window xwin, Window *root, Window *child, int *root_x, int *root_y, int *win_x, int *win_y,
                 unsigned int *state, int clear);

// Animates the current window with the plotting step (below 1 counts as 1):
// nothing for a 3-D view or a window without a drawing target. Afterwards
// the window is redrawn from its cached layers.
void AnimatePlot(int step);

// Resizes plot window w's shell to the proportion a : b; nothing while the
// client has switched the display off.
void xplot_set_proportion(int window, int a, int b);

// What the engine asks of the display through the shell's hook record
// (base/hooks.h): window w's raster snapshot put back into its back pixmap
// (false when there is none to put back) and taken anew; a wait of about a
// millisecond for display input when none is queued; the screen's size
// (false without a display).
bool X_restore_raster_snapshot(int window);
void X_take_raster_snapshot(int window);
void X_await_input();
bool X_screen_size(int *width, int *height);
