// The surface grid files: text grids, X Y Z rows, raw binary grids and
// TIFF or GIF images, read into the current surface set (setpointer) and
// triangulated. Failures name the file through Plot_message; no read ends
// the process.
#pragma once

#include <cstdint>

// What the text readers hand back.
struct SurfacePoints {
    float *x = nullptr, *y = nullptr, *z = nullptr;   // malloc'd; the caller owns them
    int32_t count = 0;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
};

// Reads a text grid (the set's mode 0) or X Y Z rows (mode 1; columns is
// then the count of numbers per row, x, y, z the 0-based columns) into the
// current set and triangulates it. 1, or 0 (the set's point arrays empty)
// on failure.
int Contour_Read_and_Compute(const char *path, int columns, int lines, int skip, int x, int y, int z,
                             double stretch_min, double stretch_max);

// The text grid reader: columns x lines numbers after `skip` line ends,
// first line on top; a value equal to `undefined`, or beyond the float
// range (counted in OVER), is a missing point. Points in unit coordinates;
// extent 0..columns-1, 0..lines-1. The Z equation and the stretch are
// applied. Point count 0 on failure (the file cannot be opened, said by
// Ard_cannot_open_text; "Incorrect size or Binary file").
void read_contour_data_reg(const char *path, int columns, int lines, float undefined, int skip,
                           SurfacePoints &out, double stretch_min, double stretch_max);

// The X Y Z reader: rows of `per_row` numbers; a row holding `undefined`
// in a chosen column, or a value beyond the float range (counted in OVER),
// is skipped; an incomplete last row is dropped. x and y are normalised
// with their own ranges (both must be non-empty, else the read fails with a
// message naming the file).
void read_contour_data_xyz(const char *path, int per_row, float undefined, int skip, SurfacePoints &out, int x,
                           int y, int z, double stretch_min, double stretch_max);

// Columns from the count of numbers on the first line after the header
// (fewer than 2: 0 and 0), lines from Iso_Calculate_ny.
void Iso_Calculate_nxny(const char *path, int *columns, int *lines, int skip);
// Lines = count of every number after the header / columns.
void Iso_Calculate_ny(const char *path, int columns, int *lines, int skip);

// Completes a binary grid's missing side from the file size (kind 2: 1
// byte per element, 3: 2 bytes, else 4). Nothing changes without a
// readable file.
void Bin_Calculate_xy(const char *path, int *columns, int *lines, int kind);

// Reads a raw binary grid (kind 2 8-bit, 3 16-bit, 4 32-bit integer, 5
// float; machine byte order; signed or not) into the current set: cut,
// stretch and Z equation applied. A file of exactly the grid + 8 bytes
// skips a 4-byte leading record word; a shorter file fails with
// "Incorrect size or Binary file". 1, or 0.
int Contour_Read_and_Compute_Bin(const char *path, int columns, int lines, int kind, int is_signed,
                                 double cut_min, double cut_max, double stretch_min, double stretch_max);

// Reads a TIFF or GIF image's pixel indices into the current set; the
// tables (256 entries) receive its colours, *lowest and *highest the index
// range. 1, or 0.
int Contour_Read_and_Compute_Tiff(int window, const char *path, int *lowest, int *highest, uint16_t *red,
                                  uint16_t *green, uint16_t *blue);
