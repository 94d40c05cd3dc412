// The coordinate read-out of plot windows (see expose.h). The pixel grid of a window is rebuilt only when its target or
// its axes change; the nearest-node search looks at every fourth node
// first, then at the 8 x 8 nodes around the best one.
#include "draw/expose.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/axis_formula.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/ticks.h"
#include "draw/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Converts pointer pixels to data values and shows them in a window's read-out field. For a screen
// target compute_xysurface has to run first: it refreshes the scale factors in the window's
// SAMESURF entry and, when check_same_surf or a new device size calls for it, fills two arrays
// with the plot-space position of each node. get_true_values2 inverts the other axis types
// directly and searches those arrays for formula axes, while xplot_interpSAMESURF reads them the
// other way, from data to plot space. The text functions format the result, with the surface value
// if there is one, and pass it to the shell hook.
SameSurface SAMESURF[12];

namespace {

// Window 0 is excluded, so it gets no read-out text.
bool plot_number(int w) { return w >= 1 && w < ARD_MAXWIN; }

// The caller owns the copy and releases it with free; null comes back when memory runs out.
char *copy_text(const char *text)
{
    const size_t n = std::strlen(text) + 1;
    char *p = static_cast<char *>(std::malloc(n));
    if (p)
        std::memcpy(p, text, n);
    return p;
}

// The saved formula differs from the axis's (only formula axes count).
bool formula_changed(const char *saved, const AxisSettings &axis)
{
    // A change to or from a formula axis shows up in the saved type, so only two formulas are
    // compared here.
    if (axis.type != AXIS_FORMULA)
        return false;
    // A null copy counts as a difference, so a formula whose copy failed is reported again at the
    // next check.
    return !saved || std::strcmp(saved, axis.formula) != 0;
}

void save_formula(char *&saved, const AxisSettings &axis)
{
    // The old copy goes first; an axis that is not a formula axis leaves null behind.
    std::free(saved);
    saved = axis.type == AXIS_FORMULA ? copy_text(axis.formula) : nullptr;
}

}  // namespace

// ---- Pixel grid -----------------------------------------------------------

void xplot_force_mapping(int w)
{
    // The marker makes the next check_same_surf report a difference whatever else matches; that
    // check then overwrites it with the real width, so one call forces one rebuild.
    if (Ard_valid_window(w))
        SAMESURF[w].area_width = ARD_MISSING;
}

// Comparing also commits: a difference is reported once, and a second call with the same state
// returns 0. A caller that gets 1 must rebuild what depends on it, because the old state is gone.
int check_same_surf(LocalWindow *T, int w)
{
    if (!T || !Ard_valid_window(w))
        return 0;
    SameSurface &s = SAMESURF[w];
    const GraphWindow &g = GRAPH[w];
    const AxisSettings &ax = g.axis[AXIS_X], &ay = g.axis[AXIS_Y];
    const float width = static_cast<float>(T->right - T->left), height = static_cast<float>(T->bottom - T->top);
    const bool differs = s.area_width == ARD_MISSING || s.ps_low_x != T->ps_low_x || s.ps_high_x != T->ps_high_x ||
                         s.ps_low_y != T->ps_low_y || s.ps_high_y != T->ps_high_y || s.low_x != T->low_x ||
                         s.high_x != T->high_x || s.low_y != T->low_y || s.high_y != T->high_y ||
                         s.area_width != width || s.area_height != height || s.type_x != ax.type ||
                         s.type_y != ay.type || s.step_x != g.DOMAINXS || s.step_y != g.DOMAINYS ||
                         formula_changed(s.formula_x, ax) || formula_changed(s.formula_y, ay);
    if (!differs)
        return 0;
    s.ps_low_x = T->ps_low_x, s.ps_high_x = T->ps_high_x, s.ps_low_y = T->ps_low_y, s.ps_high_y = T->ps_high_y;
    s.low_x = T->low_x, s.high_x = T->high_x, s.low_y = T->low_y, s.high_y = T->high_y;
    s.area_width = width, s.area_height = height;
    s.type_x = ax.type, s.type_y = ay.type;
    s.step_x = g.DOMAINXS, s.step_y = g.DOMAINYS;
    save_formula(s.formula_x, ax);
    save_formula(s.formula_y, ay);
    return 1;
}

void compute_xysurface(int w, LocalWindow *T, int hardcopy)
{
    if (!T || !Ard_valid_window(w))
        return;
    SameSurface &s = SAMESURF[w];
    if (hardcopy) {
        s.raster_changed = 1;
        return;
    }
    // Only a target that draws on the screen has a read-out or a surface
    // image to place; the off-screen target of command files (whose size a
    // command sets) measures and never draws, and leaves the grid of the
    // window's screen target as it is.
    if (!T->dev.screen)
        return;
    // The plot extents are divisors below; when one of these sizes is zero, the earlier grid and
    // factors stay as they were.
    if (T->dev.area_width == 0 || T->dev.area_height == 0 || T->right == T->left || T->bottom == T->top)
        return;
    s.x_step = (static_cast<double>(T->high_x) - T->low_x) / (T->right - T->left);
    s.left = static_cast<float>(T->left);
    s.data_low_x = T->low_x;
    s.y_step = (static_cast<double>(T->high_y) - T->low_y) / (T->bottom - T->top);
    s.top = static_cast<float>(T->top);
    s.data_high_y = T->high_y;
    // Nodes stand two pixels apart and the division truncates: 801 pixels give 400 columns.
    const int half_width = T->dev.area_width / 2, half_height = T->dev.area_height / 2;
    const bool resized = half_width != s.half_width || half_height != s.half_height;
    s.half_width = half_width;
    s.half_height = half_height;
    // Called in its own statement so that the new state is saved even when the changed size alone
    // forces a rebuild.
    const int changed = check_same_surf(T, w);
    s.raster_changed = changed || resized ? 1 : 0;
    // A missing grid is rebuilt even when nothing changed, which retries after a failed
    // allocation.
    if (!changed && !resized && s.grid_x)
        return;
    std::free(s.grid_x);
    std::free(s.grid_y);
    s.grid_x = s.grid_y = nullptr;
    if (half_width <= 0 || half_height <= 0)
        return;
    const size_t n = static_cast<size_t>(half_width) * static_cast<size_t>(half_height);
    s.grid_x = static_cast<float *>(std::malloc(n * sizeof(float)));
    s.grid_y = static_cast<float *>(std::malloc(n * sizeof(float)));
    if (!s.grid_x || !s.grid_y) {
        // Either both arrays exist or neither does; the readers test grid_x alone.
        std::free(s.grid_x);
        std::free(s.grid_y);
        s.grid_x = s.grid_y = nullptr;
        return;
    }
    GraphWindow &g = GRAPH[w];
    AxisSettings &ax = g.axis[AXIS_X], &ay = g.axis[AXIS_Y];
    for (int i = 0; i < half_height; ++i) {
        const float y = static_cast<float>(s.data_high_y - (2.0 * i - s.top) * s.y_step);
        for (int j = 0; j < half_width; ++j) {
            // Column j stands at device position 2 * j: with left 80, x_step 0.01 and low X 0,
            // column 90 gets (180 - 80) * 0.01 = 1.0. Nodes outside the plot area continue the
            // same scale.
            const float x = static_cast<float>((2.0 * j - s.left) * s.x_step + s.data_low_x);
            // A linear axis keeps the data value. The other types are handed both coordinates, so
            // a node's X may depend on its row too, which a single row of samples could not hold.
            float gx = x, gy = y;
            if (ax.type != AXIS_LINEAR)
                xplot_convert_1(0, ax.type, x, y, &gx, ax.formula);
            if (ay.type != AXIS_LINEAR)
                xplot_convert_1(1, ay.type, x, y, &gy, ay.formula);
            s.grid_x[static_cast<size_t>(i) * half_width + j] = gx;
            s.grid_y[static_cast<size_t>(i) * half_width + j] = gy;
        }
    }
}

void xplot_interpSAMESURF(int w, double x, double y, double *X, double *Y)
{
    if (!Ard_valid_window(w))
        return;
    const SameSurface &s = SAMESURF[w];
    if (!s.grid_x || s.half_width < 2 || s.half_height < 2 || s.x_step == 0 || s.y_step == 0)
        return;
    // Half the device position, rounded to the nearest node: with left 80, x_step 0.01 and low X
    // 0, x = 1.01 lies at pixel 181, fc is 91, and node 91 stands at 1.02.
    const double fc = ((x - s.data_low_x) / s.x_step + s.left) * 0.5 + 0.5;
    const double fr = (s.top - (y - s.data_high_y) / s.y_step) * 0.5 + 0.5;
    auto cell = [](double f, int last) {
        // The negated test also sends NaN to cell 0 before it can reach the cast.
        if (!(f > 0))
            return 0;
        return f >= last ? last : static_cast<int>(f);
    };
    // The last start node is one short of the edge because mix also reads the next column and row.
    const int c = cell(fc, s.half_width - 2), r = cell(fr, s.half_height - 2);
    // Node positions on the linear scale; a cell spans two device units.
    const double x0 = (2.0 * c - s.left) * s.x_step + s.data_low_x;
    const double y0 = s.data_high_y - (2.0 * r - s.top) * s.y_step;
    // After the rounding, u and v lie between -0.5 and 0.5 within the clamped range (u is -0.5 in
    // the example above); positions farther out are extrapolated from the edge cell.
    const double u = (x - x0) / (2.0 * s.x_step), v = (y0 - y) / (2.0 * s.y_step);
    const size_t k = static_cast<size_t>(r) * s.half_width + c, k2 = k + s.half_width;
    auto mix = [&](const float *grid) {
        return (1 - v) * ((1 - u) * grid[k] + u * grid[k + 1]) + v * ((1 - u) * grid[k2] + u * grid[k2 + 1]);
    };
    *X = mix(s.grid_x);
    *Y = mix(s.grid_y);
}

// ---- Read-out -------------------------------------------------------------

void xplot_convert_3(int isY, int type, int pixel, float *out, char *formula)
{
    const LocalWindow *L = gra_win_info;
    if (!L || (isY != 0 && isY != 1))
        return;
    // The pixel is read against gra_win_info, so that must already be the pixel's target.
    float t = isY ? device_to_plot_y(L, pixel) : device_to_plot_x(L, pixel);
    switch (type) {
    case AXIS_LINEAR:
        *out = t;
        break;
    case AXIS_LOG:
        *out = static_cast<float>(std::pow(10.0, t));
        break;
    case AXIS_FORMULA:
        if (isY)
            xplot_approx_X(1, pixel, L->low_y, L->high_y, out, formula);
        else
            xplot_approx_X(0, pixel, L->low_x, L->high_x, out, formula);
        break;
    case AXIS_TIME:
    case AXIS_DEGREES: {
        int whole = 0, minutes = 0, seconds = 0;
        plot_axis_deg(&t, &whole, &minutes, &seconds);
        *out = t;
        break;
    }
    default:
        break;
    }
}

void get_true_values2(int w, LocalWindow *T, int px, int py, float *x, float *y)
{
    if (!T || !Ard_valid_window(w))
        return;
    const SameSurface &s = SAMESURF[w];
    if (!s.grid_x)
        return;
    GraphWindow &g = GRAPH[w];
    AxisSettings &ax = g.axis[AXIS_X], &ay = g.axis[AXIS_Y];
    LocalWindow *saved = gra_win_info;
    // xplot_convert_3 takes its target from this global, so it is switched for the two calls and
    // then restored.
    gra_win_info = T;
    if (ax.type != AXIS_FORMULA)
        xplot_convert_3(0, ax.type, px, x, ax.formula);
    if (ay.type != AXIS_FORMULA)
        xplot_convert_3(1, ay.type, py, y, ay.formula);
    gra_win_info = saved;
    if (ax.type != AXIS_FORMULA && ay.type != AXIS_FORMULA)
        return;

    // Nearest grid node in pixels.
    auto distance = [&](int i, int j) {
        const size_t k = static_cast<size_t>(i) * s.half_width + j;
        const long nx = T->left + static_cast<long>((s.grid_x[k] - T->ps_low_x) / T->x_units + 0.5);
        const long ny = T->bottom - static_cast<long>((s.grid_y[k] - T->ps_low_y) / T->y_units + 0.5);
        return (nx - px) * (nx - px) + (ny - py) * (ny - py);
    };
    // Squared pixels: a node more than about 3162 pixels away cannot win, and if none does, node
    // (0, 0) stands.
    long best = 9999999;
    int bi = 0, bj = 0;
    auto look = [&](int i0, int i1, int j0, int j1, int step) {
        for (int i = i0; i < i1; i += step)
            for (int j = j0; j < j1; j += step)
                if (long d = distance(i, j); d <= best) {
                    best = d;
                    bi = i;
                    bj = j;
                }
    };
    // Must come before the first use of distance, which divides by both. An axis converted
    // directly above already has its value.
    if (T->x_units == 0 || T->y_units == 0)
        return;
    look(0, s.half_height, 0, s.half_width, 4);
    // A coarse best row of 20 is refined over rows 16 to 23, and row 0 over rows 0 to 7. The best
    // distance carries over, so this pass can only match or improve it.
    const int i0 = std::max(bi - 4, 0), j0 = std::max(bj - 4, 0);
    look(i0, std::min(i0 + 8, static_cast<int>(s.half_height)), j0, std::min(j0 + 8, static_cast<int>(s.half_width)),
         1);
    // The node's index yields the data value without inverting the formula, taken one pixel before
    // the node: bj = 90 with left 80, x_step 0.01 and low X 0 gives (180 - 1 - 80) * 0.01 = 0.99.
    if (ax.type == AXIS_FORMULA)
        *x = static_cast<float>((2.0 * bj - 1 - s.left) * s.x_step + s.data_low_x);
    if (ay.type == AXIS_FORMULA)
        *y = static_cast<float>(s.data_high_y - (2.0 * bi - 1 - s.top) * s.y_step);
}

namespace {

void show_readout(int w, const char *text)
{
    if (plot_number(w))
        shell_hooks.show_readout(w, text);
}

}  // namespace

void set_true_values_text(int w, int px, int py)
{
    if (!plot_number(w))
        return;
    // These stay 0 when get_true_values2 writes nothing, and the field then shows zeros.
    float x = 0, y = 0;
    get_true_values2(w, gra_win_info, px, py, &x, &y);
    char text[96];
    std::snprintf(text, sizeof text, "x= %.4g y= %.4g   ", x, y);
    show_readout(w, text);
}

int Ard_surface_value(int w, double x, double y, float *z)
{
    if (!Ard_valid_window(w))
        return 0;
    const GraphWindow &g = GRAPH[w];
    const SurfaceMapping &m = g.mapping;
    const ContourSet &c = g.contour;
    const int nx = m.columns, ny = m.rows;
    // The product is formed in 64 bits so that a large grid cannot overflow it; equal limits are
    // refused because their difference is a divisor below.
    if (!m.attached || c.mode != 0 || !m.z || nx < 1 || ny < 1 ||
        static_cast<int64_t>(nx) * ny > m.point_count || c.xmax == c.xmin || c.ymax == c.ymin)
        return 0;
    const double fc = nx * (x - c.xmin) / (static_cast<double>(c.xmax) - c.xmin);
    const double fr = ny * (y - c.ymin) / (static_cast<double>(c.ymax) - c.ymin);
    // NaN would pass through clamp and make the cast to int undefined.
    if (!std::isfinite(fc) || !std::isfinite(fr))
        return 0;
    // With 10 columns over 0 to 5, x = 2.6 gives 5.2 and so column 5; x = 5 gives 10 and is held
    // at column 9. Points outside the limits read the edge cell.
    const int column = static_cast<int>(std::clamp(fc, 0.0, static_cast<double>(nx - 1)));
    // Rows count up from ymin while z stores the ymax end first: of 4 rows, row 0 reads stored row
    // 3.
    const int row = static_cast<int>(std::clamp(fr, 0.0, static_cast<double>(ny - 1)));
    *z = m.z[static_cast<int64_t>(ny - 1 - row) * nx + column];
    return 1;
}

void set_true_values_text2(int w, int px, int py)
{
    if (!plot_number(w))
        return;
    float x = 0, y = 0, z = 0;
    get_true_values2(w, gra_win_info, px, py, &x, &y);
    if (!Ard_surface_value(w, x, y, &z)) {
        set_true_values_text(w, px, py);
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "x= %.4g y= %.4g (%f)", x, y, z);
    show_readout(w, text);
}
