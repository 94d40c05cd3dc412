// The surface view's and the stretch dialog's arithmetic (see
// surface_view_logic.h).
#include "view3d/surface_view_logic.h"

#include "base/numscan.h"
#include "draw/graph.h"
#include "draw/masks.h"
#include "draw/ticks.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "surface/triangulate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Marks a field without a number and, in an outline's x coordinates, the gap between two outlines.
// It is a whole number that a float holds exactly, so testing a float coordinate with == is
// reliable.
constexpr double kMissing = -8421.0;

// Six significant digits are kept: 0.12345678 becomes 0.123457.
std::string format_g(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string format_d(int v) { return std::to_string(v); }

// A finite double as an int, saturated.
int to_int(double v)
{
    // Only a NaN differs from itself. It and values beyond the int range are caught before the
    // cast, which is undefined for them.
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

// ---- Line drawer ---------------------------------------------------------

void bytvec_short(int x1, int y1, int x2, int y2, uint16_t *image, int width, int height, int colour,
                  int colour2, int double_width)
{
    // A width or height below 1 must return here, because the clamps below need an upper bound
    // that is not less than 0.
    if (!image || width < 1 || height < 1)
        return;
    // Each end is clamped on its own, so a line that leaves the picture is bent towards the border
    // rather than cut at it.
    x1 = std::clamp(x1, 0, width - 1);
    x2 = std::clamp(x2, 0, width - 1);
    y1 = std::clamp(y1, 0, height - 1);
    y2 = std::clamp(y2, 0, height - 1);
    // From here x1 <= x2, which the loops over x rely on. The y values are swapped along with
    // them, so the line keeps its slope.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    auto put = [&](int x, int y) {
        // Rounding of the sloped walk may step one pixel past an end.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        image[at] = static_cast<uint16_t>(colour);
        // The next pixel of a flat line overwrites this neighbour with `colour`, so `colour2`
        // survives there only after the last pixel.
        if (double_width == 1 && x + 1 < width)
            image[at + 1] = static_cast<uint16_t>(colour2);
    };
    if (x1 == x2) {
        if (y1 == y2) {
            put(x1, y1);
            return;
        }
        // Rows 5 to 8 set 5, 6 and 7; the larger y is left out whichever end it came from.
        for (int y = std::min(y1, y2); y < std::max(y1, y2); ++y)
            put(x1, y);
        return;
    }
    if (y1 == y2) {
        for (int x = x1; x < x2; ++x)
            put(x, y1);
        return;
    }
    // The vertical and horizontal cases have returned, so neither this division nor the one by m
    // below can divide by zero.
    const float m = static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
    const float o = static_cast<float>(y1) - static_cast<float>(x1) * m;
    // One pixel per column leaves gaps in a steep line, and one per row leaves gaps in a flat one,
    // so both walks are made. For (0,0)-(2,6), m is 3: the columns set (0,0), (1,3) and (2,6), and
    // the rows add (0,1), (0,2), (1,4) and (1,5).
    for (int x = x1; x <= x2; ++x)
        put(x, static_cast<int>(static_cast<float>(x) * m + o));
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        put(static_cast<int>((static_cast<float>(y) - o) / m), y);
    // Single precision can truncate an end onto its neighbour (x * m + o
    // of 2.9999 for 3): the ends themselves are always drawn.
    put(x1, y1);
    put(x2, y2);
}

// ---- The view picture ------------------------------------------------------

int in_area(int x, int y, int width, int height) { return x >= 0 && x < width && y >= 0 && y < height; }

void Ard_view_compose(const uint16_t *image, int width, int height, int margin, const int *histogram,
                      std::vector<uint16_t> *picture)
{
    // Cleared before the size test, so that an unusable size gives an empty picture and not the
    // previous one.
    picture->clear();
    if (width < 1 || height < 1)
        return;
    const size_t w = static_cast<size_t>(width);
    picture->assign(w * static_cast<size_t>(height), 256);
    uint16_t *p = picture->data();
    // The rows of `image` are packed W wide while those of the picture are `width` wide, so the
    // copy below uses two different strides. A margin wider than the picture gives W = 0 and
    // copies nothing.
    const int W = std::clamp(width - margin, 0, width), H = height;
    if (image)
        for (int r = 0; r < H; ++r)
            std::copy(image + static_cast<size_t>(r) * W, image + static_cast<size_t>(r) * W + W, p + r * w);
    // K counts rows from the bottom, so level 0 lies in the last row. With H = 100 the top row has
    // level 99 * 255 / 100 = 252.
    for (int K = 0; K < H; ++K)
        for (int c = std::max(width - 15, 0); c < width; ++c)
            p[(H - 1 - K) * w + c] = static_cast<uint16_t>(K * 255 / H);
    int64_t M = 0;
    for (int i = 0; i < 256; ++i)
        M = std::max<int64_t>(M, histogram ? histogram[i] : 0);
    // An empty or absent histogram would otherwise divide by zero below.
    if (M == 0)
        M = 1;
    for (int K = 0; K < H; ++K) {
        // Each row shows the count of the level that the colour bar has in the same row, so bars
        // and colours line up. Negative counts are taken as 0.
        const int64_t count = histogram ? std::max(histogram[K * 255 / H], 0) : 0;
        // The 15 columns of the bar and 5 of spacing are taken off the margin. With margin 100 the
        // largest count gives L = 80, and the bar runs from width - 96 to width - 16; a count of 0
        // still sets column width - 16. The product is 64-bit because a count may be large.
        const int L = static_cast<int>(static_cast<int64_t>(margin - 15 - 5) * count / M);
        for (int c = std::max(width - L - 16, 0); c <= width - 16; ++c)
            p[(H - 1 - K) * w + c] = 257;
    }
}

void Ard_scale_label_text(double value, double high, char *out, size_t size)
{
    // The decimals follow `high` and not the value, so the labels of one scale agree: with high
    // 12.5, the values 0 and 5 read 0.0 and 5.0.
    const double a = std::fabs(high);
    const char *format = a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 2 ? "%.2f" : "%.3f";
    std::snprintf(out, size, format, value);
}

int Ard_view_labels(double lo, double hi, const SurfaceData &set, const ContourSet &shown, int H,
                    ViewLabel labels[11])
{
    // A flat set has no data range to map from: no labels.
    const double dz = static_cast<double>(set.zmax) - set.zmin;
    // A NaN passes the comparison with 0 and is caught by isfinite.
    if (!(dz != 0) || !std::isfinite(dz))
        return 0;
    // Linear map from data z to displayed z: with data 0..1 shown as 0..200, a lo of 0.25 becomes
    // 50.
    const double scale = (static_cast<double>(shown.zmax) - shown.zmin) / dz;
    lo = shown.zmin + (lo - set.zmin) * scale;
    hi = shown.zmin + (hi - set.zmin) * scale;
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo == hi)
        return 0;
    const double step = static_cast<double>(RoundUp(hi - lo)) / 10;
    if (!(step != 0) || !std::isfinite(step))
        return 0;
    // The labels start at a multiple of step, truncated towards zero. With lo 13 and step 10 the
    // first is 10, which lies below the range and normally falls past the last row, where the test
    // on y drops it.
    const double first = std::trunc(lo / step) * step;
    int n = 0;
    for (int k = 0; k <= 10; ++k) {
        const double t = first + k * step;
        // hi maps to row 0 and lo to row H - 1. Baselines above row 11 are skipped, since text
        // rises above its baseline; the negated test also drops a NaN.
        const double y = (1 - (t - lo) / (hi - lo)) * (H - 1);
        if (!(y >= 11 && y < H))
            continue;
        labels[n].y = static_cast<int>(y);
        Ard_scale_label_text(t, hi, labels[n].text, sizeof labels[n].text);
        ++n;
    }
    return n;
}

// ---- Overlays ----------------------------------------------------------------

void Ard_view_point(const SurfaceView &view, int W, int H, double x, double y, double *px, double *py)
{
    // Pixels per unit; both extents must be nonzero. With W = 100, origin 0.5 and extent 0.5, sx
    // is 200 and x = 0.75 lands at 0.25 * 200 - 0.5 = 49.5, so column 49. Rows grow downwards,
    // which is why y enters as 1 - y.
    const double sx = W / static_cast<double>(view.extent_x), sy = H / static_cast<double>(view.extent_y);
    const double ox = view.origin_x, oy = view.origin_y;
    *px = std::trunc(sx > 0 ? (x - ox) * sx - 0.5 : W - (1 - x - ox) * sx - 0.5);
    *py = std::trunc(sy > 0 ? (1 - y - oy) * sy - 0.5 : H - (y - oy) * sy - 0.5);
}

bool Ard_clip_segment(double &x1, double &y1, double &x2, double &y2, int W, int H)
{
    // A NaN would slip through the comparisons below, so it has to be refused first.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    // Liang-Barsky against -1..W x -1..H: one pixel beyond every edge, so
    // that a clipped end still leaves the picture.
    const double dx = x2 - x1, dy = y2 - y1;
    // The part of the segment between t0 and t1 is kept; each edge can only narrow it.
    double t0 = 0, t1 = 1;
    // Left, right, top and bottom edge in turn: the point at t is within an edge when t * p <= q.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + 1, W - x1, y1 + 1, H - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is either wholly beyond it or not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the segment enters across this edge, a positive one that it leaves.
        // With W = 100, (-11,50)-(9,50) has p = -20 and q = -10 at the left edge, so t0 = 0.5 and
        // the start moves to x = -1.
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    // The new start is held back in ax and ay, because the new end is still computed from the old
    // x1 and y1.
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

namespace {

bool inside(double px, double py, int W, int H) { return px >= 0 && px < W && py >= 0 && py < H; }

void add_segment(std::vector<ViewSegment> &out, double x1, double y1, double x2, double y2, int W, int H)
{
    // Clipping comes before the casts: a deep zoom can give coordinates beyond the int range,
    // while clipped ones lie within -1..W and -1..H.
    if (Ard_clip_segment(x1, y1, x2, y2, W, H))
        out.push_back({static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2)});
}

}  // namespace

void Ard_view_overlays(int mode, const SurfaceData &set, const SurfaceView &view, int W, int H,
                       ViewOverlay *out)
{
    *out = ViewOverlay{};
    if (mode < 1 || mode > 4 || W < 1 || H < 1 || view.extent_x == 0 || view.extent_y == 0)
        return;
    // An extent may be negative for a reversed axis; only the size of the scale matters for the
    // widths.
    const double sx = std::fabs(W / static_cast<double>(view.extent_x));
    const double sy = std::fabs(H / static_cast<double>(view.extent_y));
    // Thick marks need room: 100 columns at 250 pixels per unit give 300 > 250, so thin is 1.
    // Zoomed in to 1000 pixels per unit it becomes 2, if the lines have room as well.
    out->thin = 3.0 * set.columns > sx || 3.0 * set.lines > sy ? 1 : 2;
    out->wide = 10.0 * set.columns > sx || 10.0 * set.lines > sy ? 1 : 2;
    const int np = set.point_count;
    // Reads set.x and set.y unchecked, so the callers below test both first.
    auto point = [&](int i, double *px, double *py) {
        Ard_view_point(view, W, H, set.x[i], set.y[i], px, py);
    };
    const SetTriangles tri(set);
    if ((mode == 1 || mode == 4) && tri.count() > 0 && set.x && set.y) {
        for (int t = 0; t < tri.count(); ++t) {
            if (bitread(t, set.excluded))
                continue;
            double px[3], py[3];
            bool ok = true, any = false;
            // One vertex number outside the set drops the whole triangle. Otherwise it is kept
            // when at least one corner lies in the image.
            for (int k = 0; k < 3; ++k) {
                const int i = tri.vertex(t, k);
                if (i < 0 || i >= np) {
                    ok = false;
                    break;
                }
                point(i, &px[k], &py[k]);
                any = any || inside(px[k], py[k], W, H);
            }
            if (!ok || !any)
                continue;
            // The remainder closes the triangle, joining corner 2 to corner 0. An edge shared by
            // two triangles is added twice.
            for (int k = 0; k < 3; ++k)
                add_segment(out->triangles, px[k], py[k], px[(k + 1) % 3], py[(k + 1) % 3], W, H);
        }
    }
    if ((mode == 2 || mode == 4) && set.outline_x && set.outline_y) {
        const int n = set.outline_count;
        for (int i = 0; i < n - 1;) {
            // The next entry is a gap, so point i ends its outline and the walk resumes behind the
            // gap. For A, B, gap, C, D the segments are A-B and C-D, never B-C.
            if (set.outline_x[i + 1] == kMissing) {
                i += 2;
                continue;
            }
            // False when a gap stands first or gaps follow one another; the walk then moves on by
            // one entry.
            if (set.outline_x[i] != kMissing) {
                double ax, ay, bx, by;
                Ard_view_point(view, W, H, set.outline_x[i], set.outline_y[i], &ax, &ay);
                Ard_view_point(view, W, H, set.outline_x[i + 1], set.outline_y[i + 1], &bx, &by);
                if (inside(ax, ay, W, H) || inside(bx, by, W, H))
                    add_segment(out->region, ax, ay, bx, by, W, H);
            }
            ++i;
        }
    }
    if ((mode == 3 || mode == 4) && set.x && set.y) {
        // The square is centred as far as whole pixels allow: side 2 starts one pixel left of and
        // above the point, so a point in column 0 gets corner -1.
        const int w3 = out->thin;
        for (int i = 0; i < np; ++i) {
            double px, py;
            point(i, &px, &py);
            if (inside(px, py, W, H))
                out->points.push_back({static_cast<int>(px) - w3 / 2, static_cast<int>(py) - w3 / 2, w3, w3});
        }
    }
}

// ---- Zoom and tracking ----------------------------------------------------

bool Ard_view_zoom(SurfaceView &view, int x1, int y1, int x2, int y2, int W, int H)
{
    if (W < 1 || H < 1)
        return false;
    x1 = std::clamp(x1, 0, W - 1);
    x2 = std::clamp(x2, 0, W - 1);
    y1 = std::clamp(y1, 0, H - 1);
    y2 = std::clamp(y2, 0, H - 1);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // A box only one pixel wide or high counts as empty, so a plain click does not zoom.
    if (x1 == x2 || y1 == y2)
        return false;
    // Origin and extent must be computed with the old units, which are replaced last. With W = 100
    // and units_x 0.01, columns 20 to 69 move the origin by 0.2, make the extent 50 * 0.01 = 0.5
    // and units_x 0.005. The units carry the extent's sign, so a reversed axis stays reversed.
    view.origin_x += static_cast<float>(x1) * view.units_x;
    view.origin_y += static_cast<float>(y1) * view.units_y;
    view.extent_x = view.units_x * static_cast<float>(x2 - x1 + 1);
    view.extent_y = view.units_y * static_cast<float>(y2 - y1 + 1);
    view.units_x = view.extent_x / static_cast<float>(W);
    view.units_y = view.extent_y / static_cast<float>(H);
    return true;
}

// units_x and units_y are not touched here, although Ard_view_zoom and Ard_track_text work with
// them; they have to be brought into line with the new extents before either is called.
void Ard_view_rescale(SurfaceView &view)
{
    if (view.extent_x > 0) {
        view.origin_x = 0;
        view.extent_x = 1;
    } else {
        view.origin_x = 1;
        view.extent_x = -1;
    }
    if (view.extent_y > 0) {
        view.origin_y = 0;
        view.extent_y = 1;
    } else {
        view.origin_y = 1;
        view.extent_y = -1;
    }
}

bool Ard_track_moved(int last_x, int last_y, int x, int y)
{
    // Widened to 64 bits, since the difference of two ints can overflow.
    return std::abs(static_cast<int64_t>(x) - last_x) >= 2 || std::abs(static_cast<int64_t>(y) - last_y) >= 2;
}

bool Ard_track_text(const SurfaceView &view, const ContourSet &shown, const SurfaceViewImage &image, int x,
                    int y, char *out, size_t size)
{
    if (!image.values || x < 0 || y < 0 || x >= image.width || y >= image.height)
        return false;
    const double u = view.origin_x + static_cast<double>(x) * view.units_x;
    const double v = view.origin_y + static_cast<double>(y) * view.units_y;
    // Adding 0.4 before truncation nearly rounds to the nearest index: 50.6 gives 51 and 50.5
    // gives 50. Y counts down from ymax because v grows downwards, and neither index goes below 0.
    const int X = std::max(to_int(shown.xmin + 0.4 + (static_cast<double>(shown.xmax) - shown.xmin) * u), 0);
    const int Y = std::max(to_int(shown.ymax + 0.4 - (static_cast<double>(shown.ymax) - shown.ymin) * v), 0);
    const double z = image.values[static_cast<size_t>(y) * static_cast<size_t>(image.width) + x];
    std::snprintf(out, size, "x= %3d  y = %3d  z= %g", X, Y, z);
    return true;
}

bool Ard_view_shell_fits(int sw, int sh, int pw, int ph)
{
    // The height may exceed the picture's by 21 to 59 rows, which allows for menu bars of
    // different heights.
    return std::abs(sw - pw) <= 4 && std::abs(sh - ph - 40) <= 19;
}

// ---- The stretch dialog -------------------------------------------------

void Ard_stretch_histogram(const float *values, int64_t n, double mapped_low, double mapped_high, int lowest,
                           int highest, int W, int H, StretchHistogram *out)
{
    out->levels.clear();
    if (W < 1 || H < 1)
        return;
    const size_t w = static_cast<size_t>(W);
    out->levels.assign(w * static_cast<size_t>(H), 0);
    uint16_t *p = out->levels.data();
    for (int i = 0; i < H; ++i) {
        // The ramp falls from `highest` in the top row to just above `lowest` in the bottom one.
        // The clamp keeps it within 0..255, apart from the 257 used for the bars.
        const float level = static_cast<float>(highest) -
                            static_cast<float>(i) * static_cast<float>(highest - lowest) / static_cast<float>(H);
        std::fill(p + i * w, p + (i + 1) * w, static_cast<uint16_t>(std::clamp(static_cast<int>(level), 0, 255)));
    }
    double low = mapped_low, high = mapped_high;
    // Also keeps per_row finite and nonzero for the division below.
    if (low == high || !std::isfinite(low) || !std::isfinite(high)) {
        low = 0;
        high = 255;
    }
    out->low = low;
    out->high = high;
    out->per_row = (high - low) / H;
    std::vector<int64_t> counts(static_cast<size_t>(H), 0);
    for (int64_t k = 0; values && k < n; ++k) {
        const double v = values[k];
        // Written as a negation so that a NaN is dropped along with values outside the range.
        if (!(low <= v && v <= high))
            continue;
        // Rounds to the nearest row and leaves out both ends, so values piled up at the limits do
        // not set the bar scale. For 0..100 over H = 100, 0.4 gives 0.9 and is dropped, 0.5 counts
        // in row 1, and 99.5 gives 100 and is dropped.
        const double b = 0.5 + (v - low) / out->per_row;
        if (b >= 1 && b < H)
            ++counts[static_cast<size_t>(b)];
    }
    const int64_t M = *std::max_element(counts.begin(), counts.end());
    // With nothing counted, or no width for bars, the ramp stands alone.
    if (M == 0 || W - 16 <= 0)
        return;
    // Counts per pixel, so the fullest row starts at column 0. With W = 116 and M = 50, s is 0.5
    // and a count of 25 covers columns 50 to 99. An empty row is a single point at column 100,
    // which bytvec_short does draw.
    const double s = static_cast<double>(M) / (W - 16);
    for (int i = 0; i < H; ++i) {
        const int x1 = static_cast<int>((W - 16) - static_cast<double>(counts[static_cast<size_t>(i)]) / s);
        bytvec_short(x1, H - 1 - i, W - 16, H - 1 - i, p, W, H, 257, 0, 0);
    }
}

double Ard_stretch_label_value(const StretchHistogram &h, int a) { return h.low + a * (h.high - h.low) / 10; }

// Label 0 stands in the bottom row, as the lowest values do. The division is in whole numbers: H =
// 256 and a = 3 give 256 - 76 - 1 = 179.
int Ard_stretch_label_row(int H, int a) { return H - a * H / 10 - 1; }

StretchTexts Ard_stretch_texts(const GraphWindow &g, const ComputedSurface &computed)
{
    StretchTexts t;
    // Equal limits mean an automatic range. The word shown then is not a number, so
    // Ard_stretch_apply reads both fields as missing and the range stays automatic.
    if (g.stretch_min != g.stretch_max) {
        t.data_min = t.min = format_g(g.stretch_min);
        t.data_max = t.max = format_g(g.stretch_max);
    } else {
        t.data_min = format_g(computed.mapped_low);
        t.data_max = format_g(computed.mapped_high);
        t.min = t.max = "dynamical";
    }
    // Equal levels stand for the full table.
    if (g.stretch_first == g.stretch_last) {
        t.lut_low = format_d(0);
        t.lut_high = format_d(255);
    } else {
        t.lut_low = format_d(g.stretch_first);
        t.lut_high = format_d(g.stretch_last);
    }
    // A bar without width has not been placed, and its level texts stay empty.
    t.bar_placed = g.bar.x1 != g.bar.x2;
    if (t.bar_placed) {
        t.bar_low = format_d(g.bar.first_color);
        t.bar_high = format_d(g.bar.last_color);
    }
    return t;
}

double Ard_stretch_read_value(const char *text)
{
    double v = 0;
    const ScanResult r = scan_number(text, v);
    // A typed -8421 cannot be told from an unreadable field.
    return r.found() && std::isfinite(v) ? v : kMissing;
}

namespace {

// A LUT level field: low levels outside 0..254 read 0, high levels outside
// 0..255 read 255, a field without an integer counts as outside.
int read_level(const char *text, bool high)
{
    int v = -1;
    const ScanResult r = scan_number(text, v);
    // A low level stops at 254 so that a higher one can still exist above it: 255 in a low field
    // reads 0.
    const bool ok = r.ok() && v >= 0 && v <= (high ? 255 : 254);
    return ok ? v : (high ? 255 : 0);
}

}  // namespace

StretchTexts Ard_stretch_apply(GraphWindow &g, const ComputedSurface &computed, const StretchInput &in)
{
    double min = Ard_stretch_read_value(in.min), max = Ard_stretch_read_value(in.max);
    // An unreadable Max. stands for the top of the range, not for a number
    // below the Min.: only two numbers can be out of order.
    if (min != kMissing && max != kMissing && max < min)
        min = max = kMissing;
    // They differ when just one field is missing, which then takes the mapping's limit. Two
    // missing fields stay equal, and that is how the automatic range is stored.
    if (min != max) {
        if (min == kMissing)
            min = g.mapping.zmin;
        if (max == kMissing)
            max = g.mapping.zmax;
    }
    g.stretch_min = Ard_to_float(min);
    g.stretch_max = Ard_to_float(max);

    const int low = read_level(in.lut_low, false), high = read_level(in.lut_high, true);
    // Levels out of order leave the window's LUT range as it was, whereas the bar below falls back
    // to 0..255.
    if (low < high) {
        g.stretch_first = low;
        g.stretch_last = high;
    }
    if (g.bar.x1 != g.bar.x2) {
        int blow = read_level(in.bar_low, false), bhigh = read_level(in.bar_high, true);
        if (blow >= bhigh) {
            blow = 0;
            bhigh = 255;
        }
        g.bar.first_color = blow;
        g.bar.last_color = bhigh;
    }
    StretchTexts t = Ard_stretch_texts(g, computed);
    // Ard_stretch_texts would show 0 and 255 for equal levels; after Apply the fields show the
    // levels actually stored.
    t.lut_low = format_d(g.stretch_first);
    t.lut_high = format_d(g.stretch_last);
    return t;
}

// Rows count downwards, so y2, the lower row, gives the minimum; the rows are not sorted here.
// With low 0, per_row 1 and H = 256, rows 56 and 206 give 50 and 200.
void Ard_stretch_cutoff(const StretchHistogram &h, int H, int y1, int y2, double *min, double *max)
{
    *min = h.low + (H - y2) * h.per_row;
    *max = h.low + (H - y1) * h.per_row;
}
