// What the shell asks of a plot window's X window: the expose work, the
// pointer query, the animation run on the window and the proportional
// resize; and the X side of a plot window's fresh drawing target, which
// the engine's NewWindow reaches through the hook record. The engine (draw/expose.h, draw/animation.h, draw/windows.h)
// keeps the pixel grid, the animation loop and the size arithmetic they
// use.
#pragma once

#include <X11/Xlib.h>

struct DeviceInfo;

// Expose work of a plot window's X window (the shell's expose callback
// passes the exposed window). Nothing before the first drawing, nor for a
// window that is no plot window's. The current window is restored
// afterwards; gra_win_info stays on the exposed window's target. An Expose
// of unchanged size copies the back pixmap; any other runs the screen
// pipeline (screen_redraw.h).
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

// The X side of a fresh drawing target (the hook record's prepare_window):
// 0 without a display or when the window's attributes cannot be read;
// else the window manager is told the window's position, drawn size
// (draw: ARD_MIN_DRAWN_SIZE at least) and name (title, also the icon's),
// the record becomes the screen device on xwin, key, button, motion and
// exposure input is selected beside the toolkit's own, the pointer tools
// are made and the arrow cursor defined; 1.
int X_prepare_window(unsigned long xwin, const char *title, DeviceInfo *dev);
// Maps the window (hook record's map_window); nothing without a display.
void X_map_window(unsigned long xwin);
// Makes echoGC when it does not exist yet.
void set_echoGC(unsigned long xwin);
// Removes the Expose events already queued for that X window.
void free_next_expose(unsigned long xwin);
