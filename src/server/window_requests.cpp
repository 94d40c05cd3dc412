// Window selection and the requests that store data or axis settings
// straight into a window record: titles, the X, Y and Z axes, data curves,
// appended points, bars, error bars and arrow fields; the default limits a
// new curve gives its window, and the conversion of picked points.
//
// Owns mimadone and implicit_size. Every request is checked
// whole (field types, point counts against the arrays sent, curve slots)
// before anything changes, so a malformed one leaves the window as it was.
#include "server/requests.h"

#include "app/plot_window.h"
#include "base/globals.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/point_box.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/view3d.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int16_t mimadone[12][2];
float implicit_size[12][5] = {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1},
                              {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1},
                              {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}};

// ---- Checked field access -------------------------------------------------

namespace {

// True when none of the n values is an infinity or NaN (exponent bits all
// set). The values are looked at a block at a time without a branch per
// value, so that a curve of millions of points costs about one instruction
// each; a bad value stops the pass at the end of its block.
bool all_finite(const float *v, int32_t n)
{
    constexpr int32_t kBlock = 1024;
    constexpr uint32_t kExponent = 0x7f800000u;
    for (int32_t from = 0; from < n; from += kBlock) {
        const int32_t to = n - from < kBlock ? n : from + kBlock;
        uint32_t bad = 0;
        for (int32_t e = from; e < to; ++e)
            bad |= (std::bit_cast<uint32_t>(v[e]) & kExponent) == kExponent;
        if (bad)
            return false;
    }
    return true;
}

}  // namespace

bool net_fields_match(const NetFrame *frame, const char *signature, int first)
{
    const int n = static_cast<int>(std::strlen(signature));
    if (first < 0 || frame->nfield < first + n || first + n > NET_MAXFIELD)
        return false;
    for (int k = 0; k < n; ++k) {
        const NetField &f = frame->field[first + k];
        switch (signature[k]) {
        case 'i':
            if (f.type != NET_INT || f.count < 1 || !f.data)
                return false;
            break;
        case 'f': {
            if (f.type != NET_FLOAT || f.count < 1 || !f.data)
                return false;
            if (!all_finite(static_cast<const float *>(f.data), f.count))
                return false;
            break;
        }
        case 't':
            if (f.type != NET_TEXT || f.count < 1 || !f.data)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

int32_t net_int(const NetFrame *frame, int index) { return net_ints(frame, index)[0]; }
float net_float(const NetFrame *frame, int index) { return net_floats(frame, index)[0]; }
const int32_t *net_ints(const NetFrame *frame, int index)
{
    return static_cast<const int32_t *>(frame->field[index].data);
}
const float *net_floats(const NetFrame *frame, int index)
{
    return static_cast<const float *>(frame->field[index].data);
}
int32_t net_count(const NetFrame *frame, int index) { return frame->field[index].count; }

NetFrame *net_owned_frame;

namespace {

constexpr float kFloatMax = 3.4028235e38f;
constexpr float kMissing = -8421.0f;

// Steps 1 to 3 of a selection: the window number a request acts on.
int requested_window(int requested)
{
    if (windownum == 0)
        Ard_set_current_window(1);
    if (NODISPLAYFROMNET && !NODISPLAYFROMNET2)
        Ard_set_current_window(0);
    if (requested < 1 || requested > 11)
        return windownum;
    return requested;
}

// The curve slot of field 1: the number sent (0..511), or the next free
// slot of the current window for a negative one. -1 when there is none.
int pick_slot(int requested)
{
    if (requested >= ARD_MAXCURVES)
        return -1;
    if (requested >= 0)
        return requested;
    const int slot = find_plot_stack();
    if (slot < 0)
        std::printf("No more plot stack space\n");
    return slot;
}

// Clear word: units digit not 0 clears the window's curves first; 20..29
// keep the window's limits.
bool clears(int word) { return word % 10 != 0; }
bool keeps_limits(int word) { return word / 10 == 2; }

// Line word: width w / 100 (3 when 0 or less) and colour w % 100.
void line_word(int word, int *width, int *colour)
{
    *width = word / 100;
    if (*width <= 0)
        *width = 3;
    *colour = word % 100;
}

// Marker word: size w / 100 (1 when 0 or less) and type w % 100.
void marker_word(int word, int *type, int *size)
{
    *size = word / 100;
    if (*size <= 0)
        *size = 1;
    *type = word % 100;
}

// Line and marker of a curve: style 1 is no line, the marker on whatever
// its type; any other style draws the line and the marker of a type not 0.
// Returns true for the no-line case.
bool curve_style(int w, int c, int style, int width, int colour, int type, int size)
{
    xplot_color(w, c, colour);
    xplot_linewidth(w, c, width);
    if (style == 1) {
        xplot_line(w, c, 0, 1, width);
        xplot_marker(w, c, 1, type, size);
        return true;
    }
    xplot_line(w, c, 1, style, width);
    xplot_marker(w, c, type != 0 ? 1 : 0, type, size);
    return false;
}

// Huge scatter plots draw about 3000 points.
int scatter_step(int n) { return n > 500000 ? static_cast<int>(n / 3000.0 + 0.5) : 1; }

// After a curve request: a window whose limits are still degenerate gets
// the defaults of the slot.
void degenerate_check(int w, int c)
{
    const GraphWindow &g = GRAPH[w];
    if (g.xmin == g.xmax || g.ymin == g.ymax)
        compute_plot_limits(w, c);
}

// A point count that the arrays of the fields can hold.
bool count_fits(const NetFrame *f, int n, std::initializer_list<int> arrays)
{
    if (n < 0)
        return false;
    for (int k : arrays)
        if (net_count(f, k) < n)
            return false;
    return true;
}

// ---- Titles and axes --------------------------------------------------------

bool apply_title(int w, const NetFrame *f)
{
    if (!net_fields_match(f, "it"))
        return false;
    net_copy_text(f, 1, GRAPH[w].title, sizeof GRAPH[w].title);
    return true;
}

// 45, 46 and 94: one axis. Twelve fields, or fifteen with the colour, the
// thickness and the label rotation.
bool axis_fields_hold(const NetFrame *f)
{
    if (!net_fields_match(f, "itttffffiiif"))
        return false;
    return f->nfield <= 12 || net_fields_match(f, "iif", 12);
}

void axis_style(AxisSettings &a, const NetFrame *f)
{
    a.color = 3;
    a.line_factor = 1;
    if (f->nfield > 12) {
        a.color = net_int(f, 12);
        a.line_factor = net_int(f, 13);
        a.label_angle = net_float(f, 14);
    }
}

bool apply_axis(int w, int axis, const NetFrame *f)
{
    if (!axis_fields_hold(f))
        return false;
    GraphWindow &g = GRAPH[w];
    AxisSettings &a = g.axis[axis];
    char *title = axis == AXIS_X ? g.xunits : g.yunits;
    net_copy_text(f, 1, title, ARD_TITLE_LEN);
    net_copy_text(f, 2, a.format, sizeof a.format);
    net_copy_text(f, 3, a.formula, sizeof a.formula);
    const float lo = net_float(f, 4), hi = net_float(f, 5);
    ComputedSurface &s = RealComputedSurface[w];
    if (lo != hi) {
        float &min = axis == AXIS_X ? g.xmin : g.ymin;
        float &max = axis == AXIS_X ? g.xmax : g.ymax;
        min = lo;
        max = hi;
        if (s.values || NODISPLAYFROMNET) {
            (axis == AXIS_X ? s.x_low : s.y_low) = lo;
            (axis == AXIS_X ? s.x_high : s.y_high) = hi;
        }
    }
    a.tick_step = net_float(f, 6);
    a.tick_origin = net_float(f, 7);
    a.label_step = net_int(f, 8);
    a.type = net_int(f, 9);
    a.grid = net_int(f, 10);
    if (implicit_size[w][axis == AXIS_X ? 1 : 2] == 1.0f)
        g.label_size[axis] = net_float(f, 11);
    const float min = axis == AXIS_X ? g.xmin : g.ymin;
    const float max = axis == AXIS_X ? g.xmax : g.ymax;
    mimadone[w][axis] = !(min == -1.0f && max == -1.0f);
    axis_style(a, f);
    return true;
}

// The Z axis sets no fixed-limit flag: there is none for Z, and marking
// the Y axis would freeze limits the request never named.
bool apply_zaxis(int w, const NetFrame *f)
{
    if (!axis_fields_hold(f))
        return false;
    GraphWindow &g = GRAPH[w];
    AxisSettings &a = g.axis[AXIS_Z];
    net_copy_text(f, 1, g.zunits, sizeof g.zunits);
    net_copy_text(f, 2, a.format, sizeof a.format);
    const float lo = net_float(f, 4), hi = net_float(f, 5);
    if (lo != hi) {
        g.zmin = lo;
        g.zmax = hi;
    }
    a.tick_step = net_float(f, 6);
    a.tick_origin = net_float(f, 7);
    a.label_step = net_int(f, 8);
    a.type = AXIS_LINEAR;
    a.grid = net_int(f, 10);
    if (implicit_size[w][2] == 1.0f)
        g.label_size[AXIS_Z] = net_float(f, 11);
    axis_style(a, f);
    return true;
}

bool apply_both_axes(int w, const NetFrame *f)
{
    if (!net_fields_match(f, "ittfttfiiffffiiiiffffii"))
        return false;
    GraphWindow &g = GRAPH[w];
    net_copy_text(f, 1, g.xunits, sizeof g.xunits);
    net_copy_text(f, 2, g.axis[AXIS_X].format, sizeof g.axis[AXIS_X].format);
    net_copy_text(f, 4, g.yunits, sizeof g.yunits);
    net_copy_text(f, 5, g.axis[AXIS_Y].format, sizeof g.axis[AXIS_Y].format);
    if (implicit_size[w][1] == 1.0f)
        g.label_size[AXIS_X] = net_float(f, 3);
    if (implicit_size[w][2] == 1.0f)
        g.label_size[AXIS_Y] = net_float(f, 6);
    // X from field 7 on, Y from field 15 on, in the same order.
    for (int axis : {AXIS_X, AXIS_Y}) {
        const int b = axis == AXIS_X ? 7 : 15;
        AxisSettings &a = g.axis[axis];
        a.grid = net_int(f, b);
        a.type = net_int(f, b + 1);
        const float lo = net_float(f, b + 2), hi = net_float(f, b + 3);
        if (lo != hi) {
            (axis == AXIS_X ? g.xmin : g.ymin) = lo;
            (axis == AXIS_X ? g.xmax : g.ymax) = hi;
        }
        if (net_float(f, b + 4) != -1.0f)
            a.tick_origin = net_float(f, b + 4);
        a.tick_step = net_float(f, b + 5);
        if (net_int(f, b + 6) != -1)
            a.label_step = net_int(f, b + 6);
        a.no_label = static_cast<uint8_t>(net_int(f, b + 7));
    }
    return true;
}

// ---- Curves --------------------------------------------------------------------

// The common start of the curve requests: the fields, the point count of
// field 3 against the arrays, the slot of field 1 and the clear word of
// field 2 checked; the window cleared when the clear word says so and the
// slot picked (before the clear for appended points).
struct CurveStart {
    enum { Malformed, NoSlot, Ready } state = Malformed;
    int n = 0, slot = -1, word = 0;
};

CurveStart start_curve(int w, const NetFrame *f, const char *fields, std::initializer_list<int> arrays,
                       bool slot_first = false)
{
    CurveStart r;
    if (!net_fields_match(f, fields))
        return r;
    r.n = net_int(f, 3);
    const int requested = net_int(f, 1);
    if (!count_fits(f, r.n, arrays) || requested >= ARD_MAXCURVES || r.n > INT32_MAX / 4)
        return r;
    r.word = net_int(f, 2);
    if (slot_first)
        r.slot = pick_slot(requested);
    if (clears(r.word))
        clear_data(w);
    if (!slot_first)
        r.slot = pick_slot(requested);
    r.state = r.slot < 0 ? CurveStart::NoSlot : CurveStart::Ready;
    return r;
}

// Puts the n points of the float fields xi and yi into slot c. When the
// frame is the codec's and each field holds exactly n points, its blocks
// become the curve's arrays (the frame keeps null there, which its free
// skips); otherwise the points are copied.
void store_points(int w, const NetFrame *f, int xi, int yi, int n, int c)
{
    if (f == net_owned_frame && n > 0 && net_count(f, xi) == n && net_count(f, yi) == n) {
        NetField &fx = net_owned_frame->field[xi], &fy = net_owned_frame->field[yi];
        if (fx.data != fy.data) {
            float *x = static_cast<float *>(fx.data), *y = static_cast<float *>(fy.data);
            fx.data = fy.data = nullptr;
            adopt_data(w, x, y, n, c, CURVE_DATA);
            return;
        }
    }
    fill_data(w, net_floats(f, xi), net_floats(f, yi), n, c, CURVE_DATA);
}

// 12: a data curve.
bool apply_data(int w, const NetFrame *f)
{
    const CurveStart s = start_curve(w, f, "iiiiiiffi", {6, 7});
    if (s.state != CurveStart::Ready)
        return s.state == CurveStart::NoSlot;
    const int n = s.n, c = s.slot, word = s.word;
    int width, colour, type, size;
    line_word(net_int(f, 4), &width, &colour);
    marker_word(net_int(f, 8), &type, &size);
    plain_slot(w, c);
    if (curve_style(w, c, net_int(f, 5), width, colour, type, size))
        xplot_step(w, c, scatter_step(n));
    store_points(w, f, 6, 7, n, c);
    if (!keeps_limits(word))
        compute_plot_limits(w, c);
    degenerate_check(w, c);
    return true;
}

// 84: a bar or histogram curve; the fields of 56 (a plain colour and
// marker type), the bar mode in field 10.
bool apply_bars(int w, const NetFrame *f)
{
    const CurveStart s = start_curve(w, f, "iiiiiiffi.i", {6, 7});
    if (s.state != CurveStart::Ready)
        return s.state == CurveStart::NoSlot;
    const int n = s.n, c = s.slot, word = s.word;
    const int colour = net_int(f, 4), type = net_int(f, 8);
    const int bar_mode = net_int(f, 10);
    xplot_color(w, c, colour);
    xplot_barflag(w, c, 0);
    if (bar_mode == 0) {
        xplot_barhist(w, c, 0);
        if (curve_style(w, c, net_int(f, 5), 3, colour, type, 1))
            xplot_step(w, c, scatter_step(n));
    } else if (bar_mode >= 1 && bar_mode <= 3) {
        xplot_line(w, c, 1, 0, 1);
        xplot_step(w, c, 1);
        xplot_barhist(w, c, bar_mode);
        xplot_linewidth(w, c, 3);
        xplot_linestyle(w, c, 0);
        xplot_marker(w, c, 0, type, 1);
    }
    store_points(w, f, 6, 7, n, c);
    if (!keeps_limits(word))
        compute_plot_limits(w, c);
    degenerate_check(w, c);
    return true;
}

// 56: points appended to a curve.
bool apply_append(int w, const NetFrame *f)
{
    const CurveStart s = start_curve(w, f, "iiiiiiffi", {6, 7}, true);
    if (s.state != CurveStart::Ready)
        return s.state == CurveStart::NoSlot;
    const int n = s.n, c = s.slot, word = s.word;
    const int style = net_int(f, 5);
    const int type = net_int(f, 8);
    if (curve_style(w, c, style, 3, net_int(f, 4), type, 1))
        xplot_step(w, c, 1);
    const CurveData &d = GRAPH[w].curves[c];
    const int m = d.held;
    if (static_cast<long long>(m) + n > INT32_MAX / 2)
        return false;
    std::vector<float> x(static_cast<size_t>(m) + n), y(x.size());
    if (m > 0) {
        std::memcpy(x.data(), d.X, sizeof(float) * m);
        std::memcpy(y.data(), d.Y, sizeof(float) * m);
    }
    if (n > 0) {
        std::memcpy(x.data() + m, net_floats(f, 6), sizeof(float) * n);
        std::memcpy(y.data() + m, net_floats(f, 7), sizeof(float) * n);
    }
    fill_data(w, x.data(), y.data(), m + n, c, CURVE_DATA);
    mimadone[w][0] = mimadone[w][1] = 0;
    if (!keeps_limits(word) && m + n > 1)
        compute_plot_limits(w, c);
    degenerate_check(w, c);
    return true;
}

// 87: a curve with error bars. The bars go into one slot as pairs of
// points, the curve into the next free slot.
bool apply_errorbars(int w, const NetFrame *f)
{
    const CurveStart s = start_curve(w, f, "iiiiiiiifffii.i", {8, 9, 10});
    if (s.state != CurveStart::Ready)
        return s.state == CurveStart::NoSlot;
    const int n = s.n, bar = s.slot, word = s.word;

    const float *x = net_floats(f, 8), *y = net_floats(f, 9), *e = net_floats(f, 10);
    const bool vertical = net_int(f, 14) != 0;
    std::vector<float> bx(2 * static_cast<size_t>(n)), by(bx.size());
    for (int i = 0; i < n; ++i) {
        float *px = &bx[2 * static_cast<size_t>(i)], *py = &by[2 * static_cast<size_t>(i)];
        if (x[i] == kMissing) {
            px[0] = px[1] = py[0] = py[1] = kMissing;
        } else if (vertical) {
            px[0] = px[1] = x[i];
            py[0] = y[i] - e[i];
            py[1] = y[i] + e[i];
        } else {
            px[0] = x[i] - e[i];
            px[1] = x[i] + e[i];
            py[0] = py[1] = y[i];
        }
    }
    int width, colour, type, size;
    line_word(net_int(f, 4), &width, &colour);
    marker_word(net_int(f, 11), &type, &size);
    // Bar mode first: turning it on sets line style 1, which the bar style
    // sent then replaces, so that the bars are drawn in it (0 solid).
    xplot_barflag(w, bar, 1);
    curve_style(w, bar, net_int(f, 6), width, colour, type, size);
    xplot_step(w, bar, 1);
    fill_data(w, bx.data(), by.data(), 2 * n, bar, CURVE_DATA);

    // The bar slot now holds points, so the next free slot is another one.
    const int c = pick_slot(-1);
    if (c >= 0) {
        line_word(net_int(f, 5), &width, &colour);
        marker_word(net_int(f, 12), &type, &size);
        plain_slot(w, c);
        curve_style(w, c, net_int(f, 7), width, colour, type, size);
        fill_data(w, x, y, n, c, CURVE_DATA);
    }
    if (!keeps_limits(word))
        compute_plot_limits(w, bar);
    degenerate_check(w, bar);
    return true;
}

// 95: an arrow field. Point 0 holds the length and head factors, then
// each arrow its anchor and its vector.
bool apply_arrows(int w, const NetFrame *f)
{
    const CurveStart s = start_curve(w, f, "iiiiiiffffffi", {6, 7, 8, 9});
    if (s.state != CurveStart::Ready)
        return s.state == CurveStart::NoSlot;
    const int n = s.n, c = s.slot, word = s.word;
    int width, colour, type, size;
    line_word(net_int(f, 4), &width, &colour);
    marker_word(net_int(f, 12), &type, &size);
    plain_slot(w, c);
    if (curve_style(w, c, net_int(f, 5), width, colour, type, size))
        xplot_step(w, c, 1);
    clear_curve(w, c);
    if (n >= 2) {
        const float *x = net_floats(f, 6), *y = net_floats(f, 7);
        const float *rho = net_floats(f, 8), *theta = net_floats(f, 9);
        bool degrees = false;
        for (int i = 0; i < n && !degrees; ++i)
            degrees = std::fabs(theta[i]) > 3.1416f;
        const double factor = degrees ? 0.017453292519943295 : 1.0;
        const size_t points = 2 * static_cast<size_t>(n) + 1;
        std::vector<float> vx(points), vy(points);
        vx[0] = net_float(f, 10);
        vy[0] = net_float(f, 11);
        for (int i = 0; i < n; ++i) {
            const double a = theta[i] * factor;
            vx[2 * i + 1] = x[i];
            vy[2 * i + 1] = y[i];
            vx[2 * i + 2] = static_cast<float>(rho[i] * std::cos(a));
            vy[2 * i + 2] = static_cast<float>(rho[i] * std::sin(a));
        }
        fill_data(w, vx.data(), vy.data(), static_cast<int>(points), c, CURVE_VECTOR);
        if (!keeps_limits(word))
            compute_plot_limits(w, c);
    }
    degenerate_check(w, c);
    return true;
}

bool apply_kind(int w, int kind, const NetFrame *f)
{
    switch (kind) {
    case WREQ_TITLE:
        return apply_title(w, f);
    case WREQ_XAXIS:
        return apply_axis(w, AXIS_X, f);
    case WREQ_YAXIS:
        return apply_axis(w, AXIS_Y, f);
    case WREQ_AXES:
        return apply_both_axes(w, f);
    case WREQ_DATA:
        return apply_data(w, f);
    case WREQ_APPEND:
        return apply_append(w, f);
    case WREQ_BARS:
        return apply_bars(w, f);
    case WREQ_ERRORBARS:
        return apply_errorbars(w, f);
    case WREQ_ZAXIS:
        return apply_zaxis(w, f);
    case WREQ_ARROWS:
        return apply_arrows(w, f);
    default:
        return true;
    }
}

}  // namespace

void plain_slot(int w, int c)
{
    xplot_barflag(w, c, 0);
    xplot_barhist(w, c, 0);
    xplot_step(w, c, 1);
}

void plain_free_slots(int w)
{
    if (!Ard_valid_window(w))
        return;
    const GraphWindow &g = GRAPH[w];
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (g.curves[c].held == 0)
            plain_slot(w, c);
}

void anal_window_no(int *window)
{
    const int w = requested_window(*window);
    if (xplot_windows[w] == 0)
        main_plot_sub(w);
    Ard_set_current_window(w);
    *window = w;
}

bool anal_window_noSTRANGE(int *window, int kind, const NetFrame *frame)
{
    if (!net_fields_match(frame, "i"))
        return false;
    const int w = requested_window(*window);
    // The curve slots are picked in the request's window.
    const int previous = windownum;
    Ard_set_current_window(w);
    if (!apply_kind(w, kind, frame)) {
        Ard_set_current_window(previous);
        return false;
    }
    if (xplot_windows[w] == 0)
        main_plot_sub(w);
    else if ((kind == WREQ_XAXIS || kind == WREQ_YAXIS || kind == WREQ_AXES || kind == WREQ_ZAXIS) &&
             get_emptywin(w))
        xplot_redrawindow(w);
    Ard_set_current_window(w);
    *window = w;
    return true;
}

void compute_plot_limits(int w, int c)
{
    if (!Ard_valid_window(w) || !Ard_valid_slot(c))
        return;
    const GraphWindow &g = GRAPH[w];
    if (get_plotwin_no(w) == 1) {
        xmiDef[w] = ymiDef[w] = kFloatMax;
        xmaDef[w] = ymaDef[w] = -kFloatMax;
    }
    if (g.exist[c] && g.shown[c]) {
        const CurveData &d = g.curves[c];
        float box[4] = {xmiDef[w], ymiDef[w], xmaDef[w], ymaDef[w]};
        // A vector field of more than one point counts only the second
        // point of each pair.
        if (g.curve_type[c] == CURVE_VECTOR && d.held > 1)
            widen_box_by_points(d.X + 1, d.Y + 1, d.held - 1, box, 2);
        else
            widen_box_by_points(d.X, d.Y, d.held, box);
        xmiDef[w] = box[0];
        ymiDef[w] = box[1];
        xmaDef[w] = box[2];
        ymaDef[w] = box[3];
    }
    // A single value is spread by 5 % of its size; 0 stays as it is.
    auto spread = [](float &lo, float &hi) {
        if (lo == hi) {
            const double v = lo;
            lo = static_cast<float>(v - 0.05 * std::fabs(v));
            hi = static_cast<float>(v + 0.05 * std::fabs(v));
        }
    };
    spread(xmiDef[w], xmaDef[w]);
    spread(ymiDef[w], ymaDef[w]);
    Bound_box[0] = xmiDef[w];
    Bound_box[1] = ymiDef[w];
    Bound_box[2] = xmaDef[w];
    Bound_box[3] = ymaDef[w];
    GraphWindow &gw = GRAPH[w];
    if (!mimadone[w][0]) {
        gw.xmin = xmiDef[w];
        gw.xmax = xmaDef[w];
    }
    if (!mimadone[w][1]) {
        gw.ymin = ymiDef[w];
        gw.ymax = ymaDef[w];
    }
}

void convertRLUS(float *x1, float *y1, float *x2, float *y2)
{
    const LocalWindow *L = Ard_window_target(windownum);
    if (!L) {
        *x1 = *y1 = *x2 = *y2 = 0;
        return;
    }
    const double width = static_cast<double>(L->right) - L->left;
    const double height = static_cast<double>(L->bottom) - L->top;
    *x1 = static_cast<float>(L->ps_low_x + *x1 * width * L->x_units);
    *x2 = static_cast<float>(L->ps_low_x + *x2 * width * L->x_units);
    *y1 = static_cast<float>(L->ps_high_y - *y1 * height * L->y_units);
    *y2 = static_cast<float>(L->ps_high_y - *y2 * height * L->y_units);
}
