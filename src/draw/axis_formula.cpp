// Axis-formula scales: the range of a formula axis, the conversions of
// every axis type, the inverse searches, the sampling table of surface
// images and the free-label list of an axis. The formulas themselves are
// evaluated by the interpreter behind shell_hooks.
#include "draw/axis_formula.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/hooks.h"
#include "draw/device.h"
#include "draw/expose.h"
#include "draw/extra_axes.h"
#include "draw/graph.h"
#include "draw/markup.h"
#include "draw/label_format.h"
#include "draw/axes_draw.h"
#include "draw/ticks.h"

// Filled by xplot_check_sampling with one entry for each cell of a 20 x 20 division of the image.
// The arrays stay allocated between calls; count says how many entries hold.
SamplingTable sampling;

namespace {

constexpr float kFloatMax = 3.4028235e38f;

// f(x, y), or `fallback` when the formula does not compile.
float eval(char *formula, float x, float y, float fallback)
{
    // The return code is not looked at: r starts as the fallback and keeps it when plot_axis_calc
    // returns early, as it does for a null formula.
    float r = fallback;
    plot_axis_calc(formula, &x, &y, &r);
    return r;
}

// Whether the formula uses both x and y. Asking compiles the formula, so
// the answers for the last few texts are kept: a drawing asks at every
// point, for the X and the Y formula in turn.
bool uses_both(const char *formula)
{
    // An empty text marks a slot not filled yet, so the lookup skips it.
    struct Known {
        std::string text;
        bool both = false;
    };
    static std::array<Known, 4> known;
    static size_t next = 0;
    for (const Known &k : known)
        if (!k.text.empty() && k.text == formula)
            return k.both;
    char *text = const_cast<char *>(formula);
    const bool both = plot_axis_chexkxy(text) != 0;
    // A formula that does not compile (yet: without the interpreter) is
    // asked again next time.
    float a = 1, b = 1, r = 0;
    if (!both && !plot_axis_calc(text, &a, &b, &r))
        return false;
    // The slots are filled in turn: a fifth text replaces the first one stored.
    Known &k = known[next];
    next = (next + 1) % known.size();
    k.text = formula;
    k.both = both;
    return both;
}

}  // namespace

// Returns the interpreter hook's answer, or 0 with *result untouched when a pointer is null.
// Callers preset the result and rely on that.
int plot_axis_calc(char *formula, float *x, float *y, float *result)
{
    if (!formula || !x || !y || !result)
        return 0;
    return shell_hooks.axis_formula_calc(formula, *x, *y, result);
}

int plot_axis_chexkxy(char *formula) { return formula ? shell_hooks.axis_formula_uses_xy(formula) : 0; }

// Range of a one-variable formula over lo..hi: both ends are evaluated first, then every tick
// value between them, because the extreme may lie inside. For x*x over -2..3 the ends give 4 and
// 9, and a tick at 0 lowers the minimum to 0. Returns 0 and leaves *min and *max alone when an end
// fails or the range is empty.
int plot_axis_limit(char *formula, float lo, float hi, float *min, float *max)
{
    float p = 0, q = 0;
    if (!plot_axis_calc(formula, &lo, &lo, &p) || !plot_axis_calc(formula, &hi, &hi, &q))
        return 0;
    if (p > q)
        std::swap(p, q);
    // For a reversed, empty or infinite range only the two end values count.
    if (std::isfinite(lo) && std::isfinite(hi) && lo < hi) {
        float step = 0;
        int label_step = -1;
        set_incr(AXIS_FORMULA, lo, hi, -1, &step, &label_step);
        // The tick values, bounded: a step is never zero, but a step lost in
        // the rounding of lo would not move.
        float v = initGrid(lo, step, AXIS_FORMULA, -1);
        // The small margin lets in a tick equal to hi unless rounding swallows it; hi was sampled
        // above, so missing it there loses nothing.
        for (int n = 0; v < hi + 1e-6f && n < 100000; ++n) {
            // With p as the fallback, a failed evaluation moves neither bound.
            const float r = eval(formula, v, v, p);
            p = std::min(p, r);
            q = std::max(q, r);
            // stepGrid advances the iteration started last, so no other tick iteration may start
            // inside this loop.
            const float next = stepGrid();
            if (!(next > v))
                break;
            v = next;
        }
    }
    // Written as a negation so that a NaN from either end fails too, along with a constant
    // formula.
    if (!(p < q))
        return 0;
    *min = p;
    *max = q;
    return 1;
}

// Range of a formula of x and y over a rectangle, in two passes: 250 x 250 coarse points find
// where the lowest and highest values lie, then 100 x 100 points around each of those places
// sharpen them. That is 82500 evaluations, so it is no call for a loop.
int plot_axis_limitXY(char *formula, float xlo, float xhi, float ylo, float yhi, float *min,
                      float *max)
{
    // One trial at the low corner finds a formula that does not evaluate; after it, a failed point
    // merely counts as 0.
    float probe = 0;
    if (!plot_axis_calc(formula, &xlo, &ylo, &probe))
        return 0;
    // Indices run from 0 to 999, so index 999 is the far end. The coarse pass takes every fourth
    // one, up to 996.
    const double dx = (static_cast<double>(xhi) - xlo) / 999, dy = (static_cast<double>(yhi) - ylo) / 999;
    float lo = kFloatMax, hi = -kFloatMax;
    int li = 0, lj = 0, hi_i = 0, hj = 0;
    for (int j = 0; j <= 996; j += 4) {
        const float y = static_cast<float>(ylo + j * dy);
        for (int i = 0; i <= 996; i += 4) {
            const float v = eval(formula, static_cast<float>(xlo + i * dx), y, 0);
            // Comparisons with NaN are false, so undefined points are passed over; among equal
            // values the first one met is kept.
            if (v < lo) {
                lo = v;
                li = i;
                lj = j;
            }
            if (v > hi) {
                hi = v;
                hi_i = i;
                hj = j;
            }
        }
    }
    // Refinement: 100 x 100 points over the 9 x 9 cells around an index.
    auto refine = [&](int i, int j, bool lower) {
        // The index window is cut at the edges: index 0 gives 0..4, index 500 gives 496..504, and
        // 996 gives 992..999, which takes in the far end.
        const int a = std::max(i - 4, 0), b = i >= 996 ? 999 : i + 4;
        const int c = std::max(j - 4, 0), d = j >= 996 ? 999 : j + 4;
        for (int l = 0; l < 100; ++l) {
            const float y = static_cast<float>(ylo + c * dy + l * (d - c) * dy / 99);
            for (int k = 0; k < 100; ++k) {
                const float v = eval(formula, static_cast<float>(xlo + a * dx + k * (b - a) * dx / 99), y, 0);
                if (lower && v < lo)
                    lo = v;
                if (!lower && v > hi)
                    hi = v;
            }
        }
    };
    refine(li, lj, true);
    refine(hi_i, hj, false);
    // Also fails when no point had a usable value, since lo and hi then still hold their crossed
    // start values.
    if (!(hi > lo))
        return 0;
    *min = lo;
    *max = hi;
    return 1;
}

// Plot-space value of a data point along one axis; isY picks the coordinate. On a logarithmic axis
// 1000 becomes 3, and zero or a negative value becomes 0. When a formula cannot be evaluated *out
// may stay as it was, so callers preset it with the plain value.
void xplot_convert_1(int isY, int type, float x, float y, float *out, char *formula)
{
    float v = isY ? y : x;
    if (type == AXIS_LOG) {
        *out = v > 0 ? static_cast<float>(std::log10(static_cast<double>(v))) : 0.0f;
    } else if (type == AXIS_FORMULA && formula && blk_name(formula) > 0) {
        // A formula of one variable is a scale of the axis's own value,
        // whatever letter it is written with, as the axis's range and the
        // inverse searches evaluate it: "x*x" on a Y axis squares y. Only
        // a formula of both reads the point's x and y.
        if (uses_both(formula))
            plot_axis_calc(formula, &x, &y, out);
        else
            plot_axis_calc(formula, &v, &v, out);
    } else {
        *out = v;
    }
}

// Inverse of a one-variable formula scale: finds a value in lo..hi that lands within one pixel of
// the given device position. Both ends are tried first, then a walk from lo. Without a current
// window *out is left untouched.
void xplot_approx_X(int isY, int pixel, float lo, float hi, float *out, char *formula)
{
    const LocalWindow *L = gra_win_info;
    if (!L)
        return;
    const int target = pixel;
    // A formula that cannot be evaluated counts as a linear scale, as v is its own fallback.
    auto pix = [&](float v) {
        const float p = eval(formula, v, v, v);
        return isY ? plot_to_device_y(L, p) : plot_to_device_x(L, p);
    };
    const int d0 = pix(lo) - target;
    if (std::abs(d0) < 2) {
        *out = lo;
        return;
    }
    const int d1 = pix(hi) - target;
    if (std::abs(d1) < 2) {
        *out = hi;
        return;
    }
    // Say 0..1 covers pixels 0..100 and the target is 30. The trial at 0.5 is 20 too far, so the
    // step halves; 0.25 is 5 short and becomes the new x; 0.5 and 0.375 overshoot and halve the
    // step again; 0.3125 falls on pixel 31 and is taken.
    float x = lo, step = (hi - lo) * 0.5f;
    int c = d0;
    // The bound ends the walk when no value comes close enough, for instance where the formula
    // jumps over the target; the end nearer to the target is then the answer.
    for (int round = 0; round < 100; ++round) {
        const float xn = x + step;
        const int d = pix(xn) - target;
        if (std::abs(d) < 2) {
            *out = xn;
            return;
        }
        // x moves only when a trial gets no farther away on the same side. Crossing the target
        // halves the step; drifting off turns it round at nine tenths of its length, so that the
        // next trials fall on new points.
        if ((d < 0) != (c < 0) && d != 0 && c != 0)
            step *= 0.5f;
        else if (std::abs(d) > std::abs(c))
            step *= -0.9f;
        else {
            x = xn;
            c = d;
        }
    }
    *out = std::abs(d1) > std::abs(d0) ? lo : hi;
}

// The same walk as xplot_approx_X, but it compares formula values instead of pixels and needs no
// window. The first argument is ignored.
void xplot_approx(int, float target, float lo, float hi, float *out, char *formula)
{
    // The tolerance is relative to the target: 0.02 for a target of 200.
    const float tol = std::fabs(target) * 0.0001f;
    auto f = [&](float v) { return eval(formula, v, v, v); };
    const float flo = f(lo), fhi = f(hi);
    if (std::fabs(flo - target) < tol) {
        *out = lo;
        return;
    }
    if (std::fabs(fhi - target) < tol) {
        *out = hi;
        return;
    }
    float x = lo, c = flo, step = (hi - lo) * 0.5f;
    for (int round = 0; round < 100; ++round) {
        if (std::fabs(c - target) < tol) {
            *out = x;
            return;
        }
        const float xn = x + step, fn = f(xn);
        if (std::fabs(fn - target) < tol) {
            *out = xn;
            return;
        }
        if ((c - target < 0) != (fn - target < 0))
            step *= 0.5f;
        else if (std::fabs(fn - target) > std::fabs(c - target))
            step = -step;
        else {
            x = xn;
            c = fn;
        }
    }
    *out = std::fabs(fhi - target) > std::fabs(flo - target) ? lo : hi;
}

// Finds the data point shown at a pixel by trying points, since with formulas of both x and y the
// two axes cannot be inverted one by one. A 100 x 100 grid over the window gives the nearest
// point, and a 50 x 50 grid around it refines that.
void xplot_approx_XY(int typeX, int pixelX, float *outX, char *formulaX, int typeY, int pixelY,
                     float *outY, char *formulaY)
{
    const LocalWindow *L = gra_win_info;
    if (!L || !outX || !outY)
        return;
    auto plot = [&](int type, float x, float y, char *formula, bool isY) {
        const float v = isY ? y : x;
        if (type == AXIS_LOG)
            return v > 0 ? static_cast<float>(std::log10(static_cast<double>(v))) : 0.0f;
        if (type == AXIS_FORMULA)
            return eval(formula, x, y, v);
        return v;
    };
    // Distances are squared pixels, so a point farther than about 3162 pixels from the target
    // never counts. If none is nearer, the window's low corner is the answer.
    double best = 9999999;
    float bx = L->low_x, by = L->low_y;
    auto probe = [&](float x, float y) {
        const int px = plot_to_device_x(L, plot(typeX, x, y, formulaX, false));
        const int py = plot_to_device_y(L, plot(typeY, x, y, formulaY, true));
        const double d = static_cast<double>(px - pixelX) * (px - pixelX) +
                         static_cast<double>(py - pixelY) * (py - pixelY);
        if (d < best) {
            best = d;
            bx = x;
            by = y;
            return true;
        }
        return false;
    };
    // 99 steps make 100 samples, with both ends among them.
    const float dx = (L->high_x - L->low_x) / 99, dy = (L->high_y - L->low_y) / 99;
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 100; ++i)
            probe(L->low_x + i * dx, L->low_y + j * dy);
    // The start is fixed before the loop because probe moves bx and by. The second grid spans one
    // coarse step on either side: with dx = 1 and a best x of 40 it runs from 39 to 41 in steps of
    // 2/49. Next to an edge it reaches one step beyond the axis.
    const float x0 = bx - dx, y0 = by - dy;
    const float sx = 2 * dx / 49, sy = 2 * dy / 49;
    for (int j = 0; j < 50; ++j)
        for (int i = 0; i < 50; ++i)
            probe(x0 + i * sx, y0 + j * sy);
    *outX = bx;
    *outY = by;
}

// Decides how densely each cell of a surface image must be sampled so that stretched axes leave no
// holes. xa..xb and ya..yb are the data ranges, e..f and gy..h the same ranges in plot space. Each
// cell is walked at every second pixel, and the widest gap between converted neighbours sets its
// counts.
void xplot_check_sampling(GraphWindow *g, float xa, float xb, float ya, float yb, float e, float f,
                          float gy, float h)
{
    constexpr int kCells = 400;
    if (!g)
        return;
    SamplingTable &s = sampling;
    // One pointer speaks for all six arrays: they are allocated together, and a failure resets the
    // whole table, so that the next call tries again.
    if (!s.nx) {
        s.nx = static_cast<int16_t *>(std::calloc(kCells, sizeof(int16_t)));
        s.ny = static_cast<int16_t *>(std::calloc(kCells, sizeof(int16_t)));
        s.x_low = static_cast<float *>(std::calloc(kCells, sizeof(float)));
        s.x_high = static_cast<float *>(std::calloc(kCells, sizeof(float)));
        s.y_low = static_cast<float *>(std::calloc(kCells, sizeof(float)));
        s.y_high = static_cast<float *>(std::calloc(kCells, sizeof(float)));
        if (!s.nx || !s.ny || !s.x_low || !s.x_high || !s.y_low || !s.y_high) {
            for (void *p : {static_cast<void *>(s.nx), static_cast<void *>(s.ny), static_cast<void *>(s.x_low),
                            static_cast<void *>(s.x_high), static_cast<void *>(s.y_low),
                            static_cast<void *>(s.y_high)})
                std::free(p);
            s = SamplingTable{};
            return;
        }
    }
    // Cleared before the size test, so an image too small to divide leaves an empty table and not
    // the previous one.
    s.count = 0;
    const int W = g->mapping.img_width, H = g->mapping.img_height;
    if (W < 2 || H < 2)
        return;
    // px and py are data units per image pixel, qx and qy plot units per pixel, cx and cy the size
    // of a cell in data units.
    const double px = (static_cast<double>(xb) - xa) / (W - 1), py = (static_cast<double>(yb) - ya) / (H - 1);
    const double qx = (static_cast<double>(f) - e) / (W - 1), qy = (static_cast<double>(h) - gy) / (H - 1);
    const double cx = (static_cast<double>(xb) - xa) / 20, cy = (static_cast<double>(yb) - ya) / 20;
    // Pixels per cell plus one: an image 400 wide gives 21.
    const int nx = W / 20 + 1, ny = H / 20 + 1;
    AxisSettings &ax = g->axis[AXIS_X], &ay = g->axis[AXIS_Y];
    // One sample row of at most nx / 2 + 2 columns, and the previous one.
    const int cols = (nx + 1) / 2 + 2;
    std::vector<double> G(static_cast<size_t>(cols) * 2), R(static_cast<size_t>(cols) * 2);
    std::vector<char> ok(static_cast<size_t>(cols) * 2);
    auto clamp = [](double v) { return std::min(10.0, std::max(0.1, v)); };
    // Rows run from the top of the image down, so the cell of row r and column c has index (r - 1)
    // * 20 + c.
    for (int r = 1; r <= 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            const int k = s.count;
            s.x_low[k] = static_cast<float>(xa + c * cx);
            s.x_high[k] = static_cast<float>(xa + (c + 1) * cx);
            s.y_low[k] = static_cast<float>(yb - r * cy);
            s.y_high[k] = static_cast<float>(yb - (r - 1) * cy);
            double hmax = 0, vmax = 0;
            bool pair = false;
            int row = 0;
            for (int m = 0; m < ny + 2; m += 2, ++row) {
                // The two halves of the buffers take turns as the current and the previous row, by
                // the parity of row.
                const int cur = (row & 1) * cols, prev = ((row + 1) & 1) * cols;
                const float y = static_cast<float>(s.y_high[k] - m * py);
                int col = 0;
                for (int kk = 0; 2 * kk < nx + 2 && col < cols; ++kk, ++col) {
                    const float x = static_cast<float>(s.x_low[k] + 2.0 * kk * px);
                    // Preset with the data values, which stand if a formula cannot be evaluated.
                    float X = x, Y = y;
                    xplot_convert_1(0, ax.type, x, y, &X, ax.formula);
                    xplot_convert_1(1, ay.type, x, y, &Y, ay.formula);
                    // Back to image pixels, x from the left and y from the top. An empty plot
                    // range gives -2, which the next test rejects.
                    const double gx = qx != 0 ? (X - e) / qx : -2, rr = qy != 0 ? (h - Y) / qy : -2;
                    const bool valid = gx > -1 && gx < W && rr > -1 && rr < H;
                    G[cur + col] = gx;
                    R[cur + col] = rr;
                    ok[cur + col] = valid;
                    if (!valid)
                        continue;
                    // Squared distances are enough for finding the largest; the root is taken once
                    // per cell.
                    if (col > 0 && ok[cur + col - 1]) {
                        const double a = gx - G[cur + col - 1], b = rr - R[cur + col - 1];
                        hmax = std::max(hmax, a * a + b * b);
                        pair = true;
                    }
                    if (row > 0 && ok[prev + col]) {
                        const double a = gx - G[prev + col], b = rr - R[prev + col];
                        vmax = std::max(vmax, a * a + b * b);
                        pair = true;
                    }
                }
            }
            if (pair) {
                // The samples lie two pixels apart, so half the longest distance is the stretch.
                // Neighbours 6 pixels apart give 3, and with nx = 21 and a DOMAINXS of 1 the cell
                // gets 21 * 3 + 1 = 64 samples across.
                const double sx = clamp(std::sqrt(hmax) / 2), sy = clamp(std::sqrt(vmax) / 2);
                const double fx = g->DOMAINXS, fy = g->DOMAINYS;
                s.nx[k] = static_cast<int16_t>(std::min(32767.0, std::max(0.0, nx * sx * fx + 1)));
                s.ny[k] = static_cast<int16_t>(std::min(32767.0, std::max(0.0, ny * sy * fy + 1)));
            } else {
                // No two neighbouring samples fell on the image, so the cell gets no samples.
                s.nx[k] = 0;
                s.ny[k] = 0;
            }
            s.count = s.count + 1;
        }
    }
}

// Smallest upright box, in device pixels, around a text turned by angle about its anchor. The
// device measures the text if it can; otherwise the size is estimated from character counts.
TextBox Ard_text_box(const DeviceInfo &d, int x, int y, const char *text, int just, int style, double angle,
                     double width_factor, double height_factor)
{
    int width = 0, height = 0;
    if (d.text_size) {
        d.text_size(d.user, text, style, width_factor, height_factor, &width, &height);
    } else if (text) {
        // The widest line in characters, control codes left out, by the lines.
        int lines = 1, widest = 0, run = 0;
        for (const char *p = text; *p; ++p) {
            if (*p == '\n') {
                ++lines;
                run = 0;
            } else if (static_cast<unsigned char>(*p) >= ' ') {
                // The cast keeps bytes above 127 from being negative and so taken for control
                // codes.
                widest = std::max(widest, ++run);
            }
        }
        if (widest > 0) {
            width = static_cast<int>(std::lround(widest * d.axis_char_width * width_factor));
            height = static_cast<int>(std::lround(lines * d.axis_char_height * height_factor));
        }
    }
    // The text's frame: x along the text, y up from its base line; the
    // anchor's share of the width and of the height by justification.
    static constexpr double kAlong[9] = {0.5, 0, 0, 0.5, 1, 1, 1, 0.5, 0};
    static constexpr double kUp[9] = {0.5, 0.5, 1, 1, 1, 0.5, 0, 0, 0};
    // A justification out of range is treated as 0, centred both ways.
    const int j = just >= 0 && just <= 8 ? just : 0;
    const double x0 = -kAlong[j] * width, y0 = -kUp[j] * height;
    const double a = angle * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    double l = 0, r = 0, t = 0, b = 0;
    bool first = true;
    for (const double fx : {x0, x0 + width}) {
        for (const double fy : {y0, y0 + height}) {
            // Device y grows downwards, hence the minus: at 90 degrees a point 10 along the text
            // lies 10 above the anchor.
            const double dx = x + fx * c - fy * s, dy = y - (fx * s + fy * c);
            l = first ? dx : std::min(l, dx);
            r = first ? dx : std::max(r, dx);
            t = first ? dy : std::min(t, dy);
            b = first ? dy : std::max(b, dy);
            first = false;
        }
    }
    // Rounded outwards, so the box never cuts into the text's frame.
    return {static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)), static_cast<int>(std::ceil(r)),
            static_cast<int>(std::ceil(b))};
}

// Accepts a label only when it keeps the gap to the last accepted one, in at least one direction.
// With a gap of 8 and a last box ending at 100, a box on the same line starting at 107 is refused
// and one at 108 taken. A refused box is not remembered, so the next is still measured against the
// label really drawn.
bool LabelSpacing::take(const TextBox &b)
{
    if (any_ && b.left < last_.right + gap_ && last_.left < b.right + gap_ && b.top < last_.bottom + gap_ &&
        last_.top < b.bottom + gap_)
        return false;
    any_ = true;
    last_ = b;
    return true;
}

// Codes 1 and 4 give the window's y limits, 2 and 5 its x limits; for other codes the outputs stay
// as they were.
void get_min_max(float *min, float *max, int code)
{
    if (!min || !max)
        return;
    const GraphWindow &g = *GRWIN;
    if (code == 1 || code == 4) {
        *min = g.ymin;
        *max = g.ymax;
    } else if (code == 2 || code == 5) {
        *min = g.xmin;
        *max = g.xmax;
    }
}

// Appends one line per tick to out, a position and its quoted label, in the form of a free-label
// list. out must already hold a terminated string. For sides 0, 1, 3 and 4 it also overwrites the
// shared mix, may and tmp_ scale variables.
void LabelsAxis(int side, float lo, float hi, int type, char *formula, int label_step,
                float tick_step, float tick_origin, const char *format, char *out, int size)
{
    LocalWindow *L = gra_win_info;
    if (!out || size <= 0 || !L)
        return;
    const char *fmt = format && Format_valid(format) ? format : "%g";
    const bool on_side = side == 0 || side == 1 || side == 3 || side == 4;
    const bool vertical = side == 0 || side == 3;
    // An empty range on a side of the plot means the window's own plot-space range.
    if (Ard_empty_range(lo, hi) && on_side) {
        lo = vertical ? L->ps_low_y : L->ps_low_x;
        hi = vertical ? L->ps_high_y : L->ps_high_x;
    }
    if (Ard_empty_range(lo, hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return;
    type = Ard_extra_axis_range(type, &lo, &hi, formula);
    if (on_side) {
        // Along the plot area, widened by the fit frame as the drawn axis is.
        Ard_extra_axis_fit_frame();
        mix = L->left;
        may = L->bottom;
        if (vertical) {
            // Units per pixel along the side: a range of 50 over 500 pixels gives 0.1. The other
            // direction gets 0.
            tmp_YUnitsPerPixel = (rmax - rmin) / static_cast<float>(L->bottom - L->top);
            tmp_XUnitsPerPixel = 0.0f;
        } else {
            tmp_XUnitsPerPixel = (rmax - rmin) / static_cast<float>(L->right - L->left);
            tmp_YUnitsPerPixel = 0.0f;
        }
    }
    // The tick iteration only climbs, so the ends must be in rising order.
    if (lo > hi)
        std::swap(lo, hi);
    if (tick_step == 0.0f)
        return;
    float step = 0;
    set_incr(type, lo, hi, tick_step, &step, &label_step);
    if (label_step == 0)
        return;
    int digits = 0, exponent = 0;
    const float first = initGridLbl(lo, step, type, tick_origin, label_step);
    define_labelsize(static_cast<float>(label_step) * step, first, hi, &exponent, type, &digits);
    size_t used = std::strlen(out);
    if (used >= static_cast<size_t>(size))
        return;
    bool full = false;
    Ard_for_each_tick(first, hi, step, [&](float v) {
        // The iteration cannot be left from inside the body, so once the text is full the
        // remaining ticks pass without effect.
        if (full)
            return;
        float p = v;
        if (type == AXIS_FORMULA)
            p = eval(formula, v, v, v);
        float q = Ard_label_value(v, step);
        if (on_side) {
            // The tick goes to its pixel and back through xplot_convert_3, so the position is read
            // at that pixel. With rmin 0, 0.1 units per pixel and mix 100, a value of 20 gives
            // 300.5, hence pixel 300.
            const float upp = vertical ? tmp_YUnitsPerPixel : tmp_XUnitsPerPixel;
            const double off = upp != 0 ? (static_cast<double>(p) - rmin) / upp + 0.5 : 0;
            const double px = vertical ? may - off : mix + off;
            // Bounded before the cast, because converting a double beyond the range of int is
            // undefined.
            const int pixel = static_cast<int>(std::max(-1e9, std::min(1e9, px)));
            xplot_convert_3(vertical ? 1 : 0, type, pixel, &q, formula);
        }
        char position[kLabelOut], label[kLabelOut];
        // The position is written in full, without the exponent the labels share, so that it can
        // stand as a data value.
        WriteValue(position, q, 0, AXIS_LINEAR, digits, fmt);
        WriteValue(label, Ard_label_value(v, step), exponent, type, digits, fmt);
        const int n = std::snprintf(out + used, static_cast<size_t>(size) - used, "%s \t \"%s\"\n", position, label);
        if (n < 0 || used + static_cast<size_t>(n) >= static_cast<size_t>(size)) {
            out[used] = 0;   // a line that does not fit is not kept
            full = true;
            return;
        }
        used += static_cast<size_t>(n);
        // Stops early when fewer than 50 bytes are left.
        if (used + 50 > static_cast<size_t>(size))
            full = true;
    });
}
