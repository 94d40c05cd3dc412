// Stand-ins for the drawing steps that are not built yet (declared in
// draw_steps.h): contour labels, colour scales, circular grid, raster and
// 3-D views draw nothing here. The later drawing code replaces this file.
#include "draw/draw_steps.h"

void DrawImage(LocalWindow *, int) {}
void DrawContoursLabels(LocalWindow *, int) {}
void DrawRainbow(LocalWindow *, int, unsigned long) {}
void DrawRainbowBox(LocalWindow *, int, unsigned long) {}
void DrawRainbowLabels(LocalWindow *, int) {}
void DrawRainbowBoxLabels(LocalWindow *, int) {}
void DrawGridCircular(LocalWindow *, int) {}
void DrawImage3D(LocalWindow *, int) {}
void DrawData3D(LocalWindow *) {}
void DrawGridAndAxis3D(LocalWindow *) {}

