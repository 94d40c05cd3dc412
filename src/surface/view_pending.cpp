// Services of the colour tables, the surface-geometry dialog and the
// stretch dialog that the surface reads call; they are built with those.
#include "surface/surface_view.h"

// STAND-IN(view3d): refreshes the stretch dialog's fields and histogram.
void surfacestretch_print() {}
// STAND-IN(surface): refreshes the surface-geometry dialog's fields.
void Plot_loadtext126() {}

#include "surface/builders.h"

#include <cstdio>

// STAND-IN(surface): counts the file's X Y points per grid box into a new set.
void Ftrace_drawdatacompsurF2(const char *, int, int, int, int, int, double, double, double, double, double,
                              double, double, int)
{
    std::printf("ReadXYandBuildSurface: surfaces from X Y points are not available yet\n");
}
// STAND-IN(surface): counts a curve's points per grid box into a new set.
void Ftrace_drawdatacompsurF3(int, double, double, double, double, double, double, int)
{
    std::printf("ConvertToSurface: surfaces from a curve are not available yet\n");
}
