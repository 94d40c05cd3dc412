// Surfaces built from point densities: the X Y columns of a file, or a
// curve of the current window, counted per box of a grid.
#pragma once

// ReadXYandBuildSurface: the file's X and Y columns (counted from 1)
// counted per box of xmin..xmax by xstep and ymin..ymax by ystep (-8421:
// automatic); percent: counts as percentages.
void Ftrace_drawdatacompsurF2(const char *path, int columns, int lines, int skip, int xcolumn, int ycolumn,
                              double undefined, double xmin, double xmax, double xstep, double ymin, double ymax,
                              double ystep, int percent);
// ConvertToSurface: the same for curve `curve` of the current window.
void Ftrace_drawdatacompsurF3(int curve, double xmin, double xmax, double xstep, double ymin, double ymax,
                              double ystep, int percent);
