// The 3-D picture of a window's surface: a painter's algorithm over the
// resampled surface (each point a vertical line from its height to the
// ground, drawn from the back to the front), the projections of the
// surface colours on the box's top and bottom faces, the grid on the
// surface and the window's curves projected on the faces (kept as curves
// of types 3 and 5 of the window, drawn by the engine's DrawData3D).
#pragma once

#include "model/view3d.h"

#include <cstdint>
#include <memory>
#include <vector>

struct LocalWindow;

// Index-image values while painting and at the end.
inline constexpr uint16_t kPix3DEmpty = 8421;   // not painted yet
inline constexpr uint16_t kPix3DWhite = 257;    // empty pixel at the end
inline constexpr uint16_t kPix3DFace = 1000;    // + level: a top or bottom face pixel

// Draws window w's 3-D picture into the target's plot area (the engine's
// DrawImage3D, through the draw_image3d hook).
void Ard_draw_image3d(LocalWindow *target, int window);

// Window w's ComputedSurface sampled to W x H, nearest value (the value
// grid of compute_image3D), and its colour levels through the window's
// stretch (malloc'd, W x H). False, with *levels null, when the window has
// no values or memory runs out.
bool sample_surface3D(int window, int W, int H, std::unique_ptr<float[]> &values, uint16_t **levels);

// Paints the W x H index image from the value grid (-8421 undefined) and
// colour grid (levels 0..255) with the record's settings; value_low and
// value_high are the heights' range (equal: a flat surface at height 0).
// Deletes window w's grid and face curves and, with a target, builds them
// anew. Without a target (the dialog preview) the grid is drawn into the
// image. The record's Surface flag is switched on when Surface, Grid and
// both curve faces are all off.
void compute_image3D(LocalWindow *target, int window, const float *values, const uint16_t *levels,
                     uint16_t *image, int W, int H, double value_low, double value_high, View3D *v);

// One fill line into the image (see compute_image3D); source may be null.
void draw_line3D(int x0, int y0, int x1, int y1, uint16_t *image, int32_t *source, int W, int H,
                 int colour, int index);
// Fills gaps of at most four empty pixels between surface pixels, along the
// rows and then the columns, with the colour before the gap (and its source
// value, unless source is null).
void proj_smooth3D(uint16_t *image, int32_t *source, int W, int H);

// Hardcopy: moves the basic colours used by the image (256 + b) into the
// given 256-entry tables and rewrites their pixels to those entries;
// Transparent pixels become 65535.
void Ard_superpos_bank(long count, uint16_t *image, uint16_t *red, uint16_t *green, uint16_t *blue);
// Chooses a table entry for each slot marked 8421 among the 16 (basic
// colour b in slot b): an exact match, a free entry, or the first of the
// two closest entries merged (the image pixels of the merged entry are
// rewritten to its partner).
void Ard_anal_ima_lut(long count, const uint16_t *red, const uint16_t *green, const uint16_t *blue,
                      uint16_t *image, int slots[16], int wanted);

// ---- Grid and face curves ----

// Bounding box of the defined values: columns x0..x1, rows y0..y1 (ends
// exclusive); the whole image when nothing is defined.
void crop_image(int *x0, int *x1, int *y0, int *y1, const float *values, int W, int H);
// 1 when grid point (grid row, grid column) is not hidden at that pixel by
// a surface point six or more rows (columns) nearer in the drawing order.
int check_posit3D(int grid_row, int grid_column, int row, int column, const int32_t *source, int W,
                  int order);
// Row (column) of grid line k of N between first and end (exclusive):
// evenly spaced and rounded, line N on the last row (column). With more
// lines than half the rows a line before N can round to end itself, which
// the grid leaves out.
int grid_line_position(int first, int end, int N, int k);
// Rasterises a line of the given thickness into the index image.
void proj_line3D(int x0, int y0, int x1, int y1, int colour, int thickness, uint16_t *image, int W,
                 int H);
// Window w's curves of types 3 and 5 deleted.
void clear_grid3d(int window);
// Adds window w's curves projected on the face at height z (-1 bottom,
// +1 top) of a W x H picture as curves of type 3 (5 for vector curves).
void add_base_plot3D(int window, int W, int H, double z, const View3D *v);
