// Grid and axes of a 2-D plot (see axes_draw.h). The Y axis is drawn
// first, then the X axis with the bottom and top frame lines, then the left
// and right frame lines; every tick, grid line and label is one device call.
#include "draw/axes_draw.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/axis_formula.h"
#include "draw/extra_axes.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/layout.h"
#include "draw/markup.h"
#include "draw/setters.h"
#include "draw/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int axisColor = 3;
int axisLineFactor = 1;

namespace {

constexpr int kNoGrid = 12;     // ticks only
constexpr int kLightGrid = 11;  // dashed grid lines

void segment(const LocalWindow &L, int x1, int y1, int x2, int y2, int dash)
{
    const int s[4] = {x1, y1, x2, y2};
    L.dev.seg(L.dev.user, 1, s, axisLineFactor, SEG_FRAME, dash, axisColor, GRWIN->smooth_line);
}

void text(const LocalWindow &L, int x, int y, const char *converted, int just, double angle)
{
    L.dev.text(L.dev.user, x, y, converted, just, TEXT_AXIS, angle, magnify * my_magnify_x,
               magnify * my_magnify_y, axisColor);
}

// Justification of Y labels by their angle (0..360).
int y_label_just(float a)
{
    if (a > 300) return JUST_RIGHT_CENTER;
    if (a > 250) return JUST_CENTER_TOP;
    if (a > 190) return JUST_LEFT_BOTTOM;
    if (a > 170) return JUST_LEFT_CENTER;
    if (a > 110) return JUST_LEFT_BOTTOM;
    if (a > 80) return JUST_CENTER_BOTTOM;
    if (a > 45) return JUST_RIGHT_BOTTOM;
    return JUST_RIGHT_CENTER;
}

// Justification of X labels by their angle (0..360).
int x_label_just(float a)
{
    if (a > 335) return JUST_CENTER_TOP;
    if (a > 295) return JUST_LEFT_BOTTOM;
    if (a > 255) return JUST_LEFT_CENTER;
    if (a > 195) return JUST_LEFT_BOTTOM;
    if (a > 165) return JUST_CENTER_BOTTOM;
    if (a > 115) return JUST_RIGHT_BOTTOM;
    if (a > 25) return JUST_RIGHT_CENTER;
    return JUST_CENTER_TOP;
}

// One axis of the window as the drawing sees it.
struct Axis {
    LocalWindow &L;
    GraphWindow &g;
    AxisSettings &A;
    bool isx;
    float low, high;   // plot space on a logarithmic axis, data otherwise

    Axis(LocalWindow &target, GraphWindow &graph, bool x)
        : L(target), g(graph), A(graph.axis[x ? AXIS_X : AXIS_Y]), isx(x)
    {
        const bool log = A.type == AXIS_LOG;
        low = isx ? (log ? L.ps_low_x : L.low_x) : (log ? L.ps_low_y : L.low_y);
        high = isx ? (log ? L.ps_high_x : L.high_x) : (log ? L.ps_high_y : L.high_y);
    }

    // Device position of a value along this axis. On a formula axis the
    // other coordinate is taken at the low end of the other axis, or at its
    // high end for the ticks of the opposite side.
    int pixel(float v, bool far_side = false) const
    {
        const float p = plotted(v, far_side);
        return isx ? plot_to_device_x(&L, p) : plot_to_device_y(&L, p);
    }

    // The plot-space value of v, with the other coordinate as pixel() takes it.
    float plotted(float v, bool far_side) const
    {
        float p = v;
        if (A.type == AXIS_FORMULA) {
            const float other = isx ? (far_side ? L.high_y : L.low_y) : (far_side ? L.high_x : L.low_x);
            xplot_convert_1(isx ? 0 : 1, AXIS_FORMULA, isx ? v : other, isx ? other : v, &p, A.formula);
        }
        return p;
    }

    // Whether v lies on the axis. The step values run over the data range,
    // which a formula may carry beyond the axis ends: pixel() would put
    // such a value at the end, a label or tick for a value not there.
    bool within(float v, bool far_side = false) const
    {
        if (A.type != AXIS_FORMULA)
            return true;
        const float p = plotted(v, far_side);
        const float a = isx ? L.ps_low_x : L.ps_low_y, b = isx ? L.ps_high_x : L.ps_high_y;
        const float lo = std::min(a, b), hi = std::max(a, b), tol = (hi - lo) * 1e-5f;
        return p >= lo - tol && p <= hi + tol;
    }

    // A free-label position (data units) as the value pixel() takes: the
    // decimal logarithm on a logarithmic axis.
    float free_position(float pos) const
    {
        float p = pos;
        if (A.type == AXIS_LOG)
            xplot_convert_1(isx ? 0 : 1, AXIS_LOG, pos, pos, &p, A.formula);
        return p;
    }
};

// Data value of the other axis at the edge pixel of the plot area.
float edge_data(const LocalWindow &L, const AxisSettings &A, bool isx, bool high_end)
{
    const float t = isx ? (high_end ? L.ps_high_x : L.ps_low_x) : (high_end ? L.ps_high_y : L.ps_low_y);
    switch (A.type) {
    case AXIS_LOG:
        return static_cast<float>(std::pow(10.0, static_cast<double>(t)));
    case AXIS_FORMULA:
        return isx ? (high_end ? L.high_x : L.low_x) : (high_end ? L.high_y : L.low_y);
    case AXIS_TIME:
    case AXIS_DEGREES: {
        float v = t;
        int whole, minutes, seconds;
        plot_axis_deg(&v, &whole, &minutes, &seconds);
        return v;
    }
    default:
        return t;
    }
}

// Grid polyline of value v on a formula axis: from one edge of the plot
// area through 50 samples of the other axis to the opposite edge. Pieces
// much longer than the average (jumps of the formula, clamped stretches)
// are left out.
void formula_grid_line(const Axis &ax, float v, int dash)
{
    LocalWindow &L = ax.L;
    GraphWindow &g = ax.g;
    AxisSettings &other = g.axis[ax.isx ? AXIS_Y : AXIS_X];
    const bool isx = ax.isx;
    int pts[52][2];

    // Position across the axis of a sample of the other axis at data value s.
    auto across = [&](float s) {
        float p = s;
        const float x = isx ? v : s, y = isx ? s : v;
        xplot_convert_1(isx ? 1 : 0, other.type, x, y, &p, other.formula);
        return isx ? plot_to_device_y(&L, p) : plot_to_device_x(&L, p);
    };
    // Position along the axis of value v with the other coordinate s.
    auto along = [&](float s) {
        float p = v;
        const float x = isx ? v : s, y = isx ? s : v;
        xplot_convert_1(isx ? 0 : 1, AXIS_FORMULA, x, y, &p, ax.A.formula);
        return isx ? plot_to_device_x(&L, p) : plot_to_device_y(&L, p);
    };
    auto put = [&](int i, int a, int b) {
        pts[i][0] = isx ? b : a;
        pts[i][1] = isx ? a : b;
    };

    // The samples lie evenly on the plot: over a logarithmic axis they are
    // spaced in plot space (decades), their data values the powers of ten;
    // spaced in data units there, the low decades would get few samples
    // and long pieces that the rule below drops.
    const bool log_other = other.type == AXIS_LOG;
    const float lo = isx ? (log_other ? L.ps_low_y : L.low_y) : (log_other ? L.ps_low_x : L.low_x);
    const float hi = isx ? (log_other ? L.ps_high_y : L.high_y) : (log_other ? L.ps_high_x : L.high_x);
    const int start = isx ? L.bottom : L.left;
    const int end = isx ? L.top : L.right;
    put(0, start, along(edge_data(L, other, !isx, false)));
    for (int k = 0; k < 50; ++k) {
        const float t = lo + static_cast<float>(k) * (hi - lo) / 49.0f;
        const float s = log_other ? static_cast<float>(std::pow(10.0, static_cast<double>(t))) : t;
        put(k + 1, across(s), along(s));
    }
    put(51, end, along(edge_data(L, other, !isx, true)));

    auto len2 = [&](int i) {
        const long long dx = pts[i + 1][0] - pts[i][0];
        const long long dy = pts[i + 1][1] - pts[i][1];
        return dx * dx + dy * dy;
    };
    long long sum = 0;
    for (int i = 0; i < 50; ++i)
        sum += len2(i);
    const long long limit = sum / 25;
    int segs[51 * 4];
    int n = 0;
    for (int i = 0; i < 51; ++i) {
        if (len2(i) >= limit)
            continue;
        segs[4 * n] = pts[i][0];
        segs[4 * n + 1] = pts[i][1];
        segs[4 * n + 2] = pts[i + 1][0];
        segs[4 * n + 3] = pts[i + 1][1];
        ++n;
    }
    if (n > 0)
        L.dev.seg(L.dev.user, n, segs, axisLineFactor, SEG_FRAME, dash, axisColor, g.smooth_line);
}

// Appends " x 10^{n}" to an axis title when its labels are scaled.
std::string title_with_exponent(const char *title, int exponent, const AxisSettings &A)
{
    std::string t = title;
    if (exponent != 0 && A.format[0] == '\0' && !A.no_label)
        t += " x 10^{" + std::to_string(exponent) + "}";
    return t;
}

// How one axis puts down its ticks and labels.
struct AxisMarks {
    const Axis &ax;
    int c;                 // mean character size of the device
    int just;              // justification of the labels
    bool near_taken;       // an extra axis on the labelled side
    bool far_drawn;        // ticks on the opposite side
    int long_len, short_len;

    // Ticks of length n at position p: on the labelled side (near) and on
    // the opposite side (far).
    void near_tick(int p, int n) const
    {
        if (ax.isx)
            segment(ax.L, p, ax.L.bottom - n, p, ax.L.bottom, 0);
        else
            segment(ax.L, ax.L.left, p, ax.L.left + n, p, 0);
    }
    void far_tick(int p, int n) const
    {
        if (ax.isx)
            segment(ax.L, p, ax.L.top, p, ax.L.top + n, 0);
        else
            segment(ax.L, ax.L.right - n, p, ax.L.right, p, 0);
    }
    // The ticks of length n of value v, at p on the labelled side.
    void ticks(float v, int p, int n) const
    {
        if (!near_taken)
            near_tick(p, n);
        if (far_drawn)
            far_tick(ax.pixel(v, true), n);
    }
    // The same for a step value: only on the sides whose axis holds it.
    void step_ticks(float v, int p, int n) const
    {
        if (!near_taken && ax.within(v))
            near_tick(p, n);
        if (far_drawn && ax.within(v, true))
            far_tick(ax.pixel(v, true), n);
    }
    // The anchor of a label at position p, `offset` away from the axis line.
    int anchor_x(int p, int offset) const { return ax.isx ? p : ax.L.left - offset; }
    int anchor_y(int p, int offset) const { return ax.isx ? ax.L.bottom + offset : p; }
    // A label at position p, `offset` away from the axis line; a Y label
    // counts for the longest.
    void label_at(int p, int offset, const char *converted, int *longest) const
    {
        text(ax.L, anchor_x(p, offset), anchor_y(p, offset), converted, just, ax.A.label_angle);
        if (!ax.isx)
            *longest = std::max(*longest, static_cast<int>(std::strlen(converted)));
    }
    // The box that label covers.
    TextBox label_box(int p, int offset, const char *converted) const
    {
        return Ard_text_box(ax.L.dev, anchor_x(p, offset), anchor_y(p, offset), converted, just, TEXT_AXIS,
                            ax.A.label_angle, magnify * my_magnify_x, magnify * my_magnify_y);
    }
};

// The exponent the labels of every label_step-th tick share and, without
// free labels, those labels with their long ticks (without a grid).
void draw_value_labels(const AxisMarks &m, float step, int label_step, int *exponent, int *longest)
{
    const Axis &ax = m.ax;
    const AxisSettings &A = ax.A;
    int digits = 0;
    const float first = initGridLbl(ax.low, step, A.type, A.tick_origin, label_step);
    define_labelsize(static_cast<float>(label_step) * step, first, ax.high, exponent, A.type, &digits);
    if (A.free.count > 0)
        return;
    char label[kLabelOut];
    // A formula may crowd its labels: those that would come closer than
    // one character to the last one drawn are left out (a linear axis
    // spaces its labels evenly).
    LabelSpacing spacing(std::max(1, ax.L.dev.axis_char_width));
    Ard_for_each_tick(first, ax.high, step, [&](float v) {
        const int p = ax.pixel(v);
        if (!m.near_taken && !A.no_label && ax.within(v)) {
            WriteValue(label, Ard_label_value(v, step), *exponent, A.type, digits, A.format);
            if (A.type != AXIS_FORMULA || spacing.take(m.label_box(p, m.c, label)))
                m.label_at(p, m.c, label, longest);
        }
        if (A.grid == kNoGrid)
            m.step_ticks(v, p, m.long_len);
    });
}

// The short ticks, or the grid lines, of every step; whether the axis
// counts as ticked.
bool draw_ticks_or_grid(const AxisMarks &m, float step)
{
    const Axis &ax = m.ax;
    const AxisSettings &A = ax.A;
    const LocalWindow &L = ax.L;
    const float first = initGrid(ax.low, step, A.type, A.tick_origin);
    const float tol = Ard_tick_tolerance(ax.high, step);
    bool ticked = first >= ax.low - std::fabs(tol) && first - ax.high < tol;
    const int dash = A.grid == kLightGrid ? 1 : 0;
    if (A.type == AXIS_FORMULA && A.grid != kNoGrid) {
        ticked = true;
        Ard_for_each_tick(first, ax.high, step, [&](float v) { formula_grid_line(ax, v, dash); });
        return ticked;
    }
    Ard_for_each_tick(first, ax.high, step, [&](float v) {
        const int p = ax.pixel(v);
        if (A.grid == kNoGrid) {
            m.step_ticks(v, p, m.short_len);
        } else if (ax.isx ? m.far_drawn : !m.near_taken) {
            if (ax.isx)
                segment(L, p, L.top, p, L.bottom, dash);
            else
                segment(L, L.left, p, L.right, p, dash);
        }
    });
    return ticked;
}

// Free labels: a tick and a label at each listed position (no tick for a
// text starting with '!').
void draw_free_labels(const AxisMarks &m, int *longest)
{
    const Axis &ax = m.ax;
    const AxisSettings &A = ax.A;
    const DeviceInfo &d = ax.L.dev;
    for (int i = 0; i < A.free.count; ++i) {
        const float v = ax.free_position(A.free.pos[i]);
        const int p = ax.pixel(v);
        const char *own = A.free.text ? A.free.text[i] : nullptr;
        const bool no_tick = own && std::strlen(own) > 1 && own[0] == '!';
        if (!no_tick)
            m.ticks(v, p, m.long_len);
        if (!A.no_label) {
            char raw[ARD_TITLE_LEN];
            Ard_free_label_text(raw, sizeof raw, A.free, i, A.format, true);
            FilteredText t(raw);
            m.label_at(p, ax.isx ? d.axis_char_height : d.axis_char_width, t.c_str(), longest);
        }
    }
}

// The bottom frame line, the X title below the labels (unless an extra
// axis takes the bottom) and the top frame line.
void finish_x_axis(const AxisMarks &m, bool ticked, int exponent)
{
    const LocalWindow &L = m.ax.L;
    const GraphWindow &g = m.ax.g;
    const DeviceInfo &d = L.dev;
    const int c = m.c;
    if (g.frame || ticked)
        segment(L, L.left, L.bottom, L.right, L.bottom, 0);
    if (!ax_b) {
        magnify = Ard_size_factor(g.label_size[AXIS_X]);
        const int y0 = L.bottom + static_cast<int>(2.0f * c * magnify);
        const int x = (L.left + L.right) / 2;
        FilteredText t(title_with_exponent(g.xunits, exponent, m.ax.A).c_str());
        if (!t.empty()) {
            magnify = Ard_size_factor(g.axis_title_size[AXIS_X]);
            const int down = static_cast<int>(magnify * c);
            int y = y0 + down;
            if (HARDCOPY)
                y += down;
            else
                y = std::min(y, d.area_height - down);
            text(L, x, y, t.c_str(), JUST_CENTER_TOP, 0.0);
        }
    }
    if (g.frame && !ax_t)
        segment(L, L.left, L.top, L.right, L.top, 0);
}

// The Y title left of the longest label (unless an extra axis takes the
// left side).
void draw_y_title(const AxisMarks &m, int exponent, int longest)
{
    if (ax_l)
        return;
    const LocalWindow &L = m.ax.L;
    const GraphWindow &g = m.ax.g;
    magnify = Ard_size_factor(g.label_size[AXIS_Y]);
    int x = L.left - static_cast<int>(m.c * (longest + 1) * magnify * my_magnify_x);
    const int y = (L.top + L.bottom) / 2;
    FilteredText t(title_with_exponent(g.yunits, exponent, m.ax.A).c_str());
    if (!t.empty()) {
        magnify = Ard_size_factor(g.axis_title_size[AXIS_Y]);
        if (x < 0)
            x = L.dev.border_pad;
        text(L, x, y, t.c_str(), JUST_CENTER_BOTTOM, 90.0);
    }
}

// A tick step the user gave that puts no tick between the ends of the axis
// is said in one line, once for that window, axis, step and ends (not at
// every redraw). A logarithmic axis counts its step in decades.
void say_step_without_tick(const Axis &ax)
{
    struct Said {
        float step, low, high;
        bool operator==(const Said &) const = default;
    };
    static Said said[ARD_MAXWIN][2] = {};
    const Said now{ax.A.tick_step, ax.low, ax.high};
    Said *last = windownum >= 0 && windownum < ARD_MAXWIN ? &said[windownum][ax.isx ? 0 : 1] : nullptr;
    if (last && *last == now)
        return;
    if (last)
        *last = now;
    const bool log = ax.A.type == AXIS_LOG;
    const double low = ax.isx ? ax.L.low_x : ax.L.low_y, high = ax.isx ? ax.L.high_x : ax.L.high_y;
    char line[256];
    std::snprintf(line, sizeof line, "%cLabel: the tick step %g puts no tick between %g and %g%s", ax.isx ? 'X' : 'Y',
                  static_cast<double>(ax.A.tick_step), low, high,
                  log ? " (the step of a logarithmic axis counts decades: Delta=1 is a tick at every power of 10)" : "");
    Plot_message(line);
}

// Draws one axis; returns whether it counts as ticked.
bool draw_axis(Axis &ax)
{
    const GraphWindow &g = ax.g;
    const AxisSettings &A = ax.A;
    const DeviceInfo &d = ax.L.dev;
    const bool isx = ax.isx;
    const int axis = isx ? AXIS_X : AXIS_Y;

    axisLineFactor = A.line_factor;
    axisColor = A.color;
    float angle = A.label_angle;
    if (angle < 0)
        angle += 360;
    magnify = Ard_size_factor(g.label_size[axis]);
    const int long_len = isx ? static_cast<int>(1.8 * d.legend_pad * my_magnify_y)
                             : static_cast<int>(1.8 * d.tick_length * my_magnify_x);
    const int short_len = isx ? static_cast<int>(d.legend_pad * my_magnify_y)
                              : static_cast<int>(d.tick_length * my_magnify_x);
    const AxisMarks m{.ax = ax,
                      .c = (d.axis_char_width + d.axis_char_height) / 2,
                      .just = isx ? x_label_just(angle) : y_label_just(angle),
                      .near_taken = (isx ? ax_b : ax_l) != 0,
                      .far_drawn = !(isx ? ax_t : ax_r) && g.frame,
                      .long_len = long_len,
                      .short_len = short_len};

    int exponent = 0;
    int longest = 1;
    bool ticked = false;
    if (A.tick_step != 0.0f) {
        float step = 0;
        int label_step = A.label_step;
        set_incr(A.type, ax.low, ax.high, A.tick_step, &step, &label_step);
        if (label_step != 0)
            draw_value_labels(m, step, label_step, &exponent, &longest);
        ticked = draw_ticks_or_grid(m, step);
        if (!ticked && A.tick_step > 0 && A.type != AXIS_FORMULA)
            say_step_without_tick(ax);
    }
    draw_free_labels(m, &longest);
    if (isx)
        finish_x_axis(m, ticked, exponent);
    else
        draw_y_title(m, exponent, longest);
    return ticked;
}

}  // namespace

float Ard_tick_tolerance(float high, float step)
{
    return high != 0.0f ? std::fabs(high) * 0.00001f : std::fabs(step) * 0.00001f;
}

void Ard_free_label_text(char *out, std::size_t size, const FreeLabels &labels, int i,
                         const char *format, bool strip_bang)
{
    const char *own = labels.text ? labels.text[i] : nullptr;
    if (own && *own) {
        Ard_strlcpy(out, strip_bang && own[0] == '!' ? own + 1 : own, size);
        return;
    }
    const double value = labels.val ? labels.val[i] : 0.0;
    if (!(format && std::strlen(format) > 1 && Ard_format_label(out, size, format, value)))
        Ard_format_label(out, size, "%g", value);
}

void DrawGridAndAxis(LocalWindow *target)
{
    GraphWindow &g = *GRWIN;
    LocalWindow &L = *target;
    if (!g.frame) {
        // No grid without a frame.
        g.axis[AXIS_X].grid = kNoGrid;
        g.axis[AXIS_Y].grid = kNoGrid;
    }

    bool y_ticked = false;
    if (!g.axis[AXIS_Y].hidden) {
        Axis y(L, g, false);
        y_ticked = draw_axis(y);
    }
    if (!g.axis[AXIS_X].hidden) {
        Axis x(L, g, true);
        draw_axis(x);
    }
    if (!g.axis[AXIS_Y].hidden) {
        if (g.frame || y_ticked)
            segment(L, L.left, L.top, L.left, L.bottom, 0);
        if (g.frame && !ax_r)
            segment(L, L.right, L.top, L.right, L.bottom, 0);
    }
}

std::string Ard_free_label_list(const FreeLabels &labels, const char *format, std::size_t capacity)
{
    std::string out;
    char buf[128];
    for (int i = 0; i < labels.count; ++i) {
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(labels.pos[i]));
        std::string line = std::string(buf) + " \t ";
        const char *t = labels.text ? labels.text[i] : nullptr;
        if (t && *t) {
            line += "\"";
            line += t;
            line += "\"\n";
        } else {
            if (!Ard_format_label(buf, sizeof buf, format, labels.val[i]))
                std::snprintf(buf, sizeof buf, "%g", static_cast<double>(labels.val[i]));
            line += buf;
            line += "\n";
        }
        if (out.size() + line.size() >= capacity)
            break;
        out += line;
    }
    return out;
}
