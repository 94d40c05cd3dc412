// Stand-ins for the drawing steps that are not built yet (declared in
// draw_steps.h): the stretch dialog's histogram is not refreshed. The
// later drawing code replaces this file.
#include "draw/draw_steps.h"

// STAND-IN(view3d): refreshes the stretch dialog's histogram when it is shown.
void Draw_histo_set_stretch() {}

