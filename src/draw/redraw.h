// Redraw entries of the plot windows and the hardcopy pipeline.
#pragma once

struct LocalWindow;

// Makes the window current and redraws it at once (numbers above 11 ignored).
void xplot_redrawindow(int window);
// Makes the window current and clears its area so that the next expose
// redraws the overlays (numbers above 11 ignored).
void xplot_clear(int window);
void xplot_clear_axes(int window);

// The text magnification of the current target (1.0; the layout sets it).
extern float my_magnify_x, my_magnify_y;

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
