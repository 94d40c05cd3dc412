// The drawing steps the redraw pipelines call besides the frame, grid and
// axes: raster, curves, title, legend, annotations, contour labels, colour
// scales and the circular grid, and the 3-D counterparts. Each draws the
// current window (GRWIN, windownum) through the target's device. The
// curves (DrawData), the legend (DrawLegend), the title and the
// annotations (DrawTitle, DrawAnnotations) have their own headers.
#pragma once

#include "draw/device.h"

// Surface or image raster of window w. On the screen, when nothing that
// the raster depends on changed since it was drawn, its snapshot is put
// back; otherwise (and always on paper) it is recomputed through the
// draw_raster hook, and on the screen a new snapshot is taken.
void DrawImage(LocalWindow *target, int window);
// Refreshes the stretch dialog's histogram when that dialog is shown.
void Draw_histo_set_stretch();
// Contour labels of window w.
void DrawContoursLabels(LocalWindow *target, int window);
// Colour bar and boxed colour scale of window w, and their labels. The
// drawable is the screen pipeline's back pixmap (0 on a hardcopy).
void DrawRainbow(LocalWindow *target, int window, unsigned long drawable);
void DrawRainbowBox(LocalWindow *target, int window, unsigned long drawable);
void DrawRainbowLabels(LocalWindow *target, int window);
void DrawRainbowBoxLabels(LocalWindow *target, int window);
// Circular grid (degree marks on labels when degrees is 1).
void DrawGridCircular(LocalWindow *target, int degrees);

// 3-D view: raster, curves, box with grid and axes.
void DrawImage3D(LocalWindow *target, int window);
void DrawData3D(LocalWindow *target);
void DrawGridAndAxis3D(LocalWindow *target);

