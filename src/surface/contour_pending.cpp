// The contour dialog's service that the client's surface requests call;
// it is built with that dialog.
#include "surface/contour_panel.h"

// STAND-IN(surface): pops the contour dialog down when it is shown.
void Plot_contourexit() {}
