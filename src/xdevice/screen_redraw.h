// The screen pipeline of the plot windows (a back pixmap per plot window
// with a cached data layer) and the export image, with their X state. The
// engine's redraw entries (draw/redraw.h) reach them through the hook
// record; the hardcopy pipeline is the engine's.
#pragma once

#include <X11/Xlib.h>

struct LocalWindow;

// Queues Exposes for the window (three single pixels) after bumping the
// current target's area width, so that the expose handler redraws instead
// of copying the back pixmap. Nothing in headless server mode.
void XCLeararea(Window xwin);
// The X half of xplot_redrawindow once the window's fresh target is
// attached: opens it for drawing (gra_xplot), stores the drawn size, marks
// the data layer stale, runs the screen pipeline and drops the queued
// Exposes of the window.
void X_redraw_window_now(int window);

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
// title font. imageGc: plain copy on every plane, clipped by the window's
// children (the widgets over a plot window stay drawn); every fill,
// restore and copy of the pipeline uses it. Both are made once per
// display connection.
extern GC graphGC;
extern GC imageGc;
// The drawing area's background, which pixmaps are cleared with; 8444
// until the first plot window's drawing area gives it.
extern unsigned long GraphBackGround;
// The pixel plots are cleared with: GraphBackGround, or in reverse video
// the background pixel (black).
unsigned long Ard_screen_background();
// Smallest drawn width and height of a plot window.
inline constexpr int ARD_MIN_DRAWN_SIZE = 150;
// The drawn size of an X window: its size with each side raised to
// ARD_MIN_DRAWN_SIZE; false when its attributes cannot be read.
bool Ard_drawn_size(Window xwin, int *width, int *height);
// Frees the snapshots and forgets the contexts (before a display closes).
void Ard_release_redraw_state();
