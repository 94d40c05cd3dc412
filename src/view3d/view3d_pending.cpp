// Entry points of the 3-D views, which are not built yet: they say so.
#include "view3d/view3d_entry.h"

#include <cstdio>

// STAND-IN(view3d): switches the window's 3-D view on with the given settings.
void init_3D_from_Ftrace(int, double, double, double, double, double, int, int, int, const uint8_t *)
{
    std::printf("3DView: 3-D views are not available yet\n");
}
// STAND-IN(view3d): stores the adding switches of the window's 3-D view.
void contour_draw_add3d(const uint8_t *)
{
    std::printf("Add3DView: 3-D views are not available yet\n");
}
