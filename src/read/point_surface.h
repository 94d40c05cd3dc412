// Point-density surfaces from the X and Y columns of a text file: the
// point reader and the command language's ReadXYandBuildSurface.
#pragma once

#include <vector>

// The points of a column text: X from column xcolumn (counted from 1;
// 0 or less, or a one-column file, gives the row number), Y from column
// ycolumn or, with 0 or less, from every other column in file order (one
// point per Y column and row). *columns 0 is detected from the file; a row
// limit *lines above 0 reads at most that many rows, else at most
// 2,000,000 ("Maximum lines" message). Rows the column filter rejects are
// skipped; a row whose last column holds the undefined value or a value
// beyond the float range is dropped (counted in OVER). On success *lines is
// the point count, *columns the column count used, and the ranges are
// those of the points: 1. 0 when the file cannot be opened ("COULD NOT OPEN
// READ FILE"), has no column, the header cannot be skipped, or X column
// and the only Y column are the same ("Error: X column = Y column").
int ReadsimpleFile(int *lines, int *columns, int skip, int xcolumn, int ycolumn, double undefined,
                   const char *path, float *xmin, float *xmax, float *ymin, float *ymax, std::vector<float> *x,
                   std::vector<float> *y);
