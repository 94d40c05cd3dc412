// Services of the surface-geometry dialog and the contour dialogs that the
// surface reads and builders call; they are built with those.
#include "surface/point_grid.h"
#include "surface/surface_view.h"

// STAND-IN(surface): opens the contour dialog (Iso_Contour_create) and fills its level text (fill_text11).
void Ard_open_contour_dialogs() {}
