// The colour raster of a 2-D window's surface or image: resampled onto the
// device pixels of the plot area (one value per pixel on the screen, one
// per ten device units on paper), through linear, logarithmic and formula
// axes, kept as the window's ComputedSurface, mapped onto the window's
// colour table and handed to the target's image operation.
#pragma once

#include <cstdint>

struct LocalWindow;

// Recomputes and draws window w's raster (the engine's DrawImage calls it
// when its snapshot cannot be reused). Nothing when nothing is mapped.
void Ard_draw_raster(LocalWindow *target, int window);

// The raster of Ard_draw_raster computed and kept as window w's
// ComputedSurface, without drawing: returns its colour levels, freed with
// Ard_free_block, null when nothing is mapped or memory runs out. The
// ComputedSurface's values are freed the same way.
uint16_t *Ard_compute_raster(LocalWindow *target, int window);

// 1 while the 3-D surface image asks for the ComputedSurface alone: the
// raster is computed but not drawn.
extern int From_Plot_Ftrace;
