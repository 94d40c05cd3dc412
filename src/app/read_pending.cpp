// Stand-ins for the services the read dialog hands off to subsystems that
// are not built yet (see the header).
#include "app/read_pending.h"

#include "app/menu_pending.h"

// STAND-IN(surface): reads the selected surface file and draws its contours.
void Plot_Contour_Init_Values() { Ard_not_available("Surface contours"); }
// STAND-IN(image): digitises curves of the selected image.
void Plot_digicurvemain() { Ard_not_available("Digitalization"); }
// STAND-IN(surface): builds a surface from the X Y data of the selected file.
void Plot_computeSurface() { Ard_not_available("Surface from X Y data"); }

// STAND-IN(surface): closes the surface-geometry dialog.
void Plot_surfgeomclose() {}
// STAND-IN(surface): closes the compute-surface dialog.
void Plot_quitcompsurf() {}
// STAND-IN(server): closes the RGB drawing dialog.
void Ard_RGBDRAWexit() {}
// STAND-IN(surface): lays out the read dialog's surface fields.
void set_read_menu(int) {}
// STAND-IN(surface): sets the kind of surface file to read.
void Plot_contourtype(int) {}
