// The fit frame: settings, interval, output points, unit conversions,
// fit-curve registration and the three finishing operations.
#include "analysis/fit_frame.h"

#include "analysis/curve_formula.h"
#include "analysis/fit_internal.h"
#include "analysis/fit_result.h"
#include "base/globals.h"
#include "base/message.h"
#include "draw/annot_prims.h"
#include "draw/axis_formula.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Carries a fit between data units and plotted units, the logarithm or formula value an axis
// draws. A run first fixes the interval in `fit`, derives the output count and step from it, then
// gathers source points converted to plotted units and kept only inside that interval. The
// computed curve goes back to data units in store, which files it hidden under one index k in both
// fit_curves and rep_curves; show_all reveals it at the end of the run. Clearing, adding or
// replacing later works from those lists. Nearly everything reads windownum and GRWIN, so the
// current window must stay the same through these steps.
FitSettings fit{};
int MERGEALL = 0;
int COMPXFY = 0;
int STOPITER = 0;
int MAMRUN = 0;
int SMOOTHTYPE = 0;
char fit_text[kFitTextSize];

namespace {

constexpr short kTransCol[8] = {1, 0, 3, 2, 1, 0, 3, 1};
// Output points a derived count may reach: far beyond any plot, and the
// sample arrays stay allocatable.
constexpr double kMaxOutputPoints = 1e7;

// One value of axis `a` of the current window in plotted units; x and y
// are what a formula sees.
float plotted(int a, float v, float x, float y)
{
    AxisSettings &axis = GRWIN->axis[a];
    // Zero and negative values have no logarithm and become 0, the plotted value that 1 also has;
    // 1000 becomes 3.
    if (axis.type == AXIS_LOG)
        return v <= 0 ? 0.0f : static_cast<float>(std::log10(static_cast<double>(v)));
    if (axis.type == AXIS_FORMULA) {
        float out = v;
        xplot_convert_1(a == AXIS_Y ? 1 : 0, AXIS_FORMULA, x, y, &out, axis.formula);
        return out;
    }
    return v;
}

// Plotted value v of axis a back to data units.
float data_value(int a, float v)
{
    AxisSettings &axis = GRWIN->axis[a];
    // Must come before the power of ten, which would turn the missing mark into an ordinary number
    // that later tests for ARD_MISSING no longer recognise.
    if (v == ARD_MISSING)
        return v;
    if (axis.type == AXIS_LOG)
        return static_cast<float>(std::pow(10.0, static_cast<double>(v)));
    if (axis.type == AXIS_FORMULA) {
        // The inverse is searched over the window's data limits along that
        // axis; a formula in both x and y is inverted the same way after
        // its warning.
        check_formula(axis.formula);
        const float lo = a == AXIS_X ? GRWIN->xmin : GRWIN->ymin;
        const float hi = a == AXIS_X ? GRWIN->xmax : GRWIN->ymax;
        float out = v;
        xplot_approx(0, v, lo, hi, &out, axis.formula);
        return out;
    }
    return v;
}

}  // namespace

void Ard_fit_append(const char *text)
{
    const size_t have = std::strlen(fit_text);
    // One byte is held back for the terminator. With 4090 characters present the room is 4096 - 1
    // - 4090 = 5, so a longer text is cut after 5 characters; once the buffer is full nothing more
    // is added.
    const size_t room = sizeof fit_text - 1 - have;
    const size_t n = std::min(room, std::strlen(text));
    std::memcpy(fit_text + have, text, n);
    fit_text[have + n] = 0;
}

FitSettings *Plot_get_start_endDOIT(int mode, double start, double end)
{
    // Equal ends mean "not set" to the tests further down, so zeroing all four lets whichever axis
    // is not filled by mode 2 fall through to the window's limits.
    fit.xstart = fit.xend = fit.ystart = fit.yend = 0;
    fit.given_start = static_cast<float>(start);
    fit.given_end = static_cast<float>(end);
    // A local copy, so that the fallback to the curves' extent leaves the window's own limits
    // unchanged.
    struct {
        float xmin, xmax, ymin, ymax;
    } g{GRWIN->xmin, GRWIN->xmax, GRWIN->ymin, GRWIN->ymax};
    // Limits not set yet (a command file before its first drawing): the
    // extent of the shown curves.
    if (g.xmax <= g.xmin || g.ymax <= g.ymin) {
        float lim[4];
        if (Ard_curve_extent(windownum, -1, lim) > 0) {
            if (g.xmax <= g.xmin) {
                g.xmin = lim[0];
                g.xmax = lim[1];
            }
            if (g.ymax <= g.ymin) {
                g.ymin = lim[2];
                g.ymax = lim[3];
            }
        }
    }
    // Only the independent axis takes the given interval. A start or end that is infinite or not a
    // number is ignored, and the window's limits then apply.
    if (mode == 2 && std::isfinite(start) && std::isfinite(end)) {
        const float s = Ard_to_float(start), e = Ard_to_float(end);
        if (!COMPXFY) {
            fit.xstart = plotted(AXIS_X, s, s, g.ymin);
            fit.xend = plotted(AXIS_X, e, e, g.ymin);
        } else {
            fit.ystart = plotted(AXIS_Y, s, g.xmin, s);
            fit.yend = plotted(AXIS_Y, e, g.xmin, e);
        }
    }
    // Compared after conversion, so different data values can count as equal: on a logarithmic
    // axis 0 and 1 both plot at 0, and the whole window range is taken.
    if (fit.xstart == fit.xend) {
        fit.xstart = plotted(AXIS_X, g.xmin, g.xmin, g.ymin);
        fit.xend = plotted(AXIS_X, g.xmax, g.xmax, g.ymin);
    }
    if (fit.ystart == fit.yend) {
        fit.ystart = plotted(AXIS_Y, g.ymin, g.xmin, g.ymin);
        fit.yend = plotted(AXIS_Y, g.ymax, g.xmin, g.ymax);
    }
    // A decreasing axis formula turns the ends round. The test in inside needs start <= end, or it
    // would accept no point at all.
    if (fit.xstart > fit.xend)
        std::swap(fit.xstart, fit.xend);
    if (fit.ystart > fit.yend)
        std::swap(fit.ystart, fit.yend);
    return &fit;
}

void Plot_get_outpoints()
{
    const double a = COMPXFY ? fit.ystart : fit.xstart;
    const double b = COMPXFY ? fit.yend : fit.xend;
    // A count above 2 is taken as given. With a given step it is derived: from 0 to 10 in steps of
    // 0.5 gives 1 + 20 = 21 points. With neither, it is 100.
    if (fit.npoints <= 2) {
        double n = 100;
        if (fit.xstep > 0)
            n = std::trunc(1 + (b - a) / fit.xstep);
        // Written as a negated comparison so that a value that is not a number is capped as well;
        // converting such a value, or one too large, to a 32-bit integer is undefined.
        if (!(n <= kMaxOutputPoints))
            n = kMaxOutputPoints;
        fit.npoints = static_cast<int32_t>(n);
        if (fit.npoints <= 1)
            fit.npoints = get_max_items(0);
    }
    // n points enclose n - 1 gaps: 100 points from 0 to 10 give a step of 10 / 99, about 0.101,
    // and the last point falls on the end of the interval.
    if (fit.xstep <= 0)
        fit.xstep = static_cast<float>((b - a) / (fit.npoints - 1));
}

int adjust_xydomain(float *x, float *y, int n)
{
    for (int i = 0; i < n; ++i)
        x[i] = data_value(AXIS_X, x[i]);
    for (int i = 0; i < n; ++i)
        y[i] = data_value(AXIS_Y, y[i]);
    return n;
}

// When get_plotwin_no gives less than 3, the colour goes through the table: 2 becomes 3, 1 becomes
// 0, and anything outside 0..7 becomes 3. Otherwise the source's colour is kept.
void Plot_new_col(int *colour, int c)
{
    if (get_plotwin_no(windownum) < 3)
        *colour = (c >= 0 && c <= 7) ? kTransCol[c] : 3;
    else
        *colour = c;
}

void Plot_clearfits()
{
    int cleared = 0;
    for (int16_t &f : fit_curves[windownum]) {
        if (f == -1)
            continue;
        const int slot = f;
        gra_drop_legend_rows(windownum, slot);
        clear_this_curve(slot);
        // The slot number indexes the array, so it is checked first.
        if (Ard_valid_slot(slot))
            GRWIN->kept_shown[slot] = 0;
        f = -1;
        ++cleared;
    }
    if (cleared && !NODISPLAY)
        xplot_redrawindow(windownum);
}

// The curves themselves are not touched. Only their registration goes, after which "Clear fits"
// and "Replace curves" no longer find them.
void Plot_addtograph()
{
    for (int16_t &f : fit_curves[windownum])
        f = -1;
    fit.replaced = 0;
}

namespace {

// Splices fit slot f into target t: t's points left of d, f's points, t's
// points right of e (pen-ups on both sides).
void splice(int t, const CurveData &f, float d, float e, bool reverse)
{
    GraphWindow &g = *GRWIN;
    const CurveData &src = g.curves[t];
    const size_t n = static_cast<size_t>(src.held) + static_cast<size_t>(f.held);
    // At least one element is requested, because malloc may return null for size 0 and that would
    // be taken for a shortage of memory. The arrays are passed to replace_points and not freed
    // here.
    float *nx = static_cast<float *>(std::malloc(sizeof(float) * (n ? n : 1)));
    float *ny = static_cast<float *>(std::malloc(sizeof(float) * (n ? n : 1)));
    if (!nx || !ny) {
        std::free(nx);
        std::free(ny);
        fitcore::out_of_memory();
        return;
    }
    size_t k = 0;
    auto pen_up = [](float x, float y) { return x == ARD_MISSING && y == ARD_MISSING; };
    // The comparisons with d and e are strict, so target points on the ends give way to the fit.
    // With d = 2 and e = 4, a target at X = 1, 2, 3, 4, 5 keeps 1 and 5 around the fit's points.
    for (int i = 0; i < src.held; ++i)
        if (pen_up(src.X[i], src.Y[i]) || src.X[i] < d) {
            nx[k] = src.X[i];
            ny[k++] = src.Y[i];
        }
    for (int i = 0; i < f.held; ++i) {
        const int j = reverse ? f.held - 1 - i : i;
        nx[k] = f.X[j];
        ny[k++] = f.Y[j];
    }
    for (int i = 0; i < src.held; ++i)
        if (pen_up(src.X[i], src.Y[i]) || src.X[i] > e) {
            nx[k] = src.X[i];
            ny[k++] = src.Y[i];
        }
    replace_points(windownum, nx, ny, static_cast<int>(k), t);
}

}  // namespace

void Plot_replacegraph()
{
    fit.replaced = 1;
    GraphWindow &g = *GRWIN;
    int done = 0;
    for (int k = 0; k < ARD_MAXCURVES; ++k) {
        const int f = fit_curves[windownum][k];
        if (f == -1)
            continue;
        const int r = rep_curves[windownum][k];
        if (Ard_valid_slot(f) && g.curves[f].held > 0) {
            const CurveData fc = g.curves[f];
            // d and e become the smallest and largest X of the fit curve in data units, the units
            // of the target's points they are compared with.
            float d = fc.X[0], e = fc.X[0];
            for (int i = 0; i < fc.held; ++i) {
                if (fc.X[i] == ARD_MISSING)
                    continue;
                d = std::min(d, fc.X[i]);
                e = std::max(e, fc.X[i]);
            }
            bool reverse = false;
            if (g.axis[AXIS_X].type == AXIS_FORMULA) {
                float y0 = fc.Y[0], pd = d, pe = e, xd = d, xe = e;
                xplot_convert_1(0, AXIS_FORMULA, xd, y0, &pd, g.axis[AXIS_X].formula);
                xplot_convert_1(0, AXIS_FORMULA, xe, y0, &pe, g.axis[AXIS_X].formula);
                // The fit runs in ascending plotted order; a decreasing axis
                // puts it in descending data order.
                reverse = pd > pe && fc.X[0] > fc.X[fc.held - 1];
            }
            for (int t = 0; t < ARD_MAXCURVES; ++t) {
                // A merged fit goes into each visible curve, a single one only into the source
                // recorded with it, and only if that is still a curve.
                if (MERGEALL ? !is_a_curve(t, windownum) : (t != r || !is_a_curve(t, windownum)))
                    continue;
                // The fit curve may itself be visible by now and must not be spliced into itself.
                if (t == f)
                    continue;
                splice(t, g.curves[f], d, e, reverse);
            }
        }
        // Cleared only after the loop, since splice reads the fit's points from this slot.
        clear_this_curve(f);
        if (Ard_valid_slot(f))
            g.kept_shown[f] = 0;
        fit_curves[windownum][k] = -1;
        ++done;
    }
    if (done && !NODISPLAY)
        xplot_redrawindow(windownum);
}

// The entry is not reserved: it stays free until the caller writes a slot into it, so two calls in
// a row return the same index.
int get_fit_stack()
{
    for (int k = 0; k < ARD_MAXCURVES; ++k)
        if (fit_curves[windownum][k] == -1)
            return k;
    Plot_message("No more fit stack space");
    return -1;
}

// Only warns; data_value ignores the result and searches for the inverse anyway.
int check_formula(char *formula)
{
    if (!plot_axis_chexkxy(formula))
        return 0;
    Plot_message("Inversion may not work with X and Y dependencies!");
    return 1;
}

namespace fitcore {

float plotted_value(int a, float v, float x, float y) { return plotted(a, v, x, y); }

// The order matters only where a formula uses the other coordinate. With a logarithmic Y axis and
// y = 100, kYFirst makes *py 2 and the X formula sees 2, while kStored shows it 100. For an
// undefined point the outputs are left unwritten.
bool to_plotted(float x, float y, Convert how, float *px, float *py)
{
    if (x == ARD_MISSING || y == ARD_MISSING)
        return false;
    switch (how) {
    case Convert::kStored:
        *px = plotted(AXIS_X, x, x, y);
        *py = plotted(AXIS_Y, y, x, y);
        break;
    case Convert::kYFirst:
        *py = plotted(AXIS_Y, y, x, y);
        *px = plotted(AXIS_X, x, x, *py);
        break;
    case Convert::kXFirst:
        *px = plotted(AXIS_X, x, x, y);
        *py = plotted(AXIS_Y, y, *px, y);
        break;
    }
    return true;
}

// Both ends belong to the interval, and both axes are tested, so a point beyond the Y limits is
// left out of a Y = f(X) fit too. A coordinate that is not a number fails the comparisons.
bool inside(float px, float py)
{
    return fit.xstart <= px && px <= fit.xend && fit.ystart <= py && py <= fit.yend;
}

long collect(int c, Points &out, Convert how)
{
    const CurveData &d = GRWIN->curves[c];
    long added = 0;
    // Room for every point at once instead of growing by copies; at least
    // doubled, so that collecting many curves in turn stays linear.
    const size_t want = out.x.size() + static_cast<size_t>(std::max(d.held, 0));
    // With capacity 100, 90 points held and 20 to come, want is 110 and 200 are reserved.
    if (want > out.x.capacity()) {
        out.x.reserve(std::max(want, 2 * out.x.capacity()));
        out.y.reserve(std::max(want, 2 * out.y.capacity()));
    }
    for (int i = 0; i < d.held; ++i) {
        float px = 0, py = 0;
        if (!to_plotted(d.X[i], d.Y[i], how, &px, &py) || !inside(px, py))
            continue;
        out.x.push_back(px);
        out.y.push_back(py);
        ++added;
    }
    return added;
}

int count_of(int c) { return GRWIN->curves[c].held; }

// The total counts stored points before the interval is applied, so collect may deliver fewer and
// a caller has to check again what it gathered.
int visible_sources(long *total)
{
    int first = -1;
    *total = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!is_a_curve(c, windownum))
            continue;
        if (first < 0)
            first = c;
        *total += count_of(c);
    }
    return first;
}

void out_of_memory() { Plot_message("Not enought memory"); }

// The name of the fit being made (the units digit of fit.method), which
// its curve's legend row shows: the smooth and fit dialog's name of the
// method, or the equation fitted.
std::string fit_name()
{
    // The tens and hundreds digits carry the merged and X = f(Y) switches, so 4, 14 and 104 all
    // name the equation.
    switch (fit.method % 10) {
    case 1: return "Polynomial regression";
    case 2: return "Smooth";
    case 3: return "Spline";
    case 5: return "Smooth (Bezier)";
    case 4: {
        std::string equation = fit_formula;
        // Control characters such as line breaks become blanks. Without the cast, bytes above 127
        // could be negative and be blanked as well.
        for (char &c : equation)
            if (static_cast<unsigned char>(c) < 32)
                c = ' ';
        return equation;
    }
    default: return "Fit";
    }
}

StoreResult store(std::vector<float> &x, std::vector<float> &y, int source)
{
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    // The slot and the list entry are both found before anything is changed, so kNoRoom leaves the
    // caller's points and the window as they were.
    const int slot = find_plot_stack();
    if (slot < 0) {
        Plot_message("No more plot stack space");
        return kNoRoom;
    }
    const int k = get_fit_stack();
    if (k < 0)
        return kNoRoom;
    // Converts the caller's own vectors in place, so after this they hold data units and must not
    // be stored a second time.
    adjust_xydomain(x.data(), y.data(), n);
    float *nx = static_cast<float *>(std::malloc(sizeof(float) * (n ? n : 1)));
    float *ny = static_cast<float *>(std::malloc(sizeof(float) * (n ? n : 1)));
    if (!nx || !ny) {
        std::free(nx);
        std::free(ny);
        out_of_memory();
        return kNoMemory;
    }
    std::memcpy(nx, x.data(), sizeof(float) * n);
    std::memcpy(ny, y.data(), sizeof(float) * n);
    const int w = windownum;
    replace_points(w, nx, ny, n, slot);
    GraphWindow &g = *GRWIN;
    g.exist[slot] = g.shown[slot] = 0;
    g.line_off[slot] = g.marker_on[slot] = g.marker_type[slot] = g.line_style[slot] = 0;
    g.line_width[slot] = 1;
    int colour = 3;
    // Colour 3 unless the source shows markers without a line. The source may be -1, so it is
    // checked before it is used as an index.
    if (Ard_valid_slot(source) && g.line_off[source] && g.marker_on[source])
        Plot_new_col(&colour, g.color[source]);
    xplot_color(w, slot, colour);
    cur_out_att(w, slot, 0, 0, colour, 1, 1);
    // A window showing a legend gives the fit a row named by the fit.
    if (g.legend_shown)
        gra_name_legend_row(w, slot, fit_name().c_str());
    // Registered last, so a failed store leaves no entry. Plot_replacegraph relies on the same k
    // in both lists to pair a fit with its source.
    fit_curves[w][k] = static_cast<int16_t>(slot);
    rep_curves[w][k] = static_cast<int16_t>(source);
    return kStored;
}

void Report::start()
{
    fit_text[0] = 0;
    fitted = 0;
    full = false;
    clear_FIT_RES();
}

bool Report::open()
{
    // Checked before a curve writes, not during it: a curve that starts at 2999 characters still
    // has 4095 - 2999 = 1096 left in the buffer.
    if (std::strlen(fit_text) <= kFitTextFull)
        return true;
    // The flag keeps the notice to one per run; start clears it.
    if (!full)
        Ard_fit_append("Too many prints\n");
    full = true;
    return false;
}

void say(const char *format, ...)
{
    char line[1024];
    va_list ap;
    va_start(ap, format);
    // Cuts a line after 1023 characters instead of overrunning the buffer.
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    Ard_fit_append(line);
}

void show_all()
{
    GraphWindow &g = *GRWIN;
    // Goes through the whole list, so fits still registered from earlier runs are shown again too.
    for (int16_t f : fit_curves[windownum]) {
        if (!Ard_valid_slot(f))
            continue;
        g.exist[f] = g.shown[f] = g.kept_shown[f] = 1;
        g.curve_type[f] = CURVE_DATA;
    }
    xplot_data_stale(windownum);
}

}  // namespace fitcore
