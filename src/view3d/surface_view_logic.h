// The arithmetic of the surface view window and of the stretch dialog,
// without display: the line drawer of 16-bit level pictures, the composed
// view picture (image, colour bar, histogram bars) and its value labels,
// the overlay geometry of a set in the view, zoom, rescale and value
// tracking, and the stretch dialog's histogram, field texts and Apply
// rules. The window code draws what these functions compute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SurfaceView;
struct SurfaceViewImage;
struct SurfaceData;
struct ContourSet;
struct GraphWindow;
struct ComputedSurface;

// ---- Line drawer ---------------------------------------------------------

// Draws the line (x1, y1)-(x2, y2) into a width x height array of 16-bit
// levels (pixel (x, y) at y * width + x). The ends are clamped into the
// picture. A vertical or horizontal line leaves out its far end (unless it
// is a single point); a sloped line includes both ends and is connected
// whether steep or flat. With double_width 1, the right neighbour of each
// set pixel (when there is one) gets `colour2`.
void bytvec_short(int x1, int y1, int x2, int y2, uint16_t *image, int width, int height, int colour,
                  int colour2, int double_width);

// ---- The view picture ------------------------------------------------------

// 1 when 0 <= x < width and 0 <= y < height.
int in_area(int x, int y, int width, int height);

// The picture of width x height levels: the image (W = width - margin
// columns of `image`, H = height rows) on black (256), the colour bar in
// the last 15 columns, and White (257) histogram bars of `histogram`
// (256 counts) ending at column width - 16.
void Ard_view_compose(const uint16_t *image, int width, int height, int margin, const int *histogram,
                      std::vector<uint16_t> *picture);

struct ViewLabel {
    int y;             // baseline row
    char text[32];
};
// The value labels of the scale strip for the value range lo..hi that the
// colour levels span, mapped from the set's data z range onto its
// displayed z range; H rows. Returns the number of labels (at most 11); none
// for an empty or non-finite range.
int Ard_view_labels(double lo, double hi, const SurfaceData &set, const ContourSet &shown, int H,
                    ViewLabel labels[11]);

// Formats a label value by the magnitude of `high`: "%.0f" from 100 on,
// "%.1f" from 10, "%.2f" from 2, else "%.3f".
void Ard_scale_label_text(double value, double high, char *out, size_t size);

// ---- Overlays ----------------------------------------------------------------

struct ViewSegment {
    int x1, y1, x2, y2;
};
struct ViewOverlay {
    int thin = 1;                          // w3: region lines and point squares
    int wide = 1;                          // w10: triangle lines
    std::vector<ViewSegment> triangles;    // Magenta
    std::vector<ViewSegment> region;       // Red
    std::vector<ViewSegment> points;       // White squares: x1, y1 corner, x2 = y2 = side
};

// Pixel position of a point of the set (unit coordinates) in an image of
// W x H under the view; in double precision, so that a deep zoom does not
// overflow.
void Ard_view_point(const SurfaceView &view, int W, int H, double x, double y, double *px, double *py);

// Clips the segment to the rectangle -1..W, -1..H; false when nothing of it
// is left.
bool Ard_clip_segment(double &x1, double &y1, double &x2, double &y2, int W, int H);

// The overlays of `mode` (1 triangles, 2 region outline, 3 points, 4 all)
// for the set in an image of W x H, every segment clipped to the picture.
void Ard_view_overlays(int mode, const SurfaceData &set, const SurfaceView &view, int W, int H,
                       ViewOverlay *out);

// ---- Zoom and tracking ----------------------------------------------------

// The box (x1, y1)-(x2, y2) in pixels of the W x H image becomes the view;
// false (view unchanged) when the box is empty after clamping.
bool Ard_view_zoom(SurfaceView &view, int x1, int y1, int x2, int y2, int W, int H);
// The whole set again, keeping the direction of each extent.
void Ard_view_rescale(SurfaceView &view);

// 1 when the pointer moved far enough from the last shown position to be
// shown again (2 pixels or more in x or y).
bool Ard_track_moved(int last_x, int last_y, int x, int y);
// The text of the value at pixel (x, y): "x= %3d  y = %3d  z= %g"; false
// when (x, y) is outside the image or the image has no values.
bool Ard_track_text(const SurfaceView &view, const ContourSet &shown, const SurfaceViewImage &image, int x,
                    int y, char *out, size_t size);

// 1 when a shell of sw x sh already fits a picture of pw x ph (40 rows for
// the menu bar).
bool Ard_view_shell_fits(int sw, int sh, int pw, int ph);

// ---- The stretch dialog -------------------------------------------------

struct StretchHistogram {
    std::vector<uint16_t> levels;   // W x H: colour ramp and White bars
    double low = 0, high = 0, per_row = 0;
};
// The histogram of the surface's W x H... values (n of them) between the
// mapped low and high (0..255 when they are equal), over a ramp of the LUT
// levels lowest..highest. Nothing (levels empty) for a W or H below 1.
void Ard_stretch_histogram(const float *values, int64_t n, double mapped_low, double mapped_high, int lowest,
                           int highest, int W, int H, StretchHistogram *out);
// Label a (0..10) of the histogram: its value and baseline row.
double Ard_stretch_label_value(const StretchHistogram &h, int a);
int Ard_stretch_label_row(int H, int a);

// What the dialog's fields and labels show for a window.
struct StretchTexts {
    std::string data_min, data_max;   // labels
    std::string min, max;             // value fields ("dynamical" when automatic)
    std::string lut_low, lut_high;
    bool bar_placed = false;
    std::string bar_low, bar_high;
};
StretchTexts Ard_stretch_texts(const GraphWindow &g, const ComputedSurface &computed);

// A value field's number, -8421.0 when it does not read as a finite number.
double Ard_stretch_read_value(const char *text);

// Apply: reads the fields into the window's stretch block (and the bar's
// levels when it is placed) and returns what the fields show afterwards.
struct StretchInput {
    const char *min, *max, *lut_low, *lut_high, *bar_low, *bar_high;
};
StretchTexts Ard_stretch_apply(GraphWindow &g, const ComputedSurface &computed, const StretchInput &in);

// The cut-off line from row y1 to row y2 of the histogram: the Min. and
// Max. values it stands for.
void Ard_stretch_cutoff(const StretchHistogram &h, int H, int y1, int y2, double *min, double *max);
