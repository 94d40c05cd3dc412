// Box axes of a window in 3-D view (DrawGridAndAxis3D): an X and a Y axis
// along two edges of the base of the box and a Z axis at one of its
// corners, each with ticks, labels, free labels and a title, placed by
// projecting points of the box with the window's 3-D settings.
#include "draw/axes_draw.h"
#include "draw/draw_steps.h"
#include "draw/extra_axes.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/ticks.h"
#include "model/view3d_projection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double kDeg = 57.29577951308232;

// Device positions are kept within +-10^8 so that ticks and label offsets
// added to them cannot overflow (a shift or stretch of 10^30 puts the box
// far off the page).
int clamp_int(double v)
{
    constexpr double kFar = 1e8;
    if (!(v > -kFar))
        return static_cast<int>(-kFar);
    if (!(v < kFar))
        return static_cast<int>(kFar);
    return static_cast<int>(v);
}

struct Box {
    LocalWindow &L;
    GraphWindow &g;
    View3D &v;
    double dy = 0;
    int xs = 1, ys = 1, cx = -1, cy = 1;
    float zb = -1;
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;   // ComputedSurface edges (log10 on a log axis)
    double vlo = 0, vhi = 0;                     // value range

    // Device position of a normalised point of the box.
    void P(double x, double y, double z, int *px, int *py) const
    {
        int c, r;
        proj_trd(x, y, z, &c, &r, &v);
        *px = clamp_int(static_cast<double>(c) + L.left);
        *py = clamp_int(static_cast<double>(r) + L.top + dy);
    }
    double xn(double t) const { return xhi > xlo ? 2 * (t - xlo) / (xhi - xlo) - 1 : t; }
    double yn(double t) const { return yhi > ylo ? 1 - 2 * (t - ylo) / (yhi - ylo) : t; }
    double zn(double t) const { return vhi > vlo ? (t - vlo) * v.stretch / (vhi - vlo) - 1 : 0; }
};

double edge_angle(int x0, int y0, int x1, int y1)
{
    const double dc = static_cast<double>(x1) - x0, dr = static_cast<double>(y1) - y0;
    return dc == 0 ? 0.0 : std::atan(-dr / dc) * kDeg;
}

void seg(const Box &b, int x1, int y1, int x2, int y2)
{
    const int s[4] = {x1, y1, x2, y2};
    b.L.dev.seg(b.L.dev.user, 1, s, axisLineFactor, SEG_FRAME, 0, axisColor, b.g.smooth_line);
}

// The box of the view on the target: the vertical shift, the edges the X
// and Y axes stand on (by the view angles), the corner of the Z axis and
// the extent of the surface (in plot space on a logarithmic axis, where the
// ticks run).
Box box_of_view(LocalWindow &L, GraphWindow &g, View3D &v, const ComputedSurface &cs, bool xlog, bool ylog)
{
    Box b{L, g, v};
    {
        int c, r0, r1;
        proj_trd(0, 0, v.shift, &c, &r1, &v);
        proj_trd(0, 0, 0, &c, &r0, &v);
        b.dy = static_cast<double>(r1) - r0;
    }
    const double R = v.right_left, U = v.up_down;
    b.xs = R >= 0 ? 1 : -1;
    b.ys = std::fabs(R) > 90 ? -1 : 1;
    b.zb = ((U > -90 && U < 0) || (U > 90 && U < 180)) ? v.stretch - 1 : -1.0f;
    b.cx = (R > -90 && R < 90) ? -1 : 1;
    b.cy = R >= 0 ? 1 : -1;
    auto edge = [](double e, bool log) { return log ? (e > 0 ? std::log10(e) : 0.0) : e; };
    b.xlo = edge(cs.x_low, xlog);
    b.xhi = edge(cs.x_high, xlog);
    b.ylo = edge(cs.y_low, ylog);
    b.yhi = edge(cs.y_high, ylog);
    b.vlo = cs.value_low;
    b.vhi = cs.value_high;
    return b;
}

// The values an axis spans: the window limits (in plot space on a
// logarithmic axis), and for Z the window's Z limits or else the surface's
// value range; Z limits beside the value range give way to it.
void axis_range(const LocalWindow &T, const GraphWindow &g, const Box &b, int axis, bool xlog, bool ylog,
                double *lo, double *hi)
{
    if (axis == AXIS_X) {
        *lo = xlog ? T.ps_low_x : T.low_x;
        *hi = xlog ? T.ps_high_x : T.high_x;
    } else if (axis == AXIS_Y) {
        *lo = ylog ? T.ps_low_y : T.low_y;
        *hi = ylog ? T.ps_high_y : T.high_y;
    } else if (g.zmax > g.zmin && !(b.vhi > b.vlo && (g.zmin >= b.vhi || g.zmax <= b.vlo))) {
        *lo = g.zmin;
        *hi = g.zmax;
    } else {
        *lo = b.vlo;
        *hi = b.vhi;
    }
}

// The part of lo..hi that the drawing shows: for Z the heights the
// surface is painted at, its value range. A tick or label beyond them
// would name a height nothing reaches (and may lie off the page).
void shown_range(const Box &b, int axis, double lo, double hi, double *from, double *to)
{
    *from = lo;
    *to = hi;
    if (axis == AXIS_Z && b.vhi > b.vlo) {
        *from = std::max(lo, b.vlo);
        *to = std::min(hi, b.vhi);
    }
}

// The scale the ticks and labels of an axis count in. The heights of the
// surface are drawn linear in its values whatever the Z axis type says,
// so a logarithmic Z axis is labelled linear.
int tick_type(int axis, const AxisSettings &A)
{
    return axis == AXIS_Z && A.type == AXIS_LOG ? AXIS_LINEAR : A.type;
}

bool own_angle(float a) { return std::fabs(a) > 1 && std::fabs(a) < 360; }

// Which way an axis's ticks, labels and title face.
struct AxisPlace {
    int side = 1;             // ticks go up or left (-1), down or right (+1)
    int label_code = 0, title_code = 0;
    double label_angle = 0, title_angle = 0;
};

// The X and Y axes face away from the nearer of the top and bottom of the
// area, their labels along the flatter of the two edges (angles aX, aY)
// unless the axis has its own angle; the Z axis faces away from the nearer
// side, with upright title. (Mx, My) is the device position of the axis's
// middle.
AxisPlace place_axis(const LocalWindow &T, int axis, int Mx, int My, double aX, double aY, float own)
{
    AxisPlace p;
    const bool left_half = static_cast<double>(Mx) - T.left < static_cast<double>(T.right) - Mx;
    if (axis != AXIS_Z) {
        const bool upper = static_cast<double>(My) - T.top < static_cast<double>(T.bottom) - My;
        p.side = upper ? -1 : 1;
        p.title_code = upper ? JUST_CENTER_BOTTOM : JUST_CENTER_TOP;
        const bool flatter = axis == AXIS_Y ? std::fabs(aY) <= std::fabs(aX) : std::fabs(aX) <= std::fabs(aY);
        if (flatter)
            p.label_code = p.title_code;
        else if (left_half)
            p.label_code = upper ? JUST_RIGHT_BOTTOM : JUST_RIGHT_TOP;
        else
            p.label_code = upper ? JUST_LEFT_BOTTOM : JUST_LEFT_TOP;
        p.label_angle = std::fabs(aX) < std::fabs(aY) ? aX : aY;
        if (own_angle(own))
            p.label_angle = own;
        p.title_angle = axis == AXIS_Y ? aY : aX;
    } else {
        p.side = left_half ? -1 : 1;
        p.label_code = left_half ? JUST_RIGHT_CENTER : JUST_LEFT_CENTER;
        p.title_code = left_half ? JUST_CENTER_BOTTOM : JUST_CENTER_TOP;
        if (!left_half)
            X_pos[2] = 50;
        p.label_angle = own_angle(own) ? own : 0.0;
        p.title_angle = 90;
    }
    return p;
}

// The last label drawn on the Y axis: an X label too near it is left out.
struct LastYLabel {
    bool drawn = false;
    int x = 0, y = 0;
};

// One axis of the box being drawn: the device positions of its values, its
// ticks and labels.
struct BoxAxis {
    const Box &b;
    LocalWindow *T;
    int axis;
    AxisPlace place;
    float m, mx, my;          // label size factor and the magnification
    int hv, hh, cw, ch;       // tick lengths and label character size of the device
    int long_v, long_h;       // long ticks
    LastYLabel &last_y;

    bool z_axis() const { return axis == AXIS_Z; }

    // Device position of an axis value.
    void at(double t, int *px, int *py) const
    {
        if (axis == AXIS_Y)
            b.P(b.xs, b.yn(t), b.zb, px, py);
        else if (axis == AXIS_X)
            b.P(b.xn(t), b.ys, b.zb, px, py);
        else
            b.P(b.cx, b.cy, b.zn(t), px, py);
    }
    // The label anchor of the value at (px, py).
    void anchor_of(int px, int py, int *lx, int *ly) const
    {
        if (!z_axis()) {
            *lx = px;
            *ly = py + place.side * long_v + (place.side > 0 ? ch : 0);
        } else {
            *lx = px + place.side * long_h + place.side * cw;
            *ly = py;
        }
    }
    // The long tick of a labelled value and its label anchor.
    void long_tick(int px, int py, int *lx, int *ly) const
    {
        if (!z_axis())
            seg(b, px, py, px, py + place.side * long_v);
        else
            seg(b, px, py, px + place.side * long_h, py);
        anchor_of(px, py, lx, ly);
    }
    // A short tick.
    void tick(int px, int py) const
    {
        if (!z_axis())
            seg(b, px, py, px, clamp_int(py + place.side * my * hv));
        else
            seg(b, px, py, clamp_int(px + place.side * mx * hh), py);
    }
    void label(int lx, int ly, const char *converted) const
    {
        if (axis == AXIS_X && last_y.drawn && std::fabs(static_cast<double>(lx) - last_y.x) <= IDLDIST * m * mx &&
            std::fabs(static_cast<double>(ly) - last_y.y) <= IDLDIST * m * my)
            return;
        T->dev.text(T->dev.user, lx, ly, converted, place.label_code, TEXT_AXIS, place.label_angle, m * mx, m * my,
                    axisColor);
        if (axis == AXIS_Y) {
            last_y.drawn = true;
            last_y.x = lx;
            last_y.y = ly;
        }
    }
};

// The ticks of lo..hi and, without free labels, the labels of every
// density-th; the exponent the labels share and the longest label's
// length. False when no tick was drawn (a flat surface gives its Z axis
// none).
bool draw_ticks(const BoxAxis &ax, const AxisSettings &A, double lo, double hi, int *exponent, int *longest)
{
    bool ticked = false;
    if (A.tick_step == 0.0f || !(hi > lo))
        return false;
    // The steps are those of lo..hi; only the values the drawing shows
    // get a tick or label.
    double from, to;
    shown_range(ax.b, ax.axis, lo, hi, &from, &to);
    const double tol = (hi - lo) * 1e-5;
    auto shown = [&](float t) { return t >= from - tol && t <= to + tol; };
    const int type = tick_type(ax.axis, A);
    float step = 0;
    int density = A.label_step;
    set_incr(type, lo, hi, A.tick_step, &step, &density);
    if (density != 0 && A.free.count <= 0) {
        int digits = 0;
        const float first = initGridLbl(lo, step, type, A.tick_origin, density);
        define_labelsize(static_cast<float>(density) * step, first, hi, exponent, type, &digits);
        char text[kLabelOut];
        Ard_for_each_tick(first, static_cast<float>(hi), step, [&](float t) {
            if (!shown(t))
                return;
            int px, py, lx, ly;
            ax.at(t, &px, &py);
            ax.long_tick(px, py, &lx, &ly);
            if (!A.no_label) {
                WriteValue(text, Ard_label_value(t, step), *exponent, type, digits, A.format);
                *longest = std::max(*longest, static_cast<int>(std::strlen(text)));
                ax.label(lx, ly, text);
            }
        });
    }
    const float first = initGrid(lo, step, type, A.tick_origin);
    Ard_for_each_tick(first, static_cast<float>(hi), step, [&](float t) {
        if (!shown(t))
            return;
        int px, py;
        ax.at(t, &px, &py);
        ticked = true;
        ax.tick(px, py);
    });
    return ticked;
}

// The axis's free labels, each with a long tick unless its text starts
// with '!'; the longest label's length.
void draw_free_labels(const BoxAxis &ax, const AxisSettings &A, double lo, int *longest)
{
    for (int k = 0; k < A.free.count && A.free.pos; ++k) {
        double t = A.free.pos[k];
        if (A.type == AXIS_LOG && !ax.z_axis())
            t = t > 0 ? std::log10(t) : lo;
        int px, py, lx, ly;
        ax.at(t, &px, &py);
        const char *own = A.free.text ? A.free.text[k] : nullptr;
        const bool no_tick = own && std::strlen(own) > 1 && own[0] == '!';
        if (no_tick)
            ax.anchor_of(px, py, &lx, &ly);
        else
            ax.long_tick(px, py, &lx, &ly);
        if (!A.no_label) {
            char raw[256];
            Ard_free_label_text(raw, sizeof raw, A.free, k, A.format, true);
            const FilteredText converted(raw);
            *longest = std::max(*longest, static_cast<int>(std::strlen(converted.c_str())));
            ax.label(lx, ly, converted.c_str());
        }
    }
}

// The title of an X or Y axis whose middle is at (Mx, My): beyond its
// labels (Ln characters at most), by the way they face.
void side_title_position(const BoxAxis &ax, const AxisSettings &A, int Mx, int My, double Ln, double *x, double *y)
{
    const float m = ax.m, mx = ax.mx, my = ax.my;
    const int cw = ax.cw, ch = ax.ch;
    const double a = A.label_angle * CPI, sa = std::fabs(std::sin(a)), ca = std::fabs(std::cos(a));
    double tx = Mx;
    double ty = My + ax.place.side * ax.long_v;
    switch (ax.place.label_code) {
    case JUST_CENTER_BOTTOM:
        ty = std::trunc(ty - 2 * ch);
        ty = std::trunc(ty - sa * Ln * cw * m * mx);
        break;
    case JUST_CENTER_TOP:
        ty = std::trunc(ty + 2 * ch);
        ty = std::trunc(ty + sa * 2 * Ln * cw * m * mx);
        break;
    case JUST_RIGHT_BOTTOM:
        ty = std::trunc(ty - sa * Ln * ch * m * my);
        tx = std::trunc(tx - ca * Ln * cw * m * mx);
        break;
    case JUST_RIGHT_TOP:
        ty = std::trunc(ty + ch);
        ty = std::trunc(ty + sa * Ln * ch * m * my);
        tx = std::trunc(tx - ca * Ln * cw * m * mx);
        break;
    case JUST_LEFT_BOTTOM:
        ty = std::trunc(ty - 2 * ch);
        ty = std::trunc(ty - sa * Ln * cw * m * my);
        tx = std::trunc(tx + ca * Ln * cw * m * mx);
        break;
    default:   // JUST_LEFT_TOP
        ty = std::trunc(ty + 2 * ch);
        ty = std::trunc(ty + sa * Ln * ch * m * my);
        tx = std::trunc(tx + ca * Ln * cw * m * mx);
    }
    *x = tx;
    *y = ty;
}

// The axis title (units, with the labels' shared exponent), beyond the
// longest label.
void draw_title(const BoxAxis &ax, const AxisSettings &A, const char *units, float size, int exponent, int longest,
                int Mx, int My)
{
    std::string title = units;
    if (exponent != 0 && A.format[0] == '\0' && !A.no_label)
        title += " x 10^{" + std::to_string(exponent) + "}";
    if (title.empty() || title == " ")
        return;
    const FilteredText converted(title.c_str());
    const double Ln = longest + 1;
    const Box &b = ax.b;
    double tx, ty;
    if (!ax.z_axis()) {
        side_title_position(ax, A, Mx, My, Ln, &tx, &ty);
    } else {
        int px, py;
        b.P(b.cx, b.cy, 0, &px, &py);
        tx = px + ax.place.side * ax.long_h + ax.place.side * Ln * ax.cw * ax.m * ax.mx;
        if (tx < 0)
            tx = ax.T->dev.border_pad;
        ty = py;
    }
    ax.T->dev.text(ax.T->dev.user, clamp_int(tx), clamp_int(ty), converted.c_str(), ax.place.title_code, TEXT_AXIS,
                   ax.place.title_angle, size * ax.mx, size * ax.my, axisColor);
}

}  // namespace

void DrawGridAndAxis3D(LocalWindow *T)
{
    if (!T || !Ard_valid_window(windownum))
        return;
    const int w = windownum;
    GraphWindow &g = *GRWIN;
    View3D &v = VIEW3D[w];
    const int width = T->right - T->left, height = T->bottom - T->top;
    if (width < 1 || height < 1)
        return;
    v.image_width = width;
    v.image_height = height;
    proj_persp3D(v.right_left, v.up_down, &v);
    const bool xlog = g.axis[AXIS_X].type == AXIS_LOG, ylog = g.axis[AXIS_Y].type == AXIS_LOG;
    const Box b = box_of_view(*T, g, v, RealComputedSurface[w], xlog, ylog);

    int ax0, ay0, ax1, ay1;
    b.P(b.xs, -1, b.zb, &ax0, &ay0);
    b.P(b.xs, 1, b.zb, &ax1, &ay1);
    const double aY = edge_angle(ax0, ay0, ax1, ay1);
    b.P(-1, b.ys, b.zb, &ax0, &ay0);
    b.P(1, b.ys, b.zb, &ax1, &ay1);
    const double aX = edge_angle(ax0, ay0, ax1, ay1);

    const float mx = my_magnify_x, my = my_magnify_y;
    const DeviceInfo &d = T->dev;
    const int hv = d.legend_pad, hh = d.tick_length;
    const char *titles[3] = {g.xunits, g.yunits, g.zunits};
    LastYLabel last_y;

    for (const int axis : {AXIS_Y, AXIS_X, AXIS_Z}) {
        AxisSettings &A = g.axis[axis];
        if (A.hidden)
            continue;
        axisLineFactor = A.line_factor;
        axisColor = A.color;
        magnify = Ard_size_factor(g.label_size[axis]);
        double lo, hi;
        axis_range(*T, g, b, axis, xlog, ylog, &lo, &hi);
        int Mx, My;
        if (axis == AXIS_Y)
            b.P(b.xs, 0, b.zb, &Mx, &My);
        else if (axis == AXIS_X)
            b.P(0, b.ys, b.zb, &Mx, &My);
        else
            b.P(b.cx, b.cy, 0, &Mx, &My);
        const BoxAxis ax{b,  T,  axis,  place_axis(*T, axis, Mx, My, aX, aY, A.label_angle),
                         magnify, mx, my, hv, hh, d.axis_char_width, d.axis_char_height,
                         static_cast<int>(1.8 * my * hv), static_cast<int>(1.8 * mx * hh), last_y};

        int exponent = 0, longest = 0;
        const bool ticked = draw_ticks(ax, A, lo, hi, &exponent, &longest);
        draw_free_labels(ax, A, lo, &longest);
        if (g.frame || ticked) {
            double from, to;
            shown_range(b, axis, lo, hi, &from, &to);
            int x1, y1, x2, y2;
            ax.at(from, &x1, &y1);
            ax.at(to, &x2, &y2);
            seg(b, x1, y1, x2, y2);
        }
        draw_title(ax, A, titles[axis], Ard_size_factor(g.axis_title_size[axis]), exponent, longest, Mx, My);
    }
}
