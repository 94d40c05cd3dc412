// Window numbers, the current drawing target, the coordinate set-up of
// drawing targets, content tests and annotation-only windows (headless
// half of the plot-window registry).
#include "draw/windows.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/axis_formula.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/ticks.h"
#include "model/view3d.h"

#include <initializer_list>
#include <cfloat>
#include <cmath>

// X window of each window number. Zero marks a free number, and entry 0 is never handed out.
unsigned long xplot_windows[12];
// Data limits of the target set up last, in entries 1 to 4: low x, low y, high x, high y.
float BOX_EXTR[5];

namespace {

// The target attached last to each window number's plot window.
LocalWindow *window_targets[ARD_MAXWIN];

// v clamped into single precision: magnitudes above FLT_MAX become
// FLT_MAX, non-zero magnitudes below FLT_MIN become FLT_MIN, sign kept.
float single_range(double v)
{
    // Zero passes unchanged, and a NaN fails both tests and comes out as a NaN.
    double a = std::fabs(v);
    if (a > FLT_MAX)
        return v < 0 ? -FLT_MAX : FLT_MAX;
    if (a != 0.0 && a < FLT_MIN)
        return v < 0 ? -FLT_MIN : FLT_MIN;
    return static_cast<float>(v);
}

// Widens [lo, hi] by the fit-frame margin.
void widen(float &lo, float &hi)
{
    // Works in double so that the difference of two large floats cannot overflow. A range 0 to 10
    // gets a margin of 0.5 and becomes -0.5 to 10.5. An empty range still gets some width: 4 to 4
    // becomes 2 to 6, and 0 to 0 becomes -0.5 to 0.5.
    double l = lo, h = hi, m;
    if (h != l)
        m = (h - l) / 20.0;
    else {
        m = std::fabs(h) / 2.0;
        if (m < 0.5)
            m = 0.5;
    }
    lo = single_range(l - m);
    hi = single_range(h + m);
}

float log_or_zero(float v) { return v > 0.0f ? std::log10(v) : 0.0f; }

// One axis of a target: data limits and plot-space limits from the range
// lo..hi and the axis settings of record A. other_lo/other_hi and the
// flag is_y feed the two-variable formula evaluation.
void axis_setup(GraphWindow &A, int axis, float lo, float hi, float xlo, float xhi, float ylo,
                float yhi, float &data_lo, float &data_hi, float &ps_lo, float &ps_hi)
{
    // A reference into the record, not a copy: the formula case can change the axis type and clear
    // the domain limits for later drawings too.
    AxisSettings &ax = A.axis[axis];
    float &D1 = axis == AXIS_X ? A.DOMAINX1 : A.DOMAINY1;
    float &D2 = axis == AXIS_X ? A.DOMAINX2 : A.DOMAINY2;
    ps_lo = lo;
    ps_hi = hi;
    switch (ax.type) {
    case AXIS_LOG:
        // A logarithm needs positive limits. The low end is mended first because the high end may
        // be built on it: -5 to 0 becomes 0.1 to 0.2.
        if (lo <= 0.0f)
            lo = 0.1f;
        if (hi <= 0.0f)
            hi = lo + 0.1f;
        data_lo = lo;
        data_hi = hi;
        ps_lo = log_or_zero(lo);
        ps_hi = log_or_zero(hi);
        // The margin is taken in decades, and the data limits are then recomputed to match. Limits
        // 1 to 100 are 0 to 2 in plot space, widen to -0.1 to 2.1, and give data limits of about
        // 0.79 and 126.
        if (A.fit_frame) {
            widen(ps_lo, ps_hi);
            data_lo = single_range(std::pow(10.0, ps_lo));
            data_hi = single_range(std::pow(10.0, ps_hi));
        }
        return;
    case AXIS_FORMULA: {
        // The data limits stay in input units, while the plot-space limits hold values of the
        // formula. The fit-frame margin below therefore touches only the latter.
        data_lo = lo;
        data_hi = hi;
        bool evaluate = true;
        // Two user limits in rising order replace the evaluation altogether. If they are equal or
        // reversed, both are cleared in the record and the formula is evaluated as if none had
        // been given.
        if (D1 != ARD_MISSING && D2 != ARD_MISSING) {
            if (D1 >= D2) {
                D1 = D2 = ARD_MISSING;
            } else {
                ps_lo = D1;
                ps_hi = D2;
                evaluate = false;
            }
        }
        if (evaluate) {
            float mn = ps_lo, mx = ps_hi;
            // A formula that passes plot_axis_chexkxy is evaluated over the ranges of both axes,
            // any other over this axis's range alone.
            int ok = plot_axis_chexkxy(ax.formula)
                         ? plot_axis_limitXY(ax.formula, xlo, xhi, ylo, yhi, &mn, &mx)
                         : plot_axis_limit(ax.formula, lo, hi, &mn, &mx);
            if (ok) {
                ps_lo = mn;
                ps_hi = mx;
            } else {
                // The results went into mn and mx, so after a failure the plot-space limits are
                // still lo and hi, which suits the linear type set here.
                ax.type = AXIS_LINEAR;
            }
            if (ax.type == AXIS_FORMULA) {
                // At most one of the two limits is set at this point. It counts only if it leaves
                // a range: with values 0 to 10, a low limit of 3 gives 3 to 10, and one of 12 is
                // ignored.
                if (D1 != ARD_MISSING && D1 < ps_hi)
                    ps_lo = D1;
                if (D2 != ARD_MISSING && D2 > ps_lo)
                    ps_hi = D2;
            }
        }
        if (A.fit_frame)
            widen(ps_lo, ps_hi);
        return;
    }
    case AXIS_TIME:
    case AXIS_DEGREES:
        // Limits arrive packed as D.MMSS, so 1.30 becomes 1.5. This has to precede the margin,
        // which is computed on decimal values.
        plot_axis_dec(&ps_lo);
        plot_axis_dec(&ps_hi);
        [[fallthrough]];
    default:
        if (A.fit_frame)
            widen(ps_lo, ps_hi);
        data_lo = ps_lo;
        data_hi = ps_hi;
        return;
    }
}

}  // namespace

// ---- Window numbers -----------------------------------------------------

int new_windownum()
{
    // Nothing is reserved here: the same number comes back until an X window is stored for it.
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (xplot_windows[n] == 0)
            return n;
    return -1;
}

int nr_windownum()
{
    int count = 0;
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (xplot_windows[n] != 0)
            ++count;
    return count;
}

int get_windownumNofind(unsigned long xwin)
{
    // Zero marks free entries, so a search for it would report a free number as a window.
    if (xwin == 0)
        return -1;
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (xplot_windows[n] == xwin)
            return n;
    return -1;
}

int get_windownum(unsigned long xwin)
{
    int n = get_windownumNofind(xwin);
    // Switches the current target but not the current window number, which is what set_windownum
    // does.
    if (n > 0 && window_targets[n])
        gra_win_info = window_targets[n];
    return n;
}

void set_windownum(unsigned long xwin)
{
    int n = get_windownumNofind(xwin);
    if (n < 0)
        return;
    // The controls of the old window are dealt with while windownum still names it, so this must
    // come before the switch. The validity test covers the case of no usable current window.
    if (windownum != n && Ard_valid_window(windownum))
        shell_hooks.map_controls(windownum, 0);
    Ard_set_current_window(n);
    shell_hooks.map_controls(n, 1);
    if (window_targets[n])
        gra_win_info = window_targets[n];
}

LocalWindow *Ard_window_target(int w) { return Ard_valid_window(w) ? window_targets[w] : nullptr; }

void Ard_attach_window_target(int w, LocalWindow *target)
{
    // Only the pointer is kept and nothing is freed here, so the owner must attach another target
    // or null before it destroys this one.
    if (Ard_valid_window(w))
        window_targets[w] = target;
}

// ---- Drawing-target set-up ----------------------------------------------

void Ard_init_window(LocalWindow *L, double x0, double y0, double x1, double y1, int window)
{
    if (!L || !Ard_valid_window(window))
        return;
    GraphWindow &A = GRAPH[window];
    float xlo, xhi, ylo, yhi;
    // An empty or reversed range falls back to Bound_box, separately for x and y. Bound_box holds
    // low x, low y, high x, high y.
    if (x1 > x0) {
        xlo = single_range(x0);
        xhi = single_range(x1);
    } else {
        xlo = single_range(Bound_box[0]);
        xhi = single_range(Bound_box[2]);
    }
    if (y1 > y0) {
        ylo = single_range(y0);
        yhi = single_range(y1);
    } else {
        ylo = single_range(Bound_box[1]);
        yhi = single_range(Bound_box[3]);
    }
    // Both calls get the unwidened ranges of both axes, so a formula in x and y does not depend on
    // which axis is set up first.
    axis_setup(A, AXIS_X, xlo, xhi, xlo, xhi, ylo, yhi, L->low_x, L->high_x, L->ps_low_x,
               L->ps_high_x);
    axis_setup(A, AXIS_Y, ylo, yhi, xlo, xhi, ylo, yhi, L->low_y, L->high_y, L->ps_low_y,
               L->ps_high_y);
    BOX_EXTR[1] = L->low_x;
    BOX_EXTR[2] = L->low_y;
    BOX_EXTR[3] = L->high_x;
    BOX_EXTR[4] = L->high_y;
}

// ---- Window proportions -------------------------------------------------

int xplot_proportion_size(int W, int H, int a, int b, int *new_width, int *new_height)
{
    if (W <= 0 || H <= 0 || a <= 0 || b <= 0)
        return 0;
    // The cap at a million comes before the conversion because a double beyond the range of int
    // has no defined conversion. The result lies between 300 and 700.
    auto clamp = [](double v) {
        int i = v > 1e6 ? 1000000 : static_cast<int>(v);
        return i > 700 ? 700 : (i < 300 ? 300 : i);
    };
    int nw, nh;
    // A square takes the smaller side without the 300 to 700 bounds, so 800 by 600 becomes 600 by
    // 600.
    if (a == b) {
        nw = nh = W > H ? W : H;
    } else if (a > b) {
        double r = static_cast<double>(a) / b;
        // A ratio less than 0.5 off counts as good enough. For 600 by 400 and a wanted 2:1 the
        // difference is exactly 0.5, so the size changes: 1200 is cut to 700, and the height
        // follows from that as 350.
        if (std::fabs(static_cast<double>(W) / H - r) < 0.5)
            return 0;
        nw = clamp(W * r);
        nh = clamp(nw / r);
    } else {
        double r = static_cast<double>(b) / a;
        if (std::fabs(static_cast<double>(H) / W - r) < 0.5)
            return 0;
        // Here the width is fixed first and the height derived from it: 600 by 600 with a wanted
        // 1:2 gives 300 by 600.
        nw = clamp(H / r);
        nh = clamp(nw * r);
    }
    if (nw == W && nh == H)
        return 0;
    *new_width = nw;
    *new_height = nh;
    return 1;
}


// ---- Content tests ------------------------------------------------------

int is_a_domap(int w) { return Ard_valid_window(w) ? GRAPH[w].mapping.shown : 0; }

int is_a_surface(int w) { return Ard_valid_window(w) && GRAPH[w].mapping.attached ? 1 : 0; }

int is_just_a_curve(int c, int w)
{
    return Ard_valid_window(w) && Ard_valid_slot(c) && GRAPH[w].exist[c] ? 1 : 0;
}

int is_a_maskcurve(int c, int w)
{
    return is_just_a_curve(c, w) && !GRAPH[w].shown[c] ? 1 : 0;
}

int is_a_curve(int c, int w)
{
    return is_just_a_curve(c, w) && GRAPH[w].shown[c] ? 1 : 0;
}

int is_a_curveMAJIC(int c, int w)
{
    if (!is_a_curve(c, w))
        return 0;
    const CurveData &d = GRAPH[w].curves[c];
    // The count is tested before the first point is read, so a curve holding no points is never
    // indexed.
    return d.held > 0 && d.X[0] != ARD_MISSING && d.Y[0] != ARD_MISSING ? 1 : 0;
}

int is_rainbow_box(int w)
{
    if (!Ard_valid_window(w))
        return 0;
    const GraphWindow &g = GRAPH[w];
    // Differing x ends mean that the bar has been placed. The box needs shown labels as well to
    // count.
    if (g.bar.x1 != g.bar.x2)
        return 1;
    return g.box.x1 != g.box.x2 && g.box_labels.shown && g.box_labels.count > 0 ? 1 : 0;
}

int nothing_to_draw(int w)
{
    // An invalid number gets the same answer as a window with content, so callers leave it alone.
    if (!Ard_valid_window(w))
        return 0;
    const GraphWindow &g = GRAPH[w];
    if (get_emptywin(w) != 0 || is_rainbow_box(w) || g.polar.drawn)
        return 0;
    // Any occupied slot counts, legend texts included.
    for (const Annotation &a : g.annot)
        if (a.kind != ARD_FREE)
            return 0;
    return 1;
}

// ---- Annotation-only windows --------------------------------------------

static void init_empty_window(int w, bool force)
{
    if (!Ard_valid_window(w))
        return;
    if (!force && !nothing_to_draw(w))
        return;
    xplot_limit(w, 0.0, 1.0, 0.0, 1.0);
    // Ard_init_window falls back to Bound_box when it is given no range, so it must agree with the
    // limits just set.
    Bound_box[0] = Bound_box[1] = 0.0f;
    Bound_box[2] = Bound_box[3] = 1.0f;
    GraphWindow &g = GRAPH[w];
    for (AxisSettings &a : g.axis)
        a.no_label = 0;
    for (int i : {AXIS_X, AXIS_Y}) {
        g.axis[i].grid = 12;
        g.axis[i].type = AXIS_LINEAR;
        // A step of 0 asks the step chooser for an automatic one.
        g.axis[i].tick_step = 0.0f;
    }
    g.frame = 0;
    // With the margin on, the unit square would be widened to -0.05 to 1.05.
    g.fit_frame = 0;
    xplot_title(w, "@Annotation window");
    g.xunits[0] = 0;
    g.yunits[0] = 0;
    RealComputedSurface[w].mapped_low = 0.0f;
    RealComputedSurface[w].mapped_high = 256.0f;
    // The redraw comes last so that it sees all the settings made above.
    xplot_redrawindow(w);
}

void xplot_init_empty_window(int w) { init_empty_window(w, false); }

void xplot_init_empty_window_force(int w) { init_empty_window(w, true); }
