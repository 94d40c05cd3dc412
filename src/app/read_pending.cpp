// Stand-ins for the services the read dialog hands off to subsystems that
// are not built yet (see the header).
#include "app/read_pending.h"

#include "app/menu_pending.h"

// STAND-IN(image): digitises curves of the selected image.
void Plot_digicurvemain() { Ard_not_available("Digitalization"); }
// STAND-IN(surface): builds a surface from the X Y data of the selected file.
void Plot_computeSurface() { Ard_not_available("Surface from X Y data"); }

// STAND-IN(surface): closes the compute-surface dialog.
void Plot_quitcompsurf() {}
// STAND-IN(server): closes the RGB drawing dialog.
void Ard_RGBDRAWexit() {}
