// The surface reads of the command language: a surface file read into set
// 0 and made the current window's surface.
#pragma once

// Reads into set 0 (kind 0 text grid, 1 X Y Z rows, 2..5 binary, 6 TIFF or
// GIF; columns counted from 1) and makes it the window's surface. An X Y Z
// row length below 3 becomes 3 and a column outside 1..length becomes 1, 2
// or 3. A failure releases set 0 and leaves setpointer -1.
void Plot_Contour_Init_ValuesF2(const char *path, int columns, int lines, int skip, double undefined, int kind,
                                int xcolumn, int ycolumn, int zcolumn, int is_signed, double distance,
                                double zmin, double zmax, double cut_min, double cut_max);
