// Point-density surfaces (see point_grid.h): the box rule, the counting,
// the hand-over to the current set and the curve builder.
#include "surface/point_grid.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/read_stack.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "model/surface_sets.h"
#include "surface/builders.h"
#include "surface/contour_draw.h"
#include "surface/contour_panel.h"
#include "surface/grids.h"
#include "surface/lut.h"
#include "surface/surface_init.h"
#include "surface/surface_view.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

int RESULTYPE = 1;

namespace {

constexpr int kMaxBoxes = 1000;

// The decimal a float stands for, as a double: the shortest decimal that
// reads back as the float, which is the number a file, a command or a
// dialog gave for it when that had up to six significant digits. Box edges
// are worked out from these decimals, so that a decimal step gives the
// boxes its decimal arithmetic gives.
double decimal_of(float v)
{
    if (!std::isfinite(v))
        return v;
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
    double d = v;
    std::from_chars(text, r.ptr, d);
    return d;
}

// Boxes of one axis: trunc(1 + span / step), 0 when that is not a number
// above 1 or the span is not a finite float; more than 1000 gives 1001. A
// quotient within a few units in the last place of a whole number is that
// number: the decimals rounded to doubles move it by no more.
int box_count(double start, double end, double step)
{
    const double span = end - start;
    if (!(std::fabs(span) <= FLT_MAX))
        return 0;
    double q = span / step;
    const double whole = std::nearbyint(q);
    const double slack = 8 * DBL_EPSILON * std::max(std::fabs(q), (std::fabs(start) + std::fabs(end)) / std::fabs(step));
    if (std::fabs(q - whole) <= slack)
        q = whole;
    q += 1;
    if (!(q >= 2))
        return 0;
    if (q > kMaxBoxes + 1)
        return kMaxBoxes + 1;
    return static_cast<int>(q);
}

// One axis of boxes for the counting, from the decimals of its start and
// step; a falling step is mirrored so that the boxes run upwards. Box k
// holds the floats from edge k up to but not including edge k + 1, where
// edge k is start + k step rounded to a float: a point read as the decimal
// of an edge lies on it, whichever way the reading rounded.
struct BoxAxis {
    double start, step;
    bool falling;
    int count;

    BoxAxis(float s, float d, int n)
        : start(decimal_of(s)), step(decimal_of(d)), falling(d < 0), count(n)
    {
        if (falling) {
            start = -start;
            step = -step;
        }
    }
    float edge(int k) const
    {
        const double e = start + k * step;
        return std::fabs(e) <= FLT_MAX ? static_cast<float>(e) : std::copysign(INFINITY, static_cast<float>(e));
    }
    // The box of v, -1 outside them all (NaN included).
    int box(float v) const
    {
        const float x = falling ? -v : v;
        const double q = (static_cast<double>(x) - start) / step;
        if (!(q >= -1 && q < count + 1))
            return -1;
        int k = static_cast<int>(std::floor(q));
        if (x < edge(k))
            --k;
        else if (x >= edge(k + 1))
            ++k;
        return k >= 0 && k < count ? k : -1;
    }
};

// Releases a set whatever its in-use mark says.
void release_set(int set)
{
    if (set < 0 || set >= ARD_MAXSETS)
        return;
    Tria[set].in_use = 1;
    clear_DataStructure(set);
}

}  // namespace

int Ard_point_box_axis(float *start, float *end, float *step, float lo, float hi, const float *fallback_lo,
                       const float *fallback_hi)
{
    bool twentieth = false;
    if (*start == *end) {
        *start = lo;
        *end = hi;
        if (*start == *end && fallback_lo && fallback_hi) {
            *start = *fallback_lo;
            *end = *fallback_hi;
        }
        twentieth = true;
    }
    if (*start == ARD_AUTO_BOX)
        *start = lo;
    if (*end == ARD_AUTO_BOX)
        *end = hi;
    if (*step == ARD_AUTO_BOX)
        twentieth = true;
    const double s = decimal_of(*start), e = decimal_of(*end);
    // A step the program sets is counted as the double it is, not as the
    // float written back.
    double d = decimal_of(*step);
    if (twentieth) {
        d = (e - s) / 20;
        *step = static_cast<float>(d);
    }
    if (*step == 0) {
        *step = 1;
        d = 1;
    }
    int n = box_count(s, e, d);
    if (n > kMaxBoxes) {
        d = (e - s) / kMaxBoxes;
        *step = static_cast<float>(d);
        n = *step == 0 ? 0 : box_count(s, e, d);
        if (n > kMaxBoxes + 1)
            n = 0;
    }
    return n > 1 ? n : 0;
}

std::vector<float> Ard_count_points(const std::vector<PointRun> &runs, const PointBox &box, int nx, int ny,
                                    long long *total)
{
    std::vector<float> grid(static_cast<size_t>(nx) * static_cast<size_t>(ny), 0.0f);
    long long counted = 0;
    const BoxAxis columns(box.xmin, box.xstep, nx), rows(box.ymin, box.ystep, ny);
    for (const PointRun &run : runs) {
        for (size_t i = 0; i < run.n; ++i) {
            const float x = run.x[i], y = run.y[i];
            if (run.skip_missing && x == ARD_AUTO_BOX && y == ARD_AUTO_BOX)
                continue;
            // A point less than a step before the first box is outside it.
            const int column = columns.box(x);
            if (column < 0)
                continue;
            const int r = rows.box(y);
            if (r < 0)
                continue;
            const int row = ny - 1 - r;
            grid[static_cast<size_t>(row) * static_cast<size_t>(nx) + static_cast<size_t>(column)] += 1;
            ++counted;
        }
    }
    *total = counted;
    return grid;
}

PointGridStatus Ard_grid_points_to_set(const std::vector<PointRun> &runs, PointBox *box, float xlo, float xhi,
                                       float ylo, float yhi, bool window_fallback, int percent, int *total)
{
    *total = 0;
    const int set = setpointer;
    const int w = windownum;
    PointBox b = *box;
    const bool fb = window_fallback && w >= 0 && w < 12;
    const int nx = Ard_point_box_axis(&b.xmin, &b.xmax, &b.xstep, xlo, xhi, fb ? &xmiDef[w] : nullptr,
                                      fb ? &xmaDef[w] : nullptr);
    const int ny = Ard_point_box_axis(&b.ymin, &b.ymax, &b.ystep, ylo, yhi, fb ? &ymiDef[w] : nullptr,
                                      fb ? &ymaDef[w] : nullptr);
    if (nx <= 1 || ny <= 1) {
        Plot_message("Data error check file!!");
        return PointGridStatus::BadBox;
    }
    *box = b;

    long long counted = 0;
    std::vector<float> counts = Ard_count_points(runs, b, nx, ny, &counted);
    *total = counted > INT32_MAX ? INT32_MAX : static_cast<int>(counted);
    size_t filled = 0;
    for (float v : counts)
        filled += v != 0;
    if (filled <= 9) {
        Plot_message("No surface to draw (or < 10 pts)!!");
        return PointGridStatus::FewBoxes;
    }
    const float undefined = set >= 0 && set < ARD_MAXSETS ? Gfx[set].undefined : ARD_AUTO_BOX;
    auto *grid = static_cast<float *>(std::malloc(counts.size() * sizeof(float)));
    if (!grid) {
        Plot_message("No surface to draw (or < 3 triangles)!!");
        return PointGridStatus::FewTriangles;
    }
    for (size_t k = 0; k < counts.size(); ++k) {
        float v = counts[k];
        if (percent)
            v = static_cast<float>(static_cast<double>(v) * 100.0 / static_cast<double>(counted));
        grid[k] = v == 0 ? undefined : v;
    }
    // The box centres, from the first box's to the last box's, which starts
    // below the end when the step does not divide the span.
    auto centre = [](float start, float step, int k) {
        return static_cast<float>(decimal_of(start) + (k + 0.5) * decimal_of(step));
    };
    const int ok = read_cont_from_net(grid, nx, ny, undefined, centre(b.xmin, b.xstep, 0),
                                      centre(b.xmin, b.xstep, nx - 1), centre(b.ymin, b.ystep, 0),
                                      centre(b.ymin, b.ystep, ny - 1));
    if (!ok || set < 0 || set >= ARD_MAXSETS || Tria[set].triangle_count <= 2) {
        release_set(set);
        clear_GfxStructure(set);
        Plot_message("No surface to draw (or < 3 triangles)!!");
        return PointGridStatus::FewTriangles;
    }
    Ard_set_built(set, w);
    return PointGridStatus::Built;
}

int Ard_point_surface_set()
{
    if (Ard_contour_apply_busy())
        return -1;
    const int w = windownum;
    int set;
    if (ADD_NEWPLOT) {
        set = Ard_claim_set();
        if (set < 0)
            return -1;
        setpointer = set;
    } else {
        set = setpointer >= 0 && setpointer < ARD_MAXSETS ? setpointer : 0;
        setpointer = set;
        release_set(set);
        Plot_clearVIEWSURF(set);
        clear_GfxStructure(set);
        if (w >= 0 && w < ARD_READ_STACKS)
            FILESTACK[w].surfaces.clear();
        Ard_clear_window_overlays(w);
        shell_hooks.refresh_axis_limits();
    }
    // The set is the window's: clearing the window for its next plot lets
    // it go (draw/setters.h).
    Gfx[set].window = Ard_valid_window(w) ? w : -1;
    if (Ard_valid_window(w))
        clear_pmima(w);
    return set;
}

std::vector<PointRun> Ard_window_point_runs(int curve)
{
    std::vector<PointRun> runs;
    const int w = windownum;
    if (!Ard_valid_window(w))
        return runs;
    int seen = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!is_a_curve(c, w))
            continue;
        const CurveData &d = GRAPH[w].curves[c];
        if (d.held <= 2 || !d.X || !d.Y)
            continue;
        ++seen;
        if (curve >= 1 && seen != curve)
            continue;
        runs.push_back({d.X, d.Y, static_cast<size_t>(d.held), true});
        if (curve >= 1)
            break;
    }
    return runs;
}

void Ard_show_point_surface()
{
    const int w = windownum;
    const int set = setpointer;
    if (set < 0 || set >= ARD_MAXSETS || !Ard_valid_window(w))
        return;
    const ContourSet &c = Gfx[set];
    surface_view_blind();
    Plot_contoursendimageback();
    xplot_limit_map(w, c.xmin, c.xmax, c.ymin, c.ymax);
    xplot_limit(w, c.xmin, c.xmax, c.ymin, c.ymax);
    drop_lut(2);
    set_mapping_color(w, 2, COLORMAP.red, COLORMAP.green, COLORMAP.blue);
    contour_adding[w].flags[0] = 0;
    contour_adding[w].flags[1] = 1;
    contour_adding[w].flags[2] = 0;
    contour_adding[w].flags[3] = 0;
    contour_draw_addings();
}

int Plot_computeSurfaceMDO(int percent, float *xmin, float *ymin, float *xmax, float *ymax, float *xstep,
                           float *ystep, int *total, int open_dialogs, int curve)
{
    *total = 0;
    const int w = windownum;
    if (!Ard_valid_window(w) || get_plotwin_no(w) <= 0)
        return 0;
    const int set = Ard_point_surface_set();
    if (set < 0)
        return 0;
    const std::vector<PointRun> runs = Ard_window_point_runs(curve);
    const AxisSettings *axis = GRAPH[w].axis;
    PointBox box{*xmin, *xmax, *xstep, *ymin, *ymax, *ystep};
    const PointGridStatus st = Ard_grid_points_to_set(runs, &box, axis[AXIS_X].drawn_low, axis[AXIS_X].drawn_high,
                                                      axis[AXIS_Y].drawn_low, axis[AXIS_Y].drawn_high, true,
                                                      percent, total);
    if (st == PointGridStatus::BadBox)
        return 0;
    *xmin = box.xmin;
    *xmax = box.xmax;
    *xstep = box.xstep;
    *ymin = box.ymin;
    *ymax = box.ymax;
    *ystep = box.ystep;
    if (st != PointGridStatus::Built)
        return 0;
    if (open_dialogs)
        Ard_open_contour_dialogs();
    return 1;
}

void Ftrace_drawdatacompsurF3(int curve, double xmin, double xmax, double xstep, double ymin, double ymax,
                              double ystep, int percent)
{
    float b[6] = {Ard_to_float(xmin), Ard_to_float(ymin), Ard_to_float(xmax),
                  Ard_to_float(ymax), Ard_to_float(xstep), Ard_to_float(ystep)};
    int total = 0;
    if (Plot_computeSurfaceMDO(percent, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &total, 0, curve))
        Ard_show_point_surface();
}
