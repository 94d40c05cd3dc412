// Contour levels and overlays as curves of the current window, the quick
// contour drawings and the surface reads of the command language, and the
// four entries behind ContourParam, ContourDef, SurfaceGeometry and
// AddObjects. Level curves are curve type 1, overlays type 2; a set's unit
// coordinates are mapped with its displayed limits.
#pragma once

#include <cstdint>

struct SurfaceData;

// Level curves are Bezier-smoothed before they are stored (0 off).
extern int SMOOTH;

// Stores the surface's traced points as a new type-1 curve of the current
// window in the level's styles, with its labels; *curve receives the slot.
// Fewer than 2 traced points, no current set or no free slot (reported
// once until a slot is free again): nothing, *curve unchanged.
void Contour_Draw_data(SurfaceData &surface, int color, int line, int mark, int label, int *curve);

// The region outline (Magenta, width 4), the points (Red filled circles)
// and the kept triangles (Green, width 2) of the current set as a new
// type-2 curve, recorded in the window's overlay choice; nothing without
// the source arrays or a free slot.
void Plot_contoursendregion();
void Plot_contoursenddots();
void Plot_contoursendtriangles();

// No overlay for window w, in its overlay choice and in the window's
// record (which the drawing and the command-file writer read): a new
// surface starts without the old one's overlays.
void Ard_clear_window_overlays(int w);
// AddObjects: the overlays whose flags are set in contour_adding[windownum].
void contour_draw_addings();
// ContourParam. It and ContourDef mark the window's label switch as
// chosen, so that a later DrawContour of the plot keeps it.
void contour_draw_addings_params(int draw_mode, double distance, int background, double xmin, double xmax,
                                 double ymin, double ymax, double xsampling, double ysampling, int nearest);
// ContourDef: a format Format_valid refuses (or null) gives "%.3g".
void contour_draw_addings_defin(int draw_mode, int smooth, double distance, int background, double size,
                                const char *format);
// SurfaceGeometry: limits -8421 keep the displayed ones; a negative
// distance factor or ratio keeps the set's.
void contour_draw_addings_geometry(double distance, double ratio, double xmin, double xmax, double ymin,
                                   double ymax, int nearest);

// The geometry shared by SurfaceGeometry and the surface-geometry dialog's
// Apply on the current set: nearest-pixel drawing, displayed x and y limits
// (-8421 keeps one; max not above min keeps both) with their zoom factors,
// X/Y ratio and region distance factor (negative keeps the set's). Tells
// whether the view must be rebuilt and whether the limits changed, with
// the displayed limits before.
struct GeometryChange {
    bool view, limits;
    double px0, px1, py0, py1;
};
GeometryChange Ard_apply_geometry(double distance, double ratio, double xmin, double xmax, double ymin, double ymax,
                                  int nearest);
// After Ard_apply_geometry: changed limits rescale the level curves of a set
// with levels; a window whose limits are not the set's takes them when the
// set has none. True when the limits changed.
bool Ard_geometry_limits(const GeometryChange &change);

// DrawContour: ten levels over the displayed z range, or one level. A set
// holds at most 200 levels; a full set is reported once a run.
void draw_isocontours();
void draw_isocont(double value, int color, int line, int mark, int label);

