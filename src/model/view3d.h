// 3-D views and the resampled surface each window shows: the per-window
// 3-D settings (VIEW3D) and computed surfaces (RealComputedSurface).
#pragma once

#include <cstdint>

// The 3-D view settings of one window.
struct View3D {
    int32_t on;                 // 1 while the window shows its surface in 3-D
    int32_t order;              // drawing order 0..3
    int32_t image_width;
    int32_t image_height;
    uint8_t adding[8];          // Top, Bottom, Grid, Surface, TopCurve, BottomCurve, 2 spare
    float ground;               // -8421: middle of the value range
    float shift;
    float stretch;
    float up_down;              // degrees
    float right_left;           // degrees
    double proj[6];             // cos R, cos U, sin R, sin U, sin U sin R, cos R sin U
    float scale_x, scale_y;
    float offset_x, offset_y;
    int32_t grid_color;
    int32_t grid_size;
    int32_t grid_thickness;
};

// The resampled surface one window shows; owns values (freed with
// Ard_free_block: a raster may lie on huge pages).
struct ComputedSurface {
    int32_t columns;
    int32_t rows;
    float mapped_low, mapped_high;   // range mapped onto the colour levels
    float value_low, value_high;     // range of the 3-D view; equal: to be found
    float x_low, y_low, x_high, y_high;
    float *values;                   // columns x rows, -8421 no value
};

extern View3D VIEW3D[12];
extern ComputedSurface RealComputedSurface[12];

// Switches the window's 3-D view off; its grid and face curves are deleted
// and its 3-D menu entries made sensitive (view3d_off hook).
void gra_clear3D(int window);
// Columns, rows, value low and high 0; values freed.
void clear_RealComputedSurface(int window);
