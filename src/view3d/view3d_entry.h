// Entry points of the 3-D view: the command language, the 3-D view request
// and the 3-D view dialog switch a window's view on through these.
#pragma once

#include <cstdint>

// 3DView: switches window w's 3-D view on with these settings (angles in
// degrees, ground 8421 for the middle of the value range); adding, when
// not null, replaces the eight adding switches.
void init_3D_from_Ftrace(int window, double up_down, double right_left, double ground, double shift,
                         double stretch, int grid_size, int thickness, int grid_color, const uint8_t *adding);
// Add3DView: the eight adding switches of the current window's 3-D view.
void contour_draw_add3d(const uint8_t adding[8]);
// The dialog's Apply and the request with a display: switches window w's
// 3-D view on, normalises the angles, clamps the ground level into the
// value range, sets the drawing order and greys the window's 3-D related
// menu entries. Non-finite reals take their defaults.
void gra_init3D(int window, double up_down, double right_left, double ground, double shift, double stretch,
                int grid_color, int grid_size, int thickness, const uint8_t adding[8]);
