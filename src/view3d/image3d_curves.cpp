// The grid and face curves of a window's 3-D picture (see image3d.h): the
// grid's lines over the picture (where they run, which parts the surface
// hides, drawn into a preview image), the grid polyline stored as the
// window's grid curve, and the window's curves projected on the top and
// bottom faces as curves of types 3 and 5. It owns the slot report of a
// picture and the spare arrays of the window's previous grid and face
// curves.
#include "view3d/image3d.h"

#include "base/message.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/ticks.h"
#include "draw/windows.h"
#include "model/bezier.h"
#include "view3d/image3d_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace image3d;

namespace image3d {

// One "No more plot stack space" per picture.
bool slot_reported = false;

}  // namespace image3d

namespace {

// The window's limits widened as the plot pads them, in plot space: on a
// logarithmic axis the decimal logarithms, so that a pixel and its data
// value meet again when the curve is drawn on that axis.
struct Limits {
    double xmin, xmax, ymin, ymax;
    bool xlog, ylog;

    // Pixel (px, py) of a W x H picture as data.
    float data_x(double px, int W) const { return out(px * (xmax - xmin) / W + xmin, xlog); }
    float data_y(double py, int H) const { return out((H - py) * (ymax - ymin) / H + ymin, ylog); }
    // Data as a normalised position; a non-positive value on a
    // logarithmic axis lies on its low limit.
    double norm_x(double X) const { return 2 * (in(X, xlog, xmin) - xmin) / (xmax - xmin) - 1; }
    double norm_y(double Y) const { return 1 - 2 * (in(Y, ylog, ymin) - ymin) / (ymax - ymin); }

    static float out(double v, bool log) { return log ? Ard_to_float(std::pow(10.0, v)) : static_cast<float>(v); }
    static double in(double v, bool log, double low) { return log ? (v > 0 ? std::log10(v) : low) : v; }
};

Limits padded_limits(const GraphWindow &g)
{
    Limits l{g.xmin, g.xmax, g.ymin, g.ymax, g.axis[AXIS_X].type == AXIS_LOG, g.axis[AXIS_Y].type == AXIS_LOG};
    auto to_log = [](double &lo, double &hi) {
        lo = lo > 0 ? std::log10(lo) : 0.0;
        hi = hi > 0 ? std::log10(hi) : lo + 1;
    };
    if (l.xlog)
        to_log(l.xmin, l.xmax);
    if (l.ylog)
        to_log(l.ymin, l.ymax);
    if (g.fit_frame) {
        auto pad = [](double &lo, double &hi) {
            const double r = hi - lo;
            const double d = r != 0 ? r / 20 : std::max(std::fabs(hi / 2), 0.5);
            lo = test_flt(lo - d);
            hi = test_flt(hi + d);
        };
        pad(l.xmin, l.xmax);
        pad(l.ymin, l.ymax);
    }
    return l;
}

// Points of a face of the box (height z) projected into a W x H picture
// and back to data: the data value of each picture column and row comes
// from a table.
struct FaceProjection {
    Projection pr;
    double p0, p2, p4, p5, zc;
    double columns, rows;   // the pixels inside: those of the picture with a table entry
    std::vector<float> data_x, data_y;

    FaceProjection(const Limits &l, int W, int H, double z, const View3D &v)
        : pr(v), p0(v.proj[0]), p2(v.proj[2]), p4(v.proj[4]), p5(v.proj[5]), zc(Projection::z_term(z, v)),
          columns(std::min(v.image_width, W)), rows(std::min(v.image_height, H)), data_x(W), data_y(H)
    {
        for (int c = 0; c < W; ++c)
            data_x[c] = l.data_x(c, W);
        for (int r = 0; r < H; ++r)
            data_y[r] = l.data_y(r, H);
    }
    // proj_trd(x, y, z); false when the pixel lies outside the picture.
    bool project(float x, float y, int *column, int *row) const
    {
        const double fx = x, fy = y;
        const double X = pr.column(fx * p0, fy * p2);
        const double Y = pr.row(zc, fx * p4, fy * p5);
        if (!Projection::inside(X, columns) || !Projection::inside(Y, rows))
            return false;
        *column = static_cast<int>(X);
        *row = static_cast<int>(Y);
        return true;
    }
};

// Stores malloc'd X and Y (n points) as a 3-D curve of window w in slot;
// the data bounding box of the window's own curves is left as it was (so
// the points are not walked for it).
void store_curve(int w, int slot, float *X, float *Y, int n, int type)
{
    replace_points(w, X, Y, n, slot);
    GraphWindow &g = GRAPH[w];
    if (g.curves[slot].X != X || g.curves[slot].Y != Y)
        return;   // refused (and freed)
    g.exist[slot] = 1;
    g.shown[slot] = 1;
    g.curve_type[slot] = static_cast<int16_t>(type);
}

// Arrays of the window's previous grid and face curves, kept while its
// picture is built: the new face curves take them over (resized), so that
// a long curve drawn again, as a print draws it once to measure and once
// to write, reuses memory already in use instead of fresh pages.
std::vector<float *> spare_arrays;

// An array of count floats: a spare one resized, else a new one.
float *take_array(size_t count)
{
    while (!spare_arrays.empty()) {
        float *a = spare_arrays.back();
        spare_arrays.pop_back();
        if (auto *resized = static_cast<float *>(std::realloc(a, sizeof(float) * count)))
            return resized;
        std::free(a);
    }
    return static_cast<float *>(std::malloc(sizeof(float) * count));
}

}  // namespace

namespace image3d {

// Deletes window w's grid and face curves, their arrays kept as spares.
void clear_grid3d_keeping_arrays(int w)
{
    GraphWindow &g = GRAPH[w];
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (is3dtype(g.curve_type[c]) && (g.exist[c] || g.curves[c].held)) {
            CurveData &d = g.curves[c];
            for (float **a : {&d.X, &d.Y})
                if (*a) {
                    spare_arrays.push_back(*a);
                    *a = nullptr;
                }
        }
    clear_grid3d(w);
}

void free_spare_arrays()
{
    for (float *a : spare_arrays)
        std::free(a);
    spare_arrays.clear();
}

// The grid polyline as the window's grid curve (type 3).
void send_xxxyyy(int w, int W, int H, const View3D &v, GridLine &line, SlotSource &slots)
{
    if (line.X.size() <= 2)
        return;
    const Limits l = padded_limits(GRAPH[w]);
    int n = static_cast<int>(line.X.size());
    auto *X = static_cast<float *>(std::malloc(sizeof(float) * n));
    auto *Y = static_cast<float *>(std::malloc(sizeof(float) * n));
    if (!X || !Y) {
        std::free(X);
        std::free(Y);
        return;
    }
    for (int k = 0; k < n; ++k) {
        if (line.X[k] == kMissing && line.Y[k] == kMissing) {
            X[k] = Y[k] = kMissing;
            continue;
        }
        X[k] = l.data_x(line.X[k], W);
        Y[k] = l.data_y(line.Y[k], H);
    }
    line.X.clear();
    line.Y.clear();
    Contour_smooth_curves(&X, &Y, &n);
    const int slot = slots.next();
    if (slot < 0) {
        std::free(X);
        std::free(Y);
        return;
    }
    GraphWindow &g = GRAPH[w];
    store_curve(w, slot, X, Y, n, CURVE_DATA3D);
    xplot_color(w, slot, v.grid_color);
    g.line_off[slot] = 0;
    g.marker_on[slot] = 0;
    g.marker_type[slot] = 0;
    g.line_style[slot] = 0;
    g.line_width[slot] = std::max(v.grid_thickness, 0);
    g.point_step[slot] = 1;
    g.error_bars[slot] = 0;
    g.hist_style[slot] = 0;
}

}  // namespace image3d

void crop_image(int *x0, int *x1, int *y0, int *y1, const float *values, int W, int H)
{
    *x0 = 0, *x1 = W, *y0 = 0, *y1 = H;
    auto defined = [&](int i, int j) { return values[static_cast<size_t>(i) * W + j] != kMissing; };
    auto row_has = [&](int i) {
        for (int j = 0; j < W; ++j)
            if (defined(i, j))
                return true;
        return false;
    };
    auto col_has = [&](int j) {
        for (int i = 0; i < H; ++i)
            if (defined(i, j))
                return true;
        return false;
    };
    for (int i = 0; i < H; ++i)
        if (row_has(i)) {
            *y0 = i;
            break;
        }
    for (int i = H - 1; i >= 1; --i)
        if (row_has(i)) {
            *y1 = i + 1;
            break;
        }
    for (int j = 0; j < W; ++j)
        if (col_has(j)) {
            *x0 = j;
            break;
        }
    for (int j = W - 1; j >= 1; --j)
        if (col_has(j)) {
            *x1 = j + 1;
            break;
        }
}

int check_posit3D(int grid_row, int grid_column, int row, int column, const int32_t *source, int W, int order)
{
    const int32_t s = source[static_cast<size_t>(row) * W + column];
    switch (order) {
    case 1: return grid_column > s - 6;
    case 2: return grid_row < s + 6;
    case 3: return grid_column < s + 6;
    default: return grid_row > s - 6;
    }
}

int grid_line_position(int first, int end, int N, int k)
{
    if (k >= N)
        return end - 1;
    const float step = static_cast<float>(static_cast<double>(end - first) / N);
    return static_cast<int>(first + k * static_cast<double>(step) + 0.5);
}

void proj_line3D(int x0, int y0, int x1, int y1, int colour, int thickness, uint16_t *image, int W, int H)
{
    const int t = thickness <= 0 ? 1 : thickness;
    const int half = thickness <= 0 ? 0 : t / 2;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x0 = std::max(x0, half);
    if (x1 + half >= W)
        x1 = W - half - 1;
    if (y1 + half >= H)
        y1 = H - half - 1;
    x1 += t;
    y1 += t;
    const int from = t == 1 ? 0 : -half, to = t == 1 ? 0 : (t % 2 ? half : half - 1);
    auto put = [&](int x, int y, bool across_rows) {
        for (int d = from; d <= to; ++d) {
            const int px = across_rows ? x : x + d, py = across_rows ? y + d : y;
            if (px >= 0 && px < W && py >= 0 && py < H) {
                image[static_cast<size_t>(py) * W + px] = static_cast<uint16_t>(colour);
                COUNT_INDEX_STORES(1);
            }
        }
    };
    if (x0 == x1) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            put(x0, y, false);
        return;
    }
    const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
    if (std::abs(x1 - x0) >= std::abs(y1 - y0)) {
        const int step = x1 >= x0 ? 1 : -1;
        for (int x = x0;; x += step) {
            put(x, y0 + static_cast<int>((x - x0) * slope), true);
            if (x == x1)
                break;
        }
    } else {
        const int step = y1 >= y0 ? 1 : -1;
        for (int y = y0;; y += step) {
            put(x0 + static_cast<int>((y - y0) / slope), y, false);
            if (y == y1)
                break;
        }
    }
}

void clear_grid3d(int w)
{
    if (!Ard_valid_window(w))
        return;
    GraphWindow &g = GRAPH[w];
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (is3dtype(g.curve_type[c]) && (g.exist[c] || g.curves[c].held))
            clear_curve(w, c);
}

void add_base_plot3D(int w, int W, int H, double z, const View3D *v)
{
    if (!Ard_valid_window(w) || W < 1 || H < 1)
        return;
    GraphWindow &g = GRAPH[w];
    const Limits l = padded_limits(g);
    const double dx = l.xmax - l.xmin, dy = l.ymax - l.ymin;
    if (!(dx != 0) || !(dy != 0))
        return;
    const FaceProjection face(l, W, H, z, *v);
    SlotSource slots;
    // Slots are taken from the window as it was: a face curve added here is
    // never projected again.
    int sources[ARD_MAXCURVES];
    int count = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (is_a_curve(c, w) && !is3dtype(g.curve_type[c]) && g.curves[c].X && g.curves[c].Y)
            sources[count++] = c;
    for (int s = 0; s < count; ++s) {
        const int c = sources[s];
        const CurveData &d = g.curves[c];
        const int n = std::min(d.drawn, d.held);
        if (n <= 0)
            continue;
        float *X = take_array(static_cast<size_t>(n));
        float *Y = take_array(static_cast<size_t>(n));
        if (!X || !Y) {
            std::free(X);
            std::free(Y);
            continue;
        }
        int stored = 0;
        // A data point onto the face; false when it leaves the picture.
        auto onto = [&](double px, double py, float *ox, float *oy) {
            int col, row;
            if (!face.project(static_cast<float>(l.norm_x(px)), static_cast<float>(l.norm_y(py)), &col, &row))
                return false;
            *ox = face.data_x[col];
            *oy = face.data_y[row];
            return true;
        };
        const bool vector = g.curve_type[c] == CURVE_VECTOR;
        if (vector) {
            X[stored] = d.X[0];
            Y[stored++] = d.Y[0];
            const double scale = d.X[0];
            for (int i = 1; i + 1 < n; i += 2) {
                if (d.X[i] == kMissing) {
                    X[stored] = kMissing;
                    Y[stored++] = d.Y[i];
                    continue;
                }
                float ax, ay, bx, by;
                if (onto(d.X[i], d.Y[i], &ax, &ay) &&
                    onto(d.X[i] + scale * d.X[i + 1], d.Y[i] + scale * d.Y[i + 1], &bx, &by)) {
                    X[stored] = ax, Y[stored++] = ay;
                    X[stored] = bx, Y[stored++] = by;
                }
            }
        } else {
            for (int i = 0; i < n; ++i) {
                if (d.X[i] == kMissing) {
                    X[stored] = kMissing;
                    Y[stored++] = d.Y[i];
                } else if (onto(d.X[i], d.Y[i], &X[stored], &Y[stored])) {
                    ++stored;
                }
            }
        }
        const int slot = stored > 1 ? slots.next() : -1;
        if (slot < 0) {
            std::free(X);
            std::free(Y);
            if (stored > 1)
                break;   // no slot left for any other face curve either
            continue;
        }
        store_curve(w, slot, X, Y, stored, vector ? CURVE_VECTOR3D : CURVE_DATA3D);
        xplot_color(w, slot, g.color[c]);
        g.line_off[slot] = g.line_off[c];
        g.marker_on[slot] = g.marker_on[c];
        g.marker_type[slot] = g.marker_type[c];
        g.marker_size[slot] = g.marker_size[c];
        g.line_style[slot] = g.line_style[c];
        g.line_width[slot] = g.line_width[c];
        g.point_step[slot] = g.point_step[c];
        g.error_bars[slot] = 0;
        g.hist_style[slot] = 0;
    }
}
