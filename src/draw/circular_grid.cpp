// The circular grid: the drawing of a polar diagram through the segment
// and text operations of the target's device, its clipping rectangle and
// the automatic centre and radius.
#include "draw/circular_grid.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/globals.h"
#include "draw/axis_formula.h"
#include "draw/device.h"
#include "draw/draw_steps.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/pixel_roles.h"
#include "draw/setters.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;
// Number of slots read from each of the user's lists, so every list must hold at least 128 floats.
// A missing entry is skipped and does not end the list.
constexpr int kListSize = 128;

// The clipping rectangle of the current drawing.
float cir_loX = 0, cir_loY = 0, cir_hiX = 0, cir_hiY = 0;

bool unset(float v) { return v == ARD_MISSING; }

// Works in three stages: a point is computed around the centre, passed through transform, then
// tested against the clipping rectangle and turned into device units. It holds references only, so
// the window, the settings and the target must outlive it.
struct Circ {
    LocalWindow &L;
    const GraphWindow &g;
    const PolarSettings &p;

    // Algorithm of a grid point through the window's axes (follow-axes flag).
    void transform(float &x, float &y) const
    {
        if (!p.follow_axes)
            return;
        GraphWindow &w = *GRWIN;
        // The results start as the input values because xplot_convert_1 leaves its output
        // untouched when a formula cannot be evaluated; the point then keeps its own coordinate.
        float yy = y;
        xplot_convert_1(1, w.axis[AXIS_Y].type, x, y, &yy, w.axis[AXIS_Y].formula);
        float xx = x;
        // The X conversion receives the converted yy while the Y conversion received the original
        // x, so swapping the two calls changes the result of a formula that uses both variables.
        xplot_convert_1(0, w.axis[AXIS_X].type, x, yy, &xx, w.axis[AXIS_X].formula);
        x = xx;
        y = yy;
    }
    bool inside(float x, float y) const { return x >= cir_loX && x <= cir_hiX && y >= cir_loY && y <= cir_hiY; }
    // Device position of a plot-space point, clamped to the plot area.
    int dev_x(double x) const
    {
        if (!(L.x_units != 0))
            return L.left;
        const double d = (x - L.ps_low_x) / L.x_units + 0.5;
        // The bound of 1e9 is applied before the cast, since casting a double outside the int
        // range is undefined. With left 100, low 0 and 0.1 units per pixel, x = 2.57 gives 25.7 +
        // 0.5 = 26.2, hence pixel 126.
        const int v = d > 1e9 ? 1000000000 : d < -1e9 ? -1000000000 : L.left + static_cast<int>(d);
        return v < L.left ? L.left : v > L.right ? L.right : v;
    }
    int dev_y(double y) const
    {
        if (!(L.y_units != 0))
            return L.bottom;
        const double d = (y - L.ps_low_y) / L.y_units + 0.5;
        // Device rows grow downwards, so the offset is subtracted from the bottom and the signs of
        // the two overflow values are the reverse of those in dev_x: a huge y ends at the top
        // edge.
        const int v = d > 1e9 ? -1000000000 : d < -1e9 ? 1000000000 : L.bottom - static_cast<int>(d);
        return v > L.bottom ? L.bottom : v < L.top ? L.top : v;
    }
    void send(const std::vector<int> &segs, int color) const
    {
        // Four ints (x1, y1, x2, y2) make one segment, and an empty list never reaches the device.
        if (!segs.empty())
            L.dev.seg(L.dev.user, static_cast<int>(segs.size() / 4), segs.data(), axisWidth, SEG_DATA, p.grid,
                      color, g.smooth_line);
    }
    // Samples the outline at one-degree steps and sends it as at most two runs, forward from the
    // first inside angle and backward from the last. The second is needed for an arc that spans
    // angle 0: if 300 through 0 to 60 is inside, the forward run covers 0 to 60 and the backward
    // one 360 down to 300.
    void ellipse(double cx, double cy, double rx, double ry) const
    {
        // Stores the transformed point even when it returns false; run relies on this for its
        // starting point, whose result it does not test.
        auto at = [&](int a, float &x, float &y) {
            x = static_cast<float>(cx + rx * std::cos(a * kDeg));
            y = static_cast<float>(cy + ry * std::sin(a * kDeg));
            transform(x, y);
            return inside(x, y);
        };
        // One polyline from angle `from` in direction `dir` while inside,
        // up to and including angle `to`.
        auto run = [&](int from, int dir, int to) {
            std::vector<int> segs;
            float x0, y0;
            at(from, x0, y0);
            for (int a = from + dir; dir > 0 ? a <= to : a >= to; a += dir) {
                float x1, y1;
                // Stops before the segment is added, so the polyline ends at the last sample
                // inside and does not continue to the edge itself.
                if (!at(a, x1, y1))
                    break;
                segs.insert(segs.end(), {dev_x(x0), dev_y(y0), dev_x(x1), dev_y(y1)});
                x0 = x1;
                y0 = y1;
            }
            send(segs, p.color_r);
        };
        float x, y;
        for (int a = 0; a < 360; ++a)
            if (at(a, x, y)) {
                run(a, 1, 360);
                break;
            }
        // Backward from 0: P(0), P(359), ..., P(2), then on down to P(1).
        int start = -1;
        // Angle 0 is entered as 360 so that the downward run can step straight to 359.
        if (at(0, x, y))
            start = 360;
        else
            for (int a = 359; a >= 2; --a)
                if (at(a, x, y)) {
                    start = a;
                    break;
                }
        if (start >= 0)
            run(start, -1, 1);
    }
    // Draws the line as two halves that meet at the centre. Each end is transformed on its own, so
    // with follow-axes the line still passes through the transformed centre even where the formula
    // would bend it.
    void diameter(double a_deg, double len, double cx, double cy) const
    {
        const double a = a_deg * kDeg, c = std::cos(a), s = std::sin(a);
        auto half = [&](double x1, double y1, double x2, double y2) {
            float X1 = static_cast<float>(x1), Y1 = static_cast<float>(y1);
            float X2 = static_cast<float>(x2), Y2 = static_cast<float>(y2);
            transform(X1, Y1);
            transform(X2, Y2);
            // Clipping comes after transform because the rectangle is compared with transformed
            // points. The call may exchange the two ends, which makes no difference to a single
            // segment.
            if (Ard_clip_line(&X1, &Y1, &X2, &Y2))
                send({dev_x(X1), dev_y(Y1), dev_x(X2), dev_y(Y2)}, p.color_az);
        };
        half(cx - len * c, cy - len * s, cx, cy);
        half(cx, cy, cx + len * c, cy + len * s);
    }
    void label(double a_deg, double d, double cx, double cy, const char *text, double angle, int just,
               int color, double height) const
    {
        float x = static_cast<float>(cx + d * std::cos(a_deg * kDeg));
        float y = static_cast<float>(cy + d * std::sin(a_deg * kDeg));
        transform(x, y);
        // Only the anchor point is tested: a label anchored outside is dropped whole, and one
        // anchored inside may still extend over the edge.
        if (!inside(x, y))
            return;
        const FilteredText t(text);
        L.dev.text(L.dev.user, dev_x(x), dev_y(y), t.c_str(), just, TEXT_SMALL, angle, height * my_magnify_x,
                   height * my_magnify_y, color);
    }
};

// "%g" of a value, with the degree mark in PostScript.
void value_text(char *out, size_t size, double v, bool degree)
{
    // The six significant digits of %g hide the rounding error that builds up in the stepped
    // loops: 0.1 added three times still prints as 0.3.
    std::snprintf(out, size, degree ? "%g^o" : "%g", v);
}

}  // namespace

// Sets the rectangle shared by Circ::inside and Ard_clip_line, so it must be called before either
// is used. The low bounds must not exceed the high ones, or no point counts as inside.
void Ard_set_circular_clip(float lox, float loy, float hix, float hiy)
{
    cir_loX = lox;
    cir_loY = loy;
    cir_hiX = hix;
    cir_hiY = hiy;
}

// Picks the text justification code for a label at azimuth a, with separate codes for the four
// axis directions and the quadrants between them: 0 gives 1, 45 gives 8, 90 gives 7, 135 gives 6.
// Negative angles occur when the azimuth runs clockwise.
int posit_circ(double a)
{
    if (a == 0)
        return 1;
    if (a == 90 || a == -270)
        return 7;
    if (a == 180)
        return 5;
    if (a == 270 || a == -90)
        return 3;
    if (a > 0 && a < 90)
        return 8;
    if (a > 90 && a < 180)
        return 6;
    if (a > 180 && a < 270)
        return 4;
    if (a > 270)
        return 2;
    if (a > -90 && a < 0)
        return 2;
    if (a >= -180 && a < -90)
        return 4;
    if (a > -270 && a < -180)
        return 6;
    // Angles below -270 arrive here: -300 is the same direction as 60 and gets the same code.
    return 8;
}

// Clips a segment in place to the rectangle of Ard_set_circular_clip and returns 1 when there is
// something to draw. Ends that were cut come back ordered by x, or by y on a vertical line. After
// a 0 the coordinates must not be used, as the slanted case may already have overwritten them.
int Ard_clip_line(float *px1, float *py1, float *px2, float *py2)
{
    float x1 = *px1, y1 = *py1, x2 = *px2, y2 = *py2;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    auto in = [](float x, float y) { return x >= cir_loX && x <= cir_hiX && y >= cir_loY && y <= cir_hiY; };
    if (in(x1, y1) && in(x2, y2))
        return 1;
    // Rejects segments whose ends both lie beyond the same side. The cases below rely on this: a
    // horizontal line that gets past it is within the Y range, and a vertical one is within the X
    // range.
    if (x2 <= cir_loX || x1 >= cir_hiX || (y1 < cir_loY && y2 < cir_loY) || (y1 > cir_hiY && y2 > cir_hiY))
        return 0;
    int result = 1;
    // Horizontal and vertical lines are handled apart because the slanted case divides by the X
    // difference and by the slope.
    if (y1 == y2) {
        x1 = std::max(x1, cir_loX);
        x2 = std::min(x2, cir_hiX);
    } else if (x1 == x2) {
        if (y1 > y2)
            std::swap(y1, y2);
        y1 = std::max(y1, cir_loY);
        y2 = std::min(y2, cir_hiY);
    } else {
        const double m = (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
        const double b = y1 - x1 * m;
        auto y_at = [&](double x) { return static_cast<float>(b + x * m); };
        auto x_at = [&](double y) { return static_cast<float>((y - b) / m); };
        // An end beyond the top or bottom edge slides along the line onto it.
        auto onto_low = [&](float &x, float &y) {
            if (y < cir_loY) {
                y = cir_loY;
                x = x_at(y);
            }
        };
        auto onto_high = [&](float &x, float &y) {
            if (y > cir_hiY) {
                y = cir_hiY;
                x = x_at(y);
            }
        };
        // The first end is already inside, so only the second one moves. The next branch is the
        // mirror case.
        if (x1 >= cir_loX && y1 >= cir_loY && y1 <= cir_hiY) {
            if (x2 > cir_hiX) {
                x2 = cir_hiX;
                y2 = y_at(x2);
            }
            onto_high(x2, y2);
            onto_low(x2, y2);
        } else if (x2 <= cir_hiX && y2 >= cir_loY && y2 <= cir_hiY) {
            if (x1 < cir_loX) {
                x1 = cir_loX;
                y1 = y_at(x1);
            }
            onto_low(x1, y1);
            onto_high(x1, y1);
        } else {
            // Both ends are outside, so the line is cut at the left and right edges and then slid
            // onto the top or bottom. In a 0..10 square, (1,-5)-(9,15) has slope 2.5, is taken to
            // y = -7.5 at x = 0 and 17.5 at x = 10, and ends as (3,0)-(7,10).
            x1 = cir_loX;
            y1 = y_at(x1);
            onto_low(x1, y1);
            onto_high(x1, y1);
            x2 = cir_hiX;
            y2 = y_at(x2);
            onto_high(x2, y2);
            onto_low(x2, y2);
            // A line that passes outside a corner leaves its cut ends outside: in the same square,
            // (-2,9)-(4,15) slides to x = -1 at y = 10 and gives 0.
            result = in(x1, y1) && in(x2, y2) ? 1 : 0;
        }
    }
    *px1 = x1;
    *py1 = y1;
    *px2 = x2;
    *py2 = y2;
    return result;
}

// Overwrites centre and radius whether or not they were set, unlike DrawGridCircular, which fills
// in only missing ones. An X range of -5 to 15 gives centre 5 and radius 10; without a current
// target nothing changes.
void xplot_default_circ()
{
    const LocalWindow *L = gra_win_info;
    if (!L)
        return;
    PolarSettings &p = GRWIN->polar;
    float lox = L->ps_low_x, hix = L->ps_high_x, loy = L->ps_low_y, hiy = L->ps_high_y;
    if (p.follow_axes) {
        lox = L->low_x;
        hix = L->high_x;
        loy = L->low_y;
        hiy = L->high_y;
    }
    p.center_x = (lox + hix) / 2;
    p.center_y = (loy + hiy) / 2;
    p.radius = (hix - lox) / 2;
}

namespace {

// The circles, diameters and labels of a polar grid, drawn through c around
// (cx, cy) with radius R.
struct PolarGrid {
    // References to objects owned by the caller, so a PolarGrid must not outlive the drawing call
    // that builds it.
    const Circ &c;
    const PolarSettings &p;
    double R, cx, cy;
    double pos;              // azimuth of the radial labels
    double text_r;           // their angle
    int just_r;              // their justification
    double hr, ha;           // heights of the radial and azimuth labels
    bool ps;                 // PostScript: degree signs in the labels
    bool clockwise;          // azimuth runs clockwise
    bool left_origin;        // azimuth 0 on the left

    // A circle of radius r and, with a text, its label.
    void circle(double r) const { c.ellipse(cx, cy, r, r); }
    void radial_label(double r, const char *text) const
    {
        c.label(pos, r, cx, cy, text, text_r, just_r, p.color_r, hr);
    }
    // The label sits on the outer circle with level text, and its justification follows the
    // azimuth. The caller has already negated a for a clockwise grid.
    void azimuth_label(double a, const char *text) const
    {
        c.label(a, R, cx, cy, text, 0, posit_circ(a), p.color_az, ha);
    }
};

// A step of thousands of circles is a picture no one reads; the bounds
// keep a tiny step from running away.
constexpr int kMaxSteps = 10000;

bool list_entry(const float *list, int i) { return list && list[i] != ARD_MISSING; }

// Circles of the view angles delta_theta, 2 delta_theta, ... below 90
// degrees (radius R sin theta), labelled every step_r-th.
void theta_step_circles(const PolarGrid &G)
{
    const PolarSettings &p = G.p;
    const double d = std::fabs(p.delta_theta);
    // Written as a negated test so that a NaN step is refused along with zero and steps of 90 or
    // more.
    if (!(d > 0 && d < 90))
        return;
    // With a step of 30 the circles have radii 0.5 R and 0.866 R; 90 is left out because it is the
    // outer circle, which DrawGridCircular has already drawn.
    for (int k = 1; k * d < 90 && k < kMaxSteps; ++k)
        G.circle(G.R * std::sin(k * d * kDeg));
    if (p.no_label_r)
        return;
    char text[64];
    int n = 0;
    for (double t = d; t < 90 && n < kMaxSteps; t += p.step_r * d, ++n) {
        // Without the upper view the angle is counted from the opposite pole, so the circle at 30
        // is labelled 150.
        value_text(text, sizeof text, p.upper_view ? t : 180 - t, G.ps);
        G.radial_label(G.R * std::sin(t * kDeg), text);
    }
}

// Circles of radius delta_radius, 2 delta_radius, ... below R, labelled
// every step_r-th.
void radius_step_circles(const PolarGrid &G)
{
    const PolarSettings &p = G.p;
    const double d = std::fabs(p.delta_radius);
    if (!(d > 0))
        return;
    // Radii are used as they are, without the sine of the view-angle circles: R = 10 and a step of
    // 3 give circles at 3, 6 and 9.
    for (int k = 1; k * d < std::fabs(G.R) && k < kMaxSteps; ++k)
        G.circle(k * d);
    if (p.no_label_r || !(d < G.R))
        return;
    char text[64];
    int n = 0;
    for (double r = d; r < G.R && n < kMaxSteps; r += p.step_r * d, ++n) {
        value_text(text, sizeof text, r, false);
        G.radial_label(r, text);
    }
}

// Diameters every delta_phi degrees, and azimuth labels around the circle
// every step_az-th.
void phi_step_diameters(const PolarGrid &G)
{
    const PolarSettings &p = G.p;
    const double d = std::fabs(p.delta_phi);
    if (!(d > 0))
        return;
    int n = 0;
    // Half a turn is enough because each diameter also covers phi + 180: a step of 30 draws 6
    // diameters, while the label loop below goes all the way round and writes 12 labels at step_az
    // 1.
    for (double phi = 0; phi < 180 && n < kMaxSteps; phi += d, ++n)
        G.c.diameter(G.clockwise ? -phi : phi, G.R, G.cx, G.cy);
    if (p.no_label_az)
        return;
    char text[64];
    n = 0;
    for (double phi = 0; phi < 360 && n < kMaxSteps; phi += p.step_az * d, ++n) {
        // Only the number shown changes, not its place: with the origin on the left, the label at
        // 30 reads 210 and the one at 210 reads 30.
        const double shown = G.left_origin ? (phi < 180 ? phi + 180 : phi - 180) : phi;
        value_text(text, sizeof text, shown, G.ps);
        G.azimuth_label(G.clockwise ? -phi : phi, text);
    }
}

// The circles, and diameters, of the user's own lists of view angles,
// radii and azimuths, labelled every step_r-th (step_az-th) entry.
void listed_circles(const PolarGrid &G)
{
    const PolarSettings &p = G.p;
    char text[64];
    if (p.theta) {
        for (int i = 0; i < kListSize; ++i)
            if (list_entry(p.theta, i))
                G.circle(G.R * std::sin(p.theta[i] * kDeg));
        // Labels go by slot number, so a missing entry still counts: with step_r 2, slots 0, 2, 4
        // and so on are considered, whatever the gaps between them.
        if (!p.no_label_r)
            for (int i = 0; i < kListSize; i += p.step_r)
                if (list_entry(p.theta, i)) {
                    value_text(text, sizeof text, p.theta[i], G.ps);
                    G.radial_label(G.R * std::sin(p.theta[i] * kDeg), text);
                }
    }
    if (p.radius_list) {
        // Listed radii are not compared with R, so a circle larger than the outer one is drawn
        // too, as far as the clipping rectangle allows.
        for (int i = 0; i < kListSize; ++i)
            if (list_entry(p.radius_list, i))
                G.circle(p.radius_list[i]);
        if (!p.no_label_r)
            for (int i = 0; i < kListSize; i += p.step_r)
                if (list_entry(p.radius_list, i)) {
                    value_text(text, sizeof text, p.radius_list[i], false);
                    G.radial_label(p.radius_list[i], text);
                }
    }
    if (p.phi) {
        for (int i = 0; i < kListSize; ++i)
            if (list_entry(p.phi, i))
                G.c.diameter(G.clockwise ? -p.phi[i] : p.phi[i], G.R, G.cx, G.cy);
        if (!p.no_label_az)
            for (int i = 0; i < kListSize; i += p.step_az)
                if (list_entry(p.phi, i)) {
                    value_text(text, sizeof text, p.phi[i], G.ps);
                    G.azimuth_label(G.clockwise ? -p.phi[i] : p.phi[i], text);
                }
    }
}

}  // namespace

// Sets the clipping rectangle, completes the settings, draws the outer circle and then each family
// of circles and diameters that is switched on. The postscript flag affects only the degree marks
// in the labels.
void DrawGridCircular(LocalWindow *target, int postscript)
{
    if (!target)
        return;
    GraphWindow &g = *GRWIN;
    PolarSettings &p = g.polar;
    if (!p.drawn)
        return;
    LocalWindow &L = *target;
    float lox = L.ps_low_x, hix = L.ps_high_x, loy = L.ps_low_y, hiy = L.ps_high_y;
    if (p.follow_axes) {
        // On a logarithmic axis transform yields decimal logarithms, so the rectangle has to stay
        // in plot space there.
        if (g.axis[AXIS_Y].type != AXIS_LOG) {
            loy = L.low_y;
            hiy = L.high_y;
        }
        if (g.axis[AXIS_X].type != AXIS_LOG) {
            lox = L.low_x;
            hix = L.high_x;
        }
    }
    Ard_set_circular_clip(lox, loy, hix, hiy);
    // Values filled in here are written to the window's own settings, not to a local copy, so they
    // stay set after the drawing.
    if (unset(p.center_x))
        p.center_x = (lox + hix) / 2;
    if (unset(p.center_y))
        p.center_y = (loy + hiy) / 2;
    if (unset(p.radius))
        p.radius = (hix - lox) / 2;
    // A step below 1 must not get through: the list loops advance their index by step_r and
    // step_az and would never end with 0.
    if (p.step_r < 1)
        p.step_r = 1;
    if (p.step_az < 1)
        p.step_az = 1;
    const double R = p.radius, cx = p.center_x, cy = p.center_y;
    if (R == 0 || !std::isfinite(R) || !std::isfinite(cx) || !std::isfinite(cy))
        return;
    const Circ c{L, g, p};
    c.ellipse(cx, cy, R, R);

    // The angle pos - 90 makes radial labels level at azimuth 90. The last digit of orientation
    // selects the clockwise direction and the tens digit the left origin, so 1 is clockwise only,
    // 10 is left origin only and 11 is both.
    const PolarGrid G{.c = c,
                      .p = p,
                      .R = R,
                      .cx = cx,
                      .cy = cy,
                      .pos = p.label_pos,
                      .text_r = static_cast<double>(p.label_pos) - 90,
                      .just_r = posit_circ(p.label_pos),
                      .hr = p.height_r > 0 ? p.height_r : 1,
                      .ha = p.height_az > 0 ? p.height_az : 1,
                      .ps = postscript != 0,
                      .clockwise = p.orientation % 10 == 1,
                      .left_origin = (p.orientation / 10) % 10 == 1};
    if (!unset(p.delta_theta))
        theta_step_circles(G);
    if (!unset(p.delta_radius))
        radius_step_circles(G);
    if (!unset(p.delta_phi))
        phi_step_diameters(G);
    // The user's lists are drawn in addition to the stepped families, not in place of them.
    listed_circles(G);
}
