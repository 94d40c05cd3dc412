// Services of the colour tables, the surface-geometry dialog, the stretch
// dialog and the contour dialogs that the surface reads call; they are
// built with those.
#include "surface/point_grid.h"
#include "surface/surface_view.h"

// STAND-IN(view3d): refreshes the stretch dialog's fields and histogram.
void surfacestretch_print() {}
// STAND-IN(surface): refreshes the surface-geometry dialog's fields.
void Plot_loadtext126() {}
// STAND-IN(surface): opens the contour dialog (Iso_Contour_create) and fills its level text (fill_text11).
void Ard_open_contour_dialogs() {}
