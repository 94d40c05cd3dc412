// The plot geometry table, the extra-axis side flags and the drawing of
// one extra axis.
#include "draw/extra_axes.h"

#include "base/hooks.h"
#include "draw/annot_geometry.h"
#include "draw/axes_draw.h"
#include "draw/axis_formula.h"
#include "draw/graph.h"
#include "draw/graph_internal.h"
#include "draw/layout.h"
#include "draw/markup.h"
#include "draw/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Keeps the plot margins and the flags for sides that carry an extra axis, and draws one such
// axis. switch_axis derives flags and margins from the current window's annotations. DrawExtraAxis
// settles the value range, places the axis line on the frame or where the pointer drew it, and
// only then sets the shared scale (rmin, rmax, mix, may and the units per pixel) through which
// computed labels and ticks find their pixels. Labels come before the title, which needs their
// longest length and the power of ten they leave out.
float X_pos[11];
int ax_l, ax_r, ax_t, ax_b;

void Ard_reset_X_pos()
{
    // Reference width, left, right, top and bottom margins.
    static const float standalone[5] = {580.0f, 80.0f, 10.0f, 60.0f, 60.0f};
    static const float server[5] = {512.0f, 70.0f, 15.0f, 70.0f, 70.0f};
    const float *init = shell_hooks.is_server_build() ? server : standalone;
    // Entries 5 to 10 become zero; only the first five have starting values.
    std::fill(X_pos, X_pos + 11, 0.0f);
    std::copy(init, init + 5, X_pos);
}

namespace {
// X_pos holds the program's values before any start-up code runs (the
// shell puts them back once it has filled the hooks, whichever of the two
// runs first).
const bool x_pos_ready = (Ard_reset_X_pos(), true);
}

int check_axis(int side)
{
    // Reads the current window through GRWIN and windownum, so both must be set before the call.
    const GraphWindow &g = *GRWIN;
    for (const Annotation &a : g.annot) {
        if (!Ard_is_axis_kind(a.kind))
            continue;
        // For an axis annotation, size is the index of its patch, so it is checked before it is
        // used as one.
        if (a.window != windownum || a.size >= ARD_MAXPATCH)
            continue;
        if (g.patch[a.size].side == side)
            return 1;
    }
    return 0;
}

void switch_axis()
{
    // Side 2, an axis drawn with the pointer, has no flag and takes no margin.
    ax_r = check_axis(0);
    ax_t = check_axis(1);
    ax_l = check_axis(3);
    ax_b = check_axis(4);
    // Written in both cases, so removing the last axis of a side gives its margin back. The left
    // and bottom margins do not depend on their flags.
    X_pos[2] = ax_r ? 50.0f : 10.0f;
    X_pos[3] = ax_t ? 90.0f : 60.0f;
}

// ---- Drawing one extra axis --------------------------------------------

float rmin, rmax;
// Device position of the rmin end of the axis; mix serves horizontal axes and may vertical ones.
int mix, may;
// Only the factor of the axis's own direction is set; the other is 0 and must not be divided by.
float tmp_XUnitsPerPixel, tmp_YUnitsPerPixel;

bool Ard_empty_range(float lo, float hi)
{
    // The difference is relative to hi, so 100 and 100.00001 count as equal. The negated
    // comparison also makes 0 to 0 empty, since 0 / 0 is NaN.
    return !(std::fabs(lo - hi) / std::fabs(hi) >= 1e-6f);
}

// Logarithmic limits are replaced in place by their exponents, while formula limits stay in axis
// values and only rmin and rmax move to plot space. Callers must go on with the returned type,
// because a formula without usable limits falls back to linear.
int Ard_extra_axis_range(int type, float *lo, float *hi, char *formula)
{
    if (type == AXIS_LOG) {
        // The low limit is repaired first because the high one may build on it: -5 to 0 becomes
        // 0.1 to 0.2, and so about -1 to -0.7 after the logarithm.
        if (*lo <= 0.0f)
            *lo = 0.1f;
        if (*hi <= 0.0f)
            *hi = *lo + 0.1f;
        *lo = static_cast<float>(std::log10(static_cast<double>(*lo)));
        *hi = static_cast<float>(std::log10(static_cast<double>(*hi)));
    }
    rmin = *lo;
    rmax = *hi;
    if (type == AXIS_FORMULA && !plot_axis_limit(formula, *lo, *hi, &rmin, &rmax))
        type = AXIS_LINEAR;
    return type;
}

void Ard_extra_axis_fit_frame()
{
    if (!GRWIN->fit_frame)
        return;
    const double span = static_cast<double>(rmax) - rmin;
    // Adds 5 % at each end: 0 to 10 becomes -0.5 to 10.5. A reversed range has a negative span and
    // pad, so it widens as well. The caller's lo and hi are not touched, which keeps ticks inside
    // the original range.
    double pad = span / 20;
    // A single value still needs some width: 4 becomes 2 to 6, and 0 becomes -0.5 to 0.5.
    if (span == 0)
        pad = std::max(std::fabs(static_cast<double>(rmax)) / 2, 0.5);
    rmin = test_flt(rmin - pad);
    rmax = test_flt(rmax + pad);
}

namespace {

// Orientations: the side the labels are on.
enum { ON_RIGHT = 0, ON_TOP = 1, ON_LEFT = 3, ON_BOTTOM = 4 };

bool horizontal(int orientation) { return orientation == ON_TOP || orientation == ON_BOTTOM; }

// Label justification by angle a (0..360) and orientation; the bounds are
// inclusive.
int label_just(int orientation, float a)
{
    struct Row {
        float bound;
        int just;
    };
    // Each table wraps around: angles past the last bound get the same code as those up to the
    // first.
    static const Row below[] = {{25, 3}, {115, 5}, {165, 6}, {195, 7}, {255, 8}, {295, 1}, {335, 8}};
    static const Row left[] = {{45, 5}, {80, 6}, {110, 7}, {170, 8}, {190, 1}, {250, 8}, {300, 3}};
    static const Row above[] = {{25, 7}, {75, 8}, {115, 1}, {165, 8}, {195, 3}, {255, 4}, {295, 5}, {335, 6}};
    static const Row right[] = {{45, 1}, {80, 8}, {110, 3}, {170, 4}, {190, 5}, {250, 4}, {300, 7}};
    // The first bound not below the angle wins: for labels below the axis, 90 passes 25, stops at
    // 115 and gives 5.
    auto pick = [a](const Row *rows, int n, int otherwise) {
        for (int i = 0; i < n; ++i)
            if (a <= rows[i].bound)
                return rows[i].just;
        return otherwise;
    };
    switch (orientation) {
    case ON_BOTTOM: return pick(below, 7, 3);
    case ON_LEFT: return pick(left, 7, 5);
    case ON_TOP: return pick(above, 8, 7);
    default: return pick(right, 7, 1);
    }
}

// Holds references to the target and the annotation, so it must not outlive the drawing call. The
// placing methods rewrite the end points, orientation and tick, and the other methods rely on the
// result.
struct ExtraAxisDraw {
    LocalWindow &L;
    const Annotation &annot;
    int orientation;
    int x1, y1, x2, y2;
    int tick;           // tick length before magnification

    void segment(int a, int b, int c, int d, int dash) const
    {
        const int s[4] = {a, b, c, d};
        L.dev.seg(L.dev.user, 1, s, annot.width, SEG_FRAME, dash, annot.color, GRWIN->smooth_line);
    }
    void text(int x, int y, const char *converted, int just, double angle, float size) const
    {
        // A global that keeps this size after the call.
        magnify = size;
        L.dev.text(L.dev.user, x, y, converted, just, TEXT_AXIS, angle, size * my_magnify_x,
                   size * my_magnify_y, annot.color);
    }
    // Device position along the axis line of a plot-space value.
    int along(float p) const
    {
        // With rmin 0 and 0.02 units per pixel, value 1 passes 50.5 to Ard_device_coord, and the
        // result is added to mix. Vertical positions are subtracted instead, since device rows
        // grow downward.
        if (horizontal(orientation))
            return mix + Ard_device_coord((p - rmin) / tmp_XUnitsPerPixel + 0.5);
        return may - Ard_device_coord((p - rmin) / tmp_YUnitsPerPixel + 0.5);
    }
    // A tick of length n at position q, from the axis line into the plot.
    void tick_at(int q, int n) const
    {
        // Pointer-drawn axes have both ends on one line, so using y1 or y2, x1 or x2 makes no
        // difference for them.
        switch (orientation) {
        case ON_BOTTOM: segment(q, y1, q, y1 - n, 0); break;
        case ON_LEFT: segment(x1, q, x1 + n, q, 0); break;
        case ON_TOP: segment(q, y2, q, y2 + n, 0); break;
        default: segment(x2, q, x2 - n, q, 0); break;
        }
    }
    int long_tick() const
    {
        // Ticks run across the axis, so a horizontal axis scales them with the vertical
        // magnification.
        return static_cast<int>(1.8 * tick * (horizontal(orientation) ? my_magnify_y : my_magnify_x));
    }
    int short_tick() const
    {
        return static_cast<int>(tick * (horizontal(orientation) ? my_magnify_y : my_magnify_x));
    }
    // Places the axis along the line the pointer drew, with its line:
    // vertical or horizontal as the line runs most, labels on the side the
    // marker asks, ends in rising order.
    void place_along_pointer(float label_size)
    {
        const DeviceInfo &d = L.dev;
        // A line at exactly 45 degrees counts as horizontal.
        if (std::abs(y2 - y1) > std::abs(x2 - x1)) {
            tick = static_cast<int>(d.tick_length * 0.9);
            orientation = annot.marker == 0 ? ON_LEFT : ON_RIGHT;
            // Limits and end points are swapped together, so each value keeps its end of the line.
            // The ends may then run against the usual device direction; the sign of the units per
            // pixel takes care of that.
            if (rmin > rmax) {
                std::swap(rmin, rmax);
                std::swap(y1, y2);
            }
            // A slanted line is straightened through its first point.
            x2 = x1;
        } else {
            tick = static_cast<int>(d.legend_pad * 0.9);
            orientation = annot.marker == 0 ? ON_BOTTOM : ON_TOP;
            if (rmin > rmax) {
                std::swap(rmin, rmax);
                std::swap(x1, x2);
            }
            y2 = y1;
        }
        // Scaled by the label size here, unlike the ticks of an axis on the frame.
        tick = static_cast<int>(tick * label_size);
        if (horizontal(orientation))
            segment(x1, y1, x2, y1, 0);
        else
            segment(x1, y2, x1, y1, 0);
    }
    // Places the axis on its side of the plot frame, with its line; returns
    // the grid mode of the main axis of its direction.
    int place_on_frame(const GraphWindow &g)
    {
        // The end points passed in are replaced by the frame's edges; y1 is the bottom, as the
        // scale computation expects.
        x1 = L.left;
        x2 = L.right;
        y1 = L.bottom;
        y2 = L.top;
        if (horizontal(orientation)) {
            tick = L.dev.legend_pad;
            const int y = orientation == ON_TOP ? y2 : y1;
            segment(x1, y, x2, y, 0);
            return g.axis[AXIS_X].grid;
        }
        tick = L.dev.tick_length;
        const int x = orientation == ON_RIGHT ? x2 : x1;
        segment(x, y2, x, y1, 0);
        return g.axis[AXIS_Y].grid;
    }
    // The axis title beside the labels, the longest of which has longest
    // characters.
    void title(const char *converted, int longest, float label_size, float title_size) const
    {
        const DeviceInfo &d = L.dev;
        const int cw = d.axis_char_width, ch = d.axis_char_height;
        switch (orientation) {
        case ON_BOTTOM: {
            const int x = (x1 + x2) / 2;
            int y = y1 + static_cast<int>(2.0f * ch * label_size) + static_cast<int>(title_size * ch);
            // Keeps the title on the device: with y1 400, character height 12, label size 1 and
            // title size 1.5 it would sit at 442, but a height of 450 holds it at 432.
            y = std::min(y, d.area_height - static_cast<int>(title_size * ch));
            text(x, y, converted, JUST_CENTER_TOP, 0.0, title_size);
            break;
        }
        case ON_LEFT: {
            // The offset grows with the longest label, so the title clears it; a position beyond
            // the left edge is moved back to the border pad.
            int x = x1 - static_cast<int>((longest + 1) * cw * label_size * my_magnify_x);
            if (x < 0)
                x = d.border_pad;
            text(x, (y1 + y2) / 2, converted, JUST_CENTER_BOTTOM, 90.0, title_size);
            break;
        }
        case ON_TOP: {
            const int x = (x1 + x2) / 2;
            int y = y2 - static_cast<int>(2.0f * ch * label_size) - static_cast<int>(ch * title_size);
            text(x, std::max(y, 0), converted, JUST_CENTER_BOTTOM, 0.0, title_size);
            break;
        }
        default: {
            int x = x2 + static_cast<int>((longest + 3) * cw * label_size * my_magnify_x);
            if (x > d.area_width)
                x = d.area_width - cw;
            text(x, (y1 + y2) / 2, converted, JUST_CENTER_TOP, 90.0, title_size);
            break;
        }
        }
    }
    // The anchor and justification of a label at position q.
    void label_anchor(int q, float angle, int *x, int *y, int *just) const
    {
        const DeviceInfo &d = L.dev;
        // The justification tables start at 0, so -30 is looked up as 330.
        float a = angle < 0 ? angle + 360 : angle;
        *just = label_just(orientation, a);
        switch (orientation) {
        case ON_BOTTOM: *x = q, *y = y1 + d.axis_char_height; break;
        case ON_LEFT: *x = x1 - d.axis_char_width, *y = q; break;
        // Nearly level labels above the axis are raised by one character height; steeper ones
        // start at the line.
        case ON_TOP: *x = q, *y = a < 25 ? y2 - d.axis_char_height : y2; break;
        default: *x = x2 + d.axis_char_width, *y = q; break;
        }
    }
    // A label at position q.
    void label_at(int q, const char *converted, float angle, float size) const
    {
        int x, y, just;
        label_anchor(q, angle, &x, &y, &just);
        text(x, y, converted, just, angle, size);
    }
    // The box that label covers.
    TextBox label_box(int q, const char *converted, float angle, float size) const
    {
        // Uses the same anchor as label_at, so the box matches the label that would be drawn.
        int x, y, just;
        label_anchor(q, angle, &x, &y, &just);
        return Ard_text_box(L.dev, x, y, converted, just, TEXT_AXIS, angle, size * my_magnify_x, size * my_magnify_y);
    }
};

// Position on the axis of a value: through the axis formula on a formula
// axis.
float through_formula(int type, float v, char *formula)
{
    float p = v;
    // Tests the type passed in, not the patch's, which may still say formula after the fallback to
    // linear. The value fills both coordinates because the axis has only one variable.
    if (type == AXIS_FORMULA)
        xplot_convert_1(0, AXIS_FORMULA, v, v, &p, formula);
    return p;
}

// The labels of the axis: its free labels, or the computed ones at every
// label step's tick, with a long tick each where the pointer drew the axis
// (grid 12). Returns the length of the longest label; *exponent receives
// the power of ten the computed labels leave out.
int label_axis(const ExtraAxisDraw &ax, ExtraAxisPatch &patch, int type, float lo, float hi, float origin, int grid,
               bool mouse, float label_size, int *exponent)
{
    // Starts at 1, so the title is offset by at least one character even without labels.
    int longest = 1;
    // Free labels replace the computed ones entirely, and the exponent then stays as the caller
    // set it.
    if (patch.free.count > 0) {
        for (int i = 0; i < patch.free.count; ++i) {
            const float p = through_formula(type, patch.free.pos[i], patch.formula);
            int q;
            if (mouse) {
                q = ax.along(p);
            } else if (horizontal(ax.orientation)) {
                // On the frame, free labels follow the target's main scale, not the extra axis's
                // own, and those outside it are skipped.
                if (p < ax.L.ps_low_x || p > ax.L.ps_high_x)
                    continue;
                q = plot_to_device_x(&ax.L, p);
            } else {
                if (p < ax.L.ps_low_y || p > ax.L.ps_high_y)
                    continue;
                q = plot_to_device_y(&ax.L, p);
            }
            char raw[ARD_TITLE_LEN];
            Ard_free_label_text(raw, sizeof raw, patch.free, i, patch.format, false);
            const FilteredText t(raw);
            ax.label_at(q, t.c_str(), patch.label_angle, label_size);
            longest = std::max(longest, static_cast<int>(std::strlen(t.c_str())));
            if (grid == 12 && patch.tick_step != 0.0f)
                ax.tick_at(q, ax.long_tick());
        }
    } else if (patch.tick_step != 0.0f) {
        float step = 0;
        int label_step = patch.label_step;
        set_incr(type, lo, hi, patch.tick_step, &step, &label_step);
        if (!patch.no_label && label_step != 0) {
            int digits = 0;
            const float first = initGridLbl(lo, step, type, origin, label_step);
            // Must run before the loop, because WriteValue needs the exponent and the digits
            // chosen here for all labels alike.
            define_labelsize(static_cast<float>(label_step) * step, first, hi, exponent, type, &digits);
            char label[kLabelOut];
            // As on a main axis, a formula's crowded labels are thinned.
            LabelSpacing spacing(std::max(1, ax.L.dev.axis_char_width));
            Ard_for_each_tick(first, hi, step, [&](float v) {
                const int q = ax.along(through_formula(type, v, patch.formula));
                WriteValue(label, Ard_label_value(v, step), *exponent, type, digits, patch.format);
                // Other axis types do not consult the spacing. A label that is dropped does not
                // count towards the longest length.
                if (type != AXIS_FORMULA || spacing.take(ax.label_box(q, label, patch.label_angle, label_size))) {
                    ax.label_at(q, label, patch.label_angle, label_size);
                    longest = std::max(longest, static_cast<int>(std::strlen(label)));
                }
                // Drawn even where the label was left out.
                if (grid == 12)
                    ax.tick_at(q, ax.long_tick());
            });
        }
    }
    return longest;
}

}  // namespace

void DrawExtraAxis(LocalWindow *target, ExtraAxisPatch patch, Annotation annot, int x1, int y1,
                   int x2, int y2)
{
    LocalWindow &L = *target;
    GraphWindow &g = *GRWIN;
    const bool mouse = patch.side == 2;

    float lo = patch.low, hi = patch.high;
    // A pointer-drawn axis has no main axis to repeat, so with an empty range it draws nothing.
    if (Ard_empty_range(lo, hi) && !mouse) {
        // An axis without a range of its own repeats the main axis of its direction.
        const bool vertical = patch.side == 0 || patch.side == 3;
        lo = vertical ? L.ps_low_y : L.ps_low_x;
        hi = vertical ? L.ps_high_y : L.ps_high_x;
    }
    if (Ard_empty_range(lo, hi))
        return;

    // Sets rmin and rmax, which both placements and the frame fitting below may still change.
    const int type = Ard_extra_axis_range(patch.type, &lo, &hi, patch.formula);

    const float label_size = Ard_size_factor(patch.label_size);
    const float title_size = Ard_size_factor(patch.title_size);
    float origin = patch.tick_origin;
    int grid;
    ExtraAxisDraw ax{L, annot, patch.side, x1, y1, x2, y2, 0};
    if (mouse) {
        ax.place_along_pointer(label_size);
        // An origin of -1 makes the ticks of a pointer-drawn axis start from its low limit.
        if (origin == -1.0f)
            origin = lo;
        grid = 12;
    } else {
        grid = ax.place_on_frame(g);
        Ard_extra_axis_fit_frame();
    }

    // Taken after the placement, which may have swapped or replaced the end points.
    mix = ax.x1;
    may = ax.y1;
    if (horizontal(ax.orientation)) {
        tmp_XUnitsPerPixel = (rmax - rmin) / static_cast<float>(ax.x2 - ax.x1);
        tmp_YUnitsPerPixel = 0.0f;
    } else {
        tmp_YUnitsPerPixel = (rmax - rmin) / static_cast<float>(ax.y1 - ax.y2);
        tmp_XUnitsPerPixel = 0.0f;
    }
    // Ticks are walked upward, so only the loop limits are ordered. rmin and rmax keep their
    // direction: for 10 to 0 over 500 pixels on the frame, the factor is -0.02 and value 0 lands
    // about 500 pixels from the start.
    if (lo > hi)
        std::swap(lo, hi);

    int exponent = 0;
    const int longest = label_axis(ax, patch, type, lo, hi, origin, grid, mouse, label_size, &exponent);

    if (patch.tick_step != 0.0f) {
        float step = 0;
        int label_step = patch.label_step;
        // Computed again because label_axis keeps its step to itself.
        set_incr(type, lo, hi, patch.tick_step, &step, &label_step);
        const float first = initGrid(lo, step, type, origin);
        const int dash = grid == 11 ? 1 : 0;
        Ard_for_each_tick(first, hi, step, [&](float v) {
            const int q = ax.along(through_formula(type, v, patch.formula));
            // Grid 12 gives short ticks, and the labelled positions already have their long ones.
            // Other modes draw a line across the whole plot, with the dash flag set for grid 11.
            if (grid == 12)
                ax.tick_at(q, ax.short_tick());
            else if (horizontal(ax.orientation))
                ax.segment(q, ax.y2, q, ax.y1, dash);
            else
                ax.segment(ax.x1, q, ax.x2, q, dash);
        });
    }

    if (!annot.text)
        return;
    std::string title = annot.text;
    // The power of ten left out of the labels is named in the title: exponent 3 turns "Depth" into
    // "Depth x 10^{3}". With a label format of the axis's own nothing is added.
    if (exponent != 0 && patch.format[0] == '\0')
        title += " x 10^{" + std::to_string(exponent) + "}";
    const FilteredText t(title.c_str());
    if (t.empty())
        return;
    ax.title(t.c_str(), longest, label_size, title_size);
}
