// The data coordinates under a pixel of a plot window (the expose handler
// of plot windows is the X device's: xdevice/screen_window.h). The
// read-out converts pixels to data values through the current target;
// formula axes, whose inverse has no closed form, go through a per-window
// pixel grid (SAMESURF) sampled at every second pixel and searched for the
// nearest node. Owns SAMESURF and its arrays.
#pragma once

#include "draw/device.h"

// The pixel grid of one window's screen target and what it was built for.
struct SameSurface {
    float ps_low_x, ps_high_x, ps_low_y, ps_high_y;    // plot space of the target
    float low_x, high_x, low_y, high_y;                // data limits of the target
    float step_x, step_y;                              // formula-axis sampling steps
    float area_width, area_height;                     // plot area; width -8421: stale
    float *grid_x, *grid_y;                            // half_width x half_height each; owned
    double x_step, y_step;                             // data units per device unit
    float left, top;                                   // plot area's left and top edge
    float data_low_x, data_high_y;                     // the target's data low X and high Y
    int32_t half_width, half_height;                   // device area / 2: columns and rows
    int32_t type_x, type_y;                            // saved axis types; -1 before the first build
    int32_t raster_changed;                            // 1: the raster is recomputed at the next drawing
    char *formula_x, *formula_y;                       // saved formulas of formula axes; owned
};
extern SameSurface SAMESURF[12];

// Builds window w's pixel grid for its screen target (a hardcopy target
// only marks the raster changed; a target that does not draw on the screen
// changes nothing).
void compute_xysurface(int window, LocalWindow *target, int hardcopy);
// Non-zero when the target or the window's axes differ from what the grid
// was built for (or the grid is marked stale); then saves them.
int check_same_surf(LocalWindow *target, int window);
// Data position (x, y) on the linear scale of the window's target to plot
// space through the pixel grid.
void xplot_interpSAMESURF(int window, double x, double y, double *X, double *Y);
// Data coordinates under pixel (px, py) of the target; nothing written
// before the window was drawn on the screen.
void get_true_values2(int window, LocalWindow *target, int px, int py, float *x, float *y);
// Pixel to data value of one axis (isY 0 X, 1 Y) of the current target:
// logarithmic axes 10 to the power, time and degree axes packed D.MMSS.
// Formula axes and other values of isY leave out untouched.
void xplot_convert_3(int isY, int type, int pixel, float *out, char *formula);
// "x= %.4g y= %.4g   " with the data under the pixel in window w's
// read-out field, through the current target.
void set_true_values_text(int window, int px, int py);
// The same with the surface value under the pointer where there is one.
void set_true_values_text2(int window, int px, int py);
// The value of the window's regular-grid surface (contour copy mode 0) at
// data position (x, y): the grid cell by truncation, clamped to the grid.
// 0 when the window shows no such surface.
int Ard_surface_value(int window, double x, double y, float *z);
