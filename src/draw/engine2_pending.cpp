// Stand-ins for the drawing steps that are not built yet (declared in
// draw_steps.h): colour scales, raster and
// 3-D views draw nothing here. The later drawing code replaces this file.
#include "draw/draw_steps.h"

// STAND-IN(view3d): draws the window's surface or image raster.
void DrawImage(LocalWindow *, int) {}
// STAND-IN(draw): draws the colour-scale bar.
void DrawRainbow(LocalWindow *, int, unsigned long) {}
// STAND-IN(draw): draws the boxed colour scale.
void DrawRainbowBox(LocalWindow *, int, unsigned long) {}
// STAND-IN(draw): draws the labels of the colour-scale bar.
void DrawRainbowLabels(LocalWindow *, int) {}
// STAND-IN(draw): draws the labels of the boxed colour scale.
void DrawRainbowBoxLabels(LocalWindow *, int) {}
// STAND-IN(view3d): draws the surface raster of a 3-D view.
void DrawImage3D(LocalWindow *, int) {}
// STAND-IN(view3d): draws the curves of a 3-D view.
void DrawData3D(LocalWindow *) {}
// STAND-IN(view3d): draws the box, grid and axes of a 3-D view.
void DrawGridAndAxis3D(LocalWindow *) {}

