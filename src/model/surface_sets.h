// The five surface sets: how each is shown (ContourSet, in Gfx) and its data
// (SurfaceData, in Tria), the current set (setpointer) and, per window
// number, the overlays of the current set that the window shows.
//
// A ContourSet owns nothing and is copied whole into window records; a
// SurfaceData holds every array it points to (malloc'd), its points,
// triangles, neighbours and excluded mask shared with the windows that show
// it (base/shared_block.h): those are let go through ard_release.
#pragma once

#include <cstdint>

inline constexpr int ARD_MAXSETS = 5;
inline constexpr int ARD_MAXLEVELS = 200;

// One contour level or level range of a set.
struct ContourLevel {
    float from;
    float to;
    float step;       // 1.0 for a single level (from == to)
    int32_t color;    // stored colour code; 98 automatic
    int32_t line;     // stored line-style code; 98 automatic
    int32_t mark;     // stored mark code; 98 automatic
    int32_t label;    // label flag; 99 automatic
};

// How a set is shown. Flat: copied whole into the window record.
struct ContourSet {
    int32_t nlevels;          // used entries of levels, 0..200
    int32_t def_color;        // 98
    int32_t def_line;         // 98
    int32_t def_mark;         // 98
    int32_t def_label;        // 99
    int32_t mode;             // 0 regular grid, 1 scattered points, 2 grid with holes
    float undefined;          // -8421
    float xmin, xmax, ymin, ymax;   // displayed limits
    float zmin, zmax;               // displayed z range
    float xzoom, yzoom, zzoom;      // 1.0
    ContourLevel levels[ARD_MAXLEVELS];
    int32_t level_curves[ARD_MAXLEVELS];  // curve slot of each level, -1 none
    int32_t window;           // window the set was read into / drew, -1 none
};

// The label span of one traced level: indices into the traced arrays of
// the tracing call that made it (never stored in a file).
struct ContourLabelSpan {
    int32_t first;    // first point of the level
    int32_t last;     // its last entry, the closing pen-up
    char text[12];    // the level printed with the window's label format
};

// The data of one set; holds every array (malloc'd; see above).
struct SurfaceData {
    int32_t in_use;
    int32_t columns, lines;
    int32_t outline_count, traced_count, triangle_count, point_count, label_count;
    float regdist;        // region distance factor (1.0 after a read)
    float aspect;         // X/Y ratio of the overview image
    float threshold;      // region threshold
    float xmin, xmax, ymin, ymax;
    float zmin, zmax;
    float *x, *y, *z;                 // point_count each
    float *outline_x, *outline_y;     // outline_count each
    float *traced_x, *traced_y;       // traced_count each
    int32_t *triangles;               // 3 per triangle; null when regular
    int32_t *neighbours;              // 3 per triangle; null when regular
    uint8_t *excluded;                // (triangle_count + 8) / 8 bytes
    ContourLabelSpan *spans;          // label_count entries
    // 1: the triangles are the regular split of the columns x lines grid,
    // worked out from their index and never stored (surface/triangulate.h
    // reads either kind).
    int32_t regular;
};

// The overlays of the current set that one window shows: four flags
// (outline, surface image, dots, triangles), then their four curve slots.
struct ContourAddings {
    int32_t flags[4];
    int32_t curves[4];
};

// The surface view's state (one for the program). The X handles are kept
// as plain words so that this record stays free of the toolkit.
struct SurfaceView {
    unsigned long picture;        // Pixmap of image, scale strip and overlays; 0 none
    int32_t margin;               // scale strip width, 100
    int32_t width, height;        // picture size: image width + margin, image height
    float origin_x, origin_y;     // view coordinates at the image's left and top edges
    float extent_x, extent_y;     // signed visible extents; 1 the whole set
    float units_x, units_y;       // extents per image pixel
    void *area;                   // the drawing area (a Widget)
    void *value_field;            // the text field of tracked values (a Widget)
};

// The cached overview image of one set: width x height values, rows from
// the top, -8421 where there is no value; the record owns values (malloc'd).
struct SurfaceViewImage {
    float *values;
    int32_t width, height;
};

extern ContourSet Gfx[ARD_MAXSETS];
extern SurfaceData Tria[ARD_MAXSETS];
extern int setpointer;
extern ContourAddings contour_adding[12];
extern int NEAR_PIXEL[ARD_MAXSETS];
// By window number: 1 once the window holds the current set's image.
extern int SEND_DONE[12];
// Merge marks of the level-list apply, one per level entry of the current set.
extern int16_t DOPL[ARD_MAXLEVELS];
extern SurfaceView VIEWSURF;
extern SurfaceViewImage VIEWDATA[ARD_MAXSETS];

// Defaults of one set's ContourSet (mode and level contents are kept).
void clear_GfxStructure(int set);

// Frees the set's triangles, neighbours, excluded-triangle mask and outline
// and sets their counts to 0 (the points stay).
void Ard_free_triangulation(SurfaceData &set);

// Frees a set in use: its eleven arrays, counts, sizes, extent and region
// threshold go to zero (region distance factor and X/Y ratio are kept), and
// the SEND_DONE entry of the set's window is reset. A free set or an index
// outside 0..4: nothing.
void clear_DataStructure(int set);

// Lets go a set in use as nothing holds it any more: its data as
// clear_DataStructure, its cached overview image, and its ContourSet back
// to defaults (so that it names no window). A free set: nothing.
void Ard_release_set(int set);

// Number of sets in use, 0..5.
int get_contsetnb();

// The lowest set whose window field is `window`; setpointer when none is.
int get_setpointer(int window);
