// Redraw entries of the plot windows and the pipelines that turn a window
// record into a picture: the screen (a back pixmap per plot window with a
// cached data layer) and the export image, which are the X device's
// (xdevice/screen_redraw.h) and reached through the hook record, and the
// hardcopy device, which is here. Also here: the drawing of a just-added
// annotation or legend text without a redraw.
//
// A plot window is refreshed at one of three levels: an Expose of
// unchanged size copies the back pixmap (xplot_expose_window); an overlay
// redraw puts the data-layer snapshot back and draws title, axes, colour
// scales, contour labels, legend and annotations anew (DrawWindowX with
// full 0); a full redraw draws raster and curves into a new back pixmap
// first (full 1). Every entry ignores window numbers above 11 and windows
// without an X window.
#pragma once

struct LocalWindow;

// Immediate full redraw: makes the window current, gives its X window a
// fresh target with the window's limits, marks the data layer stale and
// draws; queued Expose events of the window are then dropped.
void xplot_redrawindow(int window);
// Deferred full redraw (the ratio is not used): fresh target, data layer
// marked stale, then an Expose.
void xplot_redraw_asp(int window, double ratio);
// Deferred overlay redraw with a fresh target.
void xplot_clear(int window);
// Deferred overlay redraw of the current target.
void xplot_clear_axes(int window);

// Makes the window current and gives its X window a fresh target with the
// window's limits (NewWindow); false when the number has no X window.
bool Ard_fresh_target(int window, double ratio);
// Window number of the target's X window (-1: no plot window).
int Ard_target_window(const LocalWindow *target);
// 1 when the current window's back pixmap is missing, stale or of another
// size than the target's drawing area.
int redraw_alldata(LocalWindow *target);

// Draws the highest-numbered occupied slot made for the current window
// (not a legend text), on that window's target.
void drawlastannotation();
// The same for a window number (socket server); nothing in headless mode.
void drawlastannotation2(int window);

// The legend texts of curve `curve`, the first one border pad to the right
// of (x, y), each further one a pad further on.
void drawlegendannotation(LocalWindow *target, int curve, int x, int y);

// The plot-space limits drawn last, kept in the X and Y axis records of
// the current window.
void Ard_keep_drawn_limits(const LocalWindow &target);

// The hardcopy pipeline: draws the current window once, through the
// target's (already opened) hardcopy device. 2-D order: raster, colour bar
// and boxed scale, the scale statement, their labels, title, grid and axes
// (or circular grid), curves, legend (when shown), contour labels,
// annotations; then the drawn plot-space limits are kept in the X and Y
// axis records. A 3-D view draws no legend and no contour labels. Nothing
// is drawn when the plot area would be empty.
void DrawWindowPost(LocalWindow *target);
void DrawWindowPost2D(LocalWindow *target);
void DrawWindowPost3D(LocalWindow *target);
// The same on a measuring device (the EPS box of a single plot): nothing is
// written or kept, and a 2-D view leaves out its raster, curves and contour
// labels, whose ink stays inside the plot area.
void DrawWindowPostMeasure(LocalWindow *target);
