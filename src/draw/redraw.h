// Redraw entries of the plot windows and the three pipelines that turn a
// window record into a picture: the screen (a back pixmap per plot window
// with a cached data layer), the export image and the hardcopy device.
//
// A plot window is refreshed at one of three levels: an Expose of
// unchanged size copies the back pixmap (xplot_expose_window); an overlay
// redraw puts the data-layer snapshot back and draws title, axes, colour
// scales, contour labels, legend and annotations anew (DrawWindowX with
// full 0); a full redraw draws raster and curves into a new back pixmap
// first (full 1). Every entry ignores window numbers above 11 and windows
// without an X window.
#pragma once

#include <X11/Xlib.h>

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
// Queues Exposes for the window (three single pixels) after bumping the
// current target's area width, so that the expose handler redraws instead
// of copying the back pixmap. Nothing in headless server mode.
void XCLeararea(Window xwin);

// 1 when the current window's back pixmap is missing, stale or of another
// size than the target's drawing area.
int redraw_alldata(LocalWindow *target);
// The screen pipeline (3-D view or 2-D) for the plot window whose X window
// the target's device cell holds; windownum is not changed.
void DrawWindowX(LocalWindow *target, int full);
void DrawWindowX2D(LocalWindow *target, int full);
void DrawWindowX3D(LocalWindow *target, int full);
// The export pipeline for the current window and target: the picture as an
// X image owned by the caller (XDestroyImage), its size and background
// pixel; *image is null when the plot area would be empty (nothing else is
// stored then).
void BuildPixmapToExport(XImage **image, int *width, int *height, int *background);
void BuildPixmapToExport2D(XImage **image, int *width, int *height, int *background);
void BuildPixmapToExport3D(XImage **image, int *width, int *height, int *background);
// Opens window 1..11 for drawing: makes it current, attaches a fresh
// target, creates the pipeline's contexts and reads the background pixel
// once. Prints "Main window would not open\n" on standard error when the
// number has no X window.
void gra_xplot(int window);

// Pipeline state. localimage: per window number the snapshot of the back
// pixmap right after the data layer (owned here); localimageMap: the
// raster alone, written by the image drawing and read by the export.
extern XImage *localimage[16];
extern XImage *localimageMap[16];
// graphGC: foreground the zero pixel, background the background pixel,
// title font. imageGc: plain copy on every plane, include-inferiors; every
// fill, restore and copy of the pipeline uses it. Both are made once per
// display connection.
extern GC graphGC;
extern GC imageGc;
// Pixel pixmaps are cleared with; 8444 until the first plot window's
// drawing area gives its background.
extern unsigned long GraphBackGround;
// Smallest drawn width and height of a plot window.
inline constexpr int ARD_MIN_DRAWN_SIZE = 150;
// The drawn size of an X window: its size with each side raised to
// ARD_MIN_DRAWN_SIZE; false when its attributes cannot be read.
bool Ard_drawn_size(Window xwin, int *width, int *height);
// Frees the snapshots and forgets the contexts (before a display closes).
void Ard_release_redraw_state();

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
