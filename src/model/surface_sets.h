// The five surface sets: how each is shown (ContourSet, in Gfx) and its data
// (SurfaceData, in Tria), the current set (setpointer) and, per window
// number, the overlays of the current set that the window shows.
//
// A ContourSet owns nothing and is copied whole into window records; a
// SurfaceData owns every array it points to (malloc'd).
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

// The label span of one traced level.
struct ContourLabelSpan {
    int16_t first;
    int16_t last;
    char text[12];
};

// The data of one set; owns every array (malloc'd).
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
    int32_t *triangles;               // 3 per triangle
    int32_t *neighbours;              // 3 per triangle
    uint8_t *excluded;                // (triangle_count + 8) / 8 bytes
    ContourLabelSpan *spans;          // label_count entries
};

// The overlays of the current set that one window shows: four flags
// (outline, surface image, dots, triangles), then their four curve slots.
struct ContourAddings {
    int32_t flags[4];
    int32_t curves[4];
};

extern ContourSet Gfx[ARD_MAXSETS];
extern SurfaceData Tria[ARD_MAXSETS];
extern int setpointer;
extern ContourAddings contour_adding[12];
extern int NEAR_PIXEL[ARD_MAXSETS];

// Defaults of one set's ContourSet (mode and level contents are kept).
void clear_GfxStructure(int set);
