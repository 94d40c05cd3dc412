// Stand-ins for the services the read dialog hands off to subsystems that
// are not built yet (see the header).
#include "app/read_pending.h"

#include "app/menu_pending.h"

// STAND-IN(server): closes the RGB drawing dialog.
void Ard_RGBDRAWexit() {}
