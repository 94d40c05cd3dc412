// Stand-ins for the drawing steps that are not built yet (declared in
// draw_steps.h): the 3-D views draw nothing here, and the stretch
// dialog's histogram is not refreshed. The later
// drawing code replaces this file.
#include "draw/draw_steps.h"

// STAND-IN(view3d): refreshes the stretch dialog's histogram when it is shown.
void Draw_histo_set_stretch() {}
// STAND-IN(view3d): draws the surface raster of a 3-D view.
void DrawImage3D(LocalWindow *, int) {}
// STAND-IN(view3d): draws the curves of a 3-D view.
void DrawData3D(LocalWindow *) {}
// STAND-IN(view3d): draws the box, grid and axes of a 3-D view.
void DrawGridAndAxis3D(LocalWindow *) {}

