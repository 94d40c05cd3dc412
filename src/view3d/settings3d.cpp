// Switching a window's 3-D view on: from the 3-D view dialog and the 3-D
// view request (gra_init3D), from the command language and the request in
// the mode without display (init_3D_from_Ftrace, contour_draw_add3d).
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/view3d_projection.h"
#include "view3d/view3d_entry.h"

#include <cmath>
#include <cstring>

namespace {

// 8421 ("not set" in the command language and the request) is the middle
// of the value range, as -8421 is.
double ground_of(double ground) { return ground == 8421.0 ? -8421.0 : ground; }

float finite_or(double value, float fallback)
{
    const float f = Ard_to_float(value);
    return std::isfinite(f) ? f : fallback;
}

// Switches the view on with the settings both entries store as given
// (non-finite reals take their defaults, the rest is brought into range).
View3D &switch_on(int w, double ground, double shift, double stretch, int grid_color, int grid_size, int thickness,
                  const uint8_t *adding)
{
    View3D &v = VIEW3D[w];
    v.on = 1;
    v.ground = finite_or(ground_of(ground), kGroundMiddle);
    v.shift = finite_or(shift, 0.0f);
    v.stretch = finite_or(stretch, 2.0f);
    v.grid_color = grid_color;
    v.grid_size = grid_size;
    v.grid_thickness = thickness;
    if (adding)
        std::memcpy(v.adding, adding, 8);
    sanitize_view3D(&v);
    return v;
}

}  // namespace

void gra_init3D(int w, double up_down, double right_left, double ground, double shift, double stretch,
                int grid_color, int grid_size, int thickness, const uint8_t adding[8])
{
    if (!Ard_valid_window(w))
        return;
    View3D &v = switch_on(w, ground, shift, stretch, grid_color, grid_size, thickness, adding);
    set_method3D(w, up_down, right_left, v.ground, &v);
    shell_hooks.view3d_on(w);
}

void init_3D_from_Ftrace(int w, double up_down, double right_left, double ground, double shift, double stretch,
                         int grid_size, int thickness, int grid_color, const uint8_t *adding)
{
    if (!Ard_valid_window(w))
        return;
    View3D &v = switch_on(w, ground, shift, stretch, grid_color, grid_size, thickness, adding);
    v.up_down = finite_or(up_down, 30.0f);
    v.right_left = finite_or(right_left, 30.0f);
    // The angles are normalised, the ground clamped and the drawing order
    // found when the picture is next painted: a value range found for an
    // earlier view is found again then, so that a view turned by a later
    // command is never painted in the order of the earlier one.
    RealComputedSurface[w].value_low = RealComputedSurface[w].value_high = 0.0f;
    shell_hooks.view3d_on(w);
    if (GRAPH[w].mapping.shown)
        xplot_redraw_mapping(w);
    else
        xplot_do_mapping(w, 1);
}

void contour_draw_add3d(const uint8_t adding[8])
{
    if (Ard_valid_window(windownum))
        std::memcpy(VIEW3D[windownum].adding, adding, 8);
}
