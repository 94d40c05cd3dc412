// Bit masks and the resampling of a triangulated surface onto a raster:
// the bit routines every mask user shares (valid-triangle masks, contour
// marks, marker thinning), the masking of triangles too large to belong to
// the data region, the outline of the region left, the point location by
// walking that fills the raster, and the straight-line fill of a value
// table that the mouse track writes through.
//
// Bit i of a mask lives in byte i / 8 at bit 7 - (i mod 8), most
// significant bit first. In a valid mask a set bit marks a masked triangle.
#pragma once

#include <cstdint>

struct SurfaceMapping;

// Inline: the walks and the contour tracing test a bit per triangle step.
// Non-zero when bit i is set; a negative i reads 0.
inline int bitread(int i, const uint8_t *bytes)
{
    if (i < 0 || !bytes)
        return 0;
    return bytes[i / 8] & (0x80u >> (i % 8));
}
// Sets bit i; a negative i does nothing.
inline void bitset(int i, uint8_t *bytes)
{
    if (i < 0 || !bytes)
        return;
    bytes[i / 8] = static_cast<uint8_t>(bytes[i / 8] | (0x80u >> (i % 8)));
}
// Clears bit i; a negative i does nothing.
inline void bitclear(int i, uint8_t *bytes)
{
    if (i < 0 || !bytes)
        return;
    bytes[i / 8] = static_cast<uint8_t>(bytes[i / 8] & ~(0x80u >> (i % 8)));
}

// Marks each of the T triangles (three vertex indices each) valid (bit
// clear) or masked (bit set): masked when one of its weighted squared edge
// lengths m * dx^2 + dy^2 is above limit.
void xplot_check_tri(const int32_t *triangles, int T, const float *X, const float *Y, double limit,
                     double m, uint8_t *mask);

// Traces the outline of the valid region of the mapping into its outline
// arrays: loops of points, each ended by (ARD_MISSING, ARD_MISSING). When no
// loop is found, the previous outline stays.
void xplot_region2(SurfaceMapping *map);

// Resamples the mapping's surface onto a W x H raster whose point (column
// k, row r) is (x0 + k * width / (W - 1), y0 + r * height / (H - 1)); entry
// r * W + k. The previous *raster is freed and a new one malloc'd (the
// caller owns it), filled with ARD_MISSING first; points outside the valid
// region keep it. rebuild makes the valid mask and the outline anew first
// (mode 2, scattered points, weighs X by the grid's aspect). nearest takes
// the Z of the nearest vertex instead of the linear value. Returns 0 (and
// leaves *raster null) when the size is not positive or memory is short; a
// triangulation whose indices point outside its arrays fills nothing.
int xplot_interpolate(SurfaceMapping *map, float **raster, int W, int H, double x0, double y0, double width,
                      double height, int rebuild, int nearest, int mode);

// The resampling itself, walking from triangle to triangle: the caller has
// checked the indices and filled the raster with ARD_MISSING. A raster
// point less than half a step outside the vertices' bounding box is taken
// on the box's edge.
void xplot_fill_tri(const int32_t *triangles, const int32_t *neighbours, int T, const float *X, const float *Y,
                    const float *Z, float *raster, const uint8_t *mask, int W, int H, double x0, double y0,
                    double width, double height, int nearest);

// Writes the straight line from (x0, y0) to (x1, y1) into the entries of
// table (size entries) whose index lies between the two X values; entries
// outside 0 .. size - 1 are skipped. Equal X values write entry x0 with y1.
void xplot_loadvec(double x0, double y0, double x1, double y1, float *table, int size);
