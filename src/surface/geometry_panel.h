// The surface-geometry dialog's fields held as text (geometry_panel), the
// routine that fills them from the current set, and its Apply. The dialog
// (when built) copies its widgets into the record before an Apply and shows
// the record after a fill.
#pragma once

#include <string>

struct GeometryPanel {
    std::string lines, columns;           // image of the surface view
    std::string ratio, distance;          // X/Y ratio, region distance factor
    std::string xmin, xmax, ymin, ymax;   // displayed limits
    std::string zmin, zmax;               // z range
    bool nearest = false;                 // "Nearest pixel interpolation"
    bool shown = false;                   // the dialog is popped up
};

extern GeometryPanel geometry_panel;

// Plot_loadtext126 (surface/surface_view.h) fills the fields from the
// current set; nothing unless the dialog is shown and a set is current.

// The image size the fields ask for: a size of 1 or less (or none) is 2; a
// product above 40,000,000 cells shrinks both sides by the square root of
// the excess (computed in 64 bits).
void Ard_geometry_image_size(long long columns, long long lines, int *out_columns, int *out_lines);

// Applies the fields to the current set; redraw 1 redraws the window (the
// dialog's Apply), 0 not (the contour dialog's Apply).
void Plot_surfinterapply2(int redraw);
void Plot_surfinterapply();

