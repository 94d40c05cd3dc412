// The window records: everything one plot shows, twelve of them by window
// number (GRAPH), the current one (windownum, GRWIN), the data bounding box
// of the curves stored since the last reset (Bound_box), the two resets and
// the engine's start-up set-ups (xplotsets, xplotsets2).
//
// A GraphWindow is a plain record of fixed-width fields and fixed arrays;
// the only heap memory it owns is reached through the pointers marked
// "owned" (curve arrays, annotation texts, free labels, polar lists,
// surface copies, contour labels, colour-scale lists, contour-label
// format), all malloc'd and freed by the clears of draw/setters.h. Copying
// a record is a move (Copy_GRAPH): afterwards the source owns nothing.
//
// Value conventions: ARD_MISSING (-8421) marks a missing value or an unset
// float; ARD_FREE (255) in the first byte of a slot marks it free; colours,
// line styles and mark types are menu codes minus 1.
#pragma once

#include "model/limits.h"
#include "model/surface_sets.h"

#include <cstdint>

// Annotation kinds: units digit = shape, tens digit = coordinate mode.
enum AnnotationShape { ANNOT_TEXT = 0, ANNOT_BOX = 1, ANNOT_LINE = 2, ANNOT_SYMBOL = 3,
                       ANNOT_ARROW = 4, ANNOT_AXIS = 5 };
inline constexpr int ANNOT_LEGEND = 120;   // legend text of a curve

// Axis types of AxisSettings and ExtraAxisPatch.
enum AxisType { AXIS_LINEAR = 0, AXIS_LOG = 1, AXIS_FORMULA = 2, AXIS_TIME = 3, AXIS_DEGREES = 4 };
// Index of the axes in GraphWindow::axis.
enum { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2 };

// Curve types (GraphWindow::curve_type).
enum CurveType { CURVE_NONE = -1, CURVE_DATA = 0, CURVE_CONTOUR = 1, CURVE_OVERLAY = 2,
                 CURVE_DATA3D = 3, CURVE_VECTOR = 4, CURVE_VECTOR3D = 5 };

// ---- Slot records -------------------------------------------------------

// One curve slot. Its style lives in the per-curve arrays of GraphWindow.
// The slot owns X and Y (malloc'd, `held` floats each) until the curve is
// cleared or refilled; held == 0 means the slot holds no arrays. A point
// whose X and Y are both ARD_MISSING is a break of the line. A vector
// curve keeps its arrow length and head factors in point 0.
struct CurveData {
    int32_t drawn;    // points the drawing uses, at most held
    int32_t held;     // points in X and Y
    float *X;
    float *Y;
};

// Free labels of an axis or extra axis: count entries, all owned.
struct FreeLabels {
    int32_t count;
    float *pos;       // positions (data units), malloc'd
    float *val;       // second values, malloc'd
    char **text;      // texts (each malloc'd or null), malloc'd
};

// One of the three axes (X, Y, Z) of a window.
struct AxisSettings {
    int32_t type;          // AxisType
    float drawn_low;       // plot-space range at the end of the last drawing
    float drawn_high;
    float tick_origin;     // -1 automatic
    float tick_step;       // -1 automatic, 0 no ticks
    int32_t label_step;    // ticks per label; -1 automatic, 0 no labels
    int32_t grid;          // grid and tick style word (10 standard)
    uint8_t no_label;      // 1 hides the tick labels
    char format[ARD_FORMAT_LEN];     // tick-label C format, "" automatic
    char formula[ARD_FORMULA_LEN];   // formula of a formula axis
    int32_t color;         // 3
    int32_t line_factor;   // 1
    int32_t hidden;        // 1: axis not drawn
    float label_angle;     // degrees
    FreeLabels free;       // owned
};

// One annotation slot: text, box, line, symbol, arrow, extra axis or legend
// text. kind ARD_FREE marks a free slot. The slot owns text (malloc'd).
struct Annotation {
    uint8_t kind;      // ARD_FREE, shape + 10 * mode, or ANNOT_LEGEND
    uint8_t window;    // window the annotation was made for
    uint8_t color;
    uint8_t style;     // text 128; box/line/arrow line style; legend: 1 hides the curve's entry
    uint8_t width;     // box/line/arrow/axis line width
    uint8_t marker;    // symbol shape; axis: label side of a mouse-defined axis
    uint8_t size;      // symbol size; text/legend bold; axis: patch index 0..15
    char *text;        // owned, null for shapes without text
    float x1, y1;      // position / first end (legend: x1 = curve slot)
    float x2, y2;      // text: angle, size factor; second end
};

// Settings of one extra axis. side ARD_FREE marks a free patch.
struct ExtraAxisPatch {
    uint8_t side;          // 0 right, 1 top, 2 mouse defined, 3 left, 4 bottom
    int32_t type;          // AxisType
    float low, high;       // range along the axis line, data units
    float tick_origin;     // -1 none
    float tick_step;       // 0 no ticks and no labels
    int32_t label_step;
    uint8_t no_label;
    char format[ARD_FORMAT_LEN];     // "%.1f" when the given one was not valid
    char formula[ARD_FORMULA_LEN];
    float label_angle;
    float label_size, title_size;    // 0 or less means 1
    FreeLabels free;       // owned
};

// One label placed on a contour curve.
struct ContourLabel {
    int32_t curve;     // contour curve slot
    int32_t first;     // span along the curve's points
    int32_t last;
    int32_t state;     // 0 not drawn; -1 marked for removal; else drawn
    char text[ARD_CLABEL_TEXT];   // at most 11 characters
};

// The label list of a colour scale. texts, values and values2 exist
// together (256 entries each) and are owned, as is format (64 bytes).
struct ColourScaleLabels {
    int32_t shown;
    int32_t count;         // 0..256
    int32_t color_label;   // 3
    int32_t position;      // 1: labels left of / above the scale
    float size_label;      // 1.0
    float range_min, range_max;
    char *format;
    char **texts;
    float *values;
    float *values2;
};

// Where a colour scale stands. x1 == x2 means not placed.
struct ColourScalePlacement {
    float x1, y1, x2, y2;
    int32_t first_color;   // 0
    int32_t last_color;    // 255
    int32_t coord_mode;    // 10 fractions of the plot area; below 10 data units
    int32_t NoTick;        // no ticks/frame (bar), no box outlines (boxed scale)
};

// The circular diagram. The three lists hold 128 values each, owned.
// The start values below are those of every record from the start of the
// program, also in a run that never opens the display.
struct PolarSettings {
    int32_t drawn = 0;
    int32_t grid = 0;          // 0 standard, 1 light
    int32_t no_label_r = 0;
    int32_t no_label_az = 0;
    int32_t color_r = 3;       // circles and radial labels: Black
    int32_t color_az = 3;      // diameters and azimuth labels: Black
    int32_t follow_axes = 0;
    int32_t step_r = 1;
    int32_t step_az = 1;
    int32_t orientation = 1;   // units digit 1 clockwise, tens digit 1 origin left
    int32_t upper_view = 1;
    float height_r = 1.0f;
    float height_az = 1.0f;
    float label_pos = 45.0f;   // degrees
    float center_x = ARD_MISSING, center_y = ARD_MISSING, radius = ARD_MISSING;   // automatic
    float delta_theta = ARD_MISSING;
    float *theta = nullptr;
    float delta_radius = ARD_MISSING;
    float *radius_list = nullptr;
    float delta_phi = ARD_MISSING;
    float *phi = nullptr;
};

// The surface or image shown under the curves. The window is one holder of
// each array (base/shared_block.h): x, y, z, triangles, neighbours and valid
// are those of the set it shows, outline_x and outline_y its own; all are
// let go through ard_release. For a complete regular grid (contour mode 0) only
// z may be held: x, y, triangles, neighbours and valid may then be null,
// point k lying at column k % columns and row k / columns (row 0 on top).
struct SurfaceMapping {
    int32_t shown;                 // image drawn; 0 while nothing attached
    int32_t img_width, img_height; // written by the image drawing
    int32_t img_left, img_top;
    int32_t nearpix;
    int32_t attached;              // a surface was copied in
    int32_t columns, rows, outline_count, traced_count, triangle_count, point_count, label_count;
    float regdist, aspect, edge_scale;
    float xmin, xmax, ymin, ymax, zmin, zmax;
    float *x, *y, *z;              // point_count each
    float *outline_x, *outline_y;  // outline_count each
    int32_t *triangles;            // 3 * triangle_count
    int32_t *neighbours;           // 3 * triangle_count
    uint8_t *valid;                // (triangle_count + 8) / 8 bytes
};

// ---- The window record --------------------------------------------------

struct GraphWindow {
    int16_t selected_curve;                    // -1: settings apply to all curves
    int16_t exist[ARD_MAXCURVES];              // slot holds a curve
    int16_t shown[ARD_MAXCURVES];              // curve drawn (0 with exist: masked)
    int16_t kept_shown[ARD_MAXCURVES];         // shown flags kept while browsing
    int16_t curve_type[ARD_MAXCURVES];         // CurveType
    char title[ARD_TITLE_LEN];
    char xunits[ARD_TITLE_LEN];
    char yunits[ARD_TITLE_LEN];
    char zunits[ARD_TITLE_LEN];
    int32_t fit_frame;                         // widen limits by 1/20
    int32_t smooth_line;                       // join argument of segment calls
    int32_t monochrome;
    int32_t frame;
    int32_t line_off[ARD_MAXCURVES];
    int32_t marker_on[ARD_MAXCURVES];
    int32_t color[ARD_MAXCURVES];              // 0..15, or 16
    int32_t marker_type[ARD_MAXCURVES];        // 0..14
    int32_t marker_size[ARD_MAXCURVES];
    int32_t line_style[ARD_MAXCURVES];         // 0..7 (defaults 8..15 draw as 7)
    int32_t line_width[ARD_MAXCURVES];         // never negative
    int32_t point_step[ARD_MAXCURVES];         // at least 1
    int32_t error_bars[ARD_MAXCURVES];
    int32_t hist_style[ARD_MAXCURVES];         // 0 none, 1 steps, 2 bars, 3 bars with gaps
    float xmin, ymin, zmin, xmax, ymax, zmax;  // limits; max <= min means unset
    uint8_t legend_shown;
    float legend_x;
    float legend_y;
    float legend_len;
    float legend_spacing;
    AxisSettings axis[3];                      // AXIS_X, AXIS_Y, AXIS_Z
    float title_size;                          // 0 or less means 1
    float axis_title_size[3];
    float label_size[3];
    ColourScaleLabels bar_labels;
    ColourScalePlacement bar;
    ColourScaleLabels box_labels;
    ColourScalePlacement box;
    // The contour-label settings that every record starts with stand
    // together, so that setting them up touches one page of each record.
    char *clabel_format;                       // owned, "%.3g"
    float clabel_height;                       // 1.0
    int32_t clabel_background;                 // 10
    float clabel_scale;                        // 1.0
    PolarSettings polar;
    CurveData curves[ARD_MAXCURVES];
    SurfaceMapping mapping;
    ContourSet contour;                        // copy of the set this window draws
    ContourAddings addings;                    // copy of the overlay choice
    float stretch_min, stretch_max;            // image stretch (equal: automatic)
    int32_t stretch_first, stretch_last;
    uint16_t lut_red[ARD_LUT_SIZE];
    uint16_t lut_green[ARD_LUT_SIZE];
    uint16_t lut_blue[ARD_LUT_SIZE];
    int32_t lut_pixels[ARD_LUT_SIZE];
    float DOMAINX1, DOMAINX2, DOMAINY1, DOMAINY2;   // formula-axis domains, ARD_MISSING unset
    float DOMAINXS, DOMAINYS;                       // formula-axis sampling steps
    int32_t clabel_capacity;
    int32_t clabel_count;
    ContourLabel *clabels;                     // owned, clabel_capacity entries
    int32_t clabels_drawn;
    int32_t clabels_chosen;   // the switch was set by ContourParam or ContourDef: DrawContour keeps it
    float contour_xsampling, contour_ysampling;   // stored by ContourParam
    Annotation annot[ARD_MAXANNOT];
    ExtraAxisPatch patch[ARD_MAXPATCH];
};

// ---- Globals ------------------------------------------------------------

extern GraphWindow GRAPH[ARD_MAXWIN];
extern GraphWindow *GRWIN;       // always &GRAPH[windownum]
extern int windownum;
extern float Bound_box[4];       // X min, Y min, X max, Y max of stored curves

// Window numbers a record may be asked for.
inline bool Ard_valid_window(int w) { return w >= 0 && w < ARD_MAXWIN; }
inline bool Ard_valid_slot(int c) { return c >= 0 && c < ARD_MAXCURVES; }

// A double as a float, clamped into the float range (NaN stays NaN).
inline float Ard_to_float(double v)
{
    if (v > 3.4028234663852886e38)
        return 3.4028234663852886e38f;
    if (v < -3.4028234663852886e38)
        return -3.4028234663852886e38f;
    return static_cast<float>(v);
}

// Makes window w current: windownum and GRWIN together. Ignored outside 0..11.
void Ard_set_current_window(int w);

// Bound_box := the empty box (mins +FLT_MAX, maxes -FLT_MAX).
void Ard_reset_bound_box();

// Start-up reset of all twelve records (sizes, grid words, legend, axes,
// per-curve styles, free annotation slots and patches), Bound_box and the
// page-annotation items; the page flags of the print mode are reset through
// the hook record.
void xplot_plot();
// Record w (and window number w's drawing tables) as a start-up leaves
// them: Ard_reset_window_drawing, then xplot_plot's reset of that record
// alone. For a record of no window, whose annotation and axis texts are
// already released.
void Ard_start_window_record(int w);

// Drawing set-up and reset of all window records (ends with xplot_plot).
// Both set-ups give the paper its start-up size and then run the X set-up
// of the display (the hook record's display_defaults); xplotsets also
// puts back the logo, signature and logo file defaults.
void xplotsets();
// Drawing set-up without the window reset (-show).
void xplotsets2();

// Resets one record for new data; the curve data are not touched.
void xplot_init_winmcurve(int window);
