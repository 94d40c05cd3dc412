// The surface raster (see raster.h). The work per drawing follows the
// number of device pixels, never the size of the data grid: a regular
// grid is cut to the rows and columns that the plot area shows before it
// is resampled, and a triangulated set is sampled per pixel.
#include "view3d/raster.h"

#include "base/hooks.h"
#include "base/sysutil.h"
#include "draw/axis_formula.h"
#include "draw/device.h"
#include "draw/expose.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/masks.h"
#include "draw/screen.h"
#include "model/view3d.h"
#include "surface/colour_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

int From_Plot_Ftrace;

namespace {

constexpr float kMissing = -8421.0f;

// Columns and rows of the image: the plot area in device pixels, in cells
// of Ard_image_cell units on paper.
void image_box(const LocalWindow *T, int *cols, int *rows)
{
    const int w = T->right - T->left, h = T->bottom - T->top;
    if (HARDCOPY) {
        const int cell = Ard_image_cell(w, h);
        *cols = (w + cell / 2) / cell;
        *rows = (h + cell / 2) / cell;
    } else {
        *cols = w;
        *rows = h;
    }
}

int clamp_index(double v, int hi)
{
    if (!(v > 0))
        return 0;
    return v >= hi ? hi : static_cast<int>(v);
}

// Samples the mapped set at cols x rows points evenly spaced in data units
// from (xl, yh) at the top left to (xh, yl) at the bottom right. Null when
// nothing can be sampled (the caller then draws nothing); freed with
// Ard_free_block.
float *sample_set(GraphWindow &g, int cols, int rows, double xl, double yh, double xh, double yl)
{
    SurfaceMapping &m = g.mapping;
    const ContourSet &set = g.contour;
    const double xmin = set.xmin, xmax = set.xmax, ymin = set.ymin, ymax = set.ymax;
    if (cols < 1 || rows < 1 || !m.z || !(xmax > xmin) || !(ymax > ymin))
        return nullptr;
    if (set.mode != 0) {
        float *out = nullptr;
        const double u0 = (xl - xmin) / (xmax - xmin), v0 = 1 - (ymax - yh) / (ymax - ymin);
        const double du = (xh - xl) / (xmax - xmin), dv = -(yh - yl) / (ymax - ymin);
        xplot_interpolate(&m, &out, cols, rows, u0, v0, du, dv, m.outline_count == 0 ? 1 : 0, m.nearpix, set.mode);
        return out;
    }
    const int nx = m.columns, ny = m.rows;
    if (nx < 2 || ny < 2 || static_cast<int64_t>(nx) * ny > m.point_count)
        return nullptr;
    const double dx = (xmax - xmin) / (nx - 1), dy = (ymax - ymin) / (ny - 1);
    int r0 = clamp_index((ymax - yh) / dy, ny - 1);
    double t = (ymax - yl) / dy;
    int r1 = clamp_index(t, ny - 1);
    if (r1 < ny - 1 && ymax - yl > r1 * dy)
        ++r1;
    int c0 = clamp_index((xl - xmin) / dx, nx - 1);
    t = (xh - xmin) / dx;
    int c1 = clamp_index(t, nx - 1);
    if (c1 < nx - 1 && xh - xmin > c1 * dx)
        ++c1;
    if (r1 < r0 || c1 < c0)
        return nullptr;
    // The rows and columns shown (and the next one, for the cells that end
    // there) are resampled where they lie in the set, without a copy.
    const int rc = std::min(r1 + 1, ny - 1) - r0 + 1, cc = std::min(c1 + 1, nx - 1) - c0 + 1;
    std::vector<double> xs(static_cast<size_t>(cc) + 1), ys(static_cast<size_t>(rc) + 1);
    for (int c = 0; c <= cc; ++c)
        xs[c] = xmin + (c0 + c) * dx;
    for (int r = 0; r <= rc; ++r)
        ys[r] = ymax - (r0 + r) * dy;
    // A raster at print resolution runs to megabytes: it is a handed-on
    // block, on huge pages.
    auto *out = static_cast<float *>(Ard_alloc_block(sizeof(float) * static_cast<size_t>(cols) * rows));
    if (!out)
        return nullptr;
    if (!xplot_interparraybi_view(m.z + static_cast<size_t>(r0) * nx + c0, nx, cc, rc, cols, rows, xl, yh, xh, yl,
                                  0, r1 - r0, 0, c1 - c0, xs.data(), ys.data(), m.nearpix, out)) {
        Ard_free_block(out);
        return nullptr;
    }
    return out;
}

// The data positions that the first and last of n cells across low..high
// stand for. A screen pixel stands for the position the axes give its
// column (low + c (high - low) / n, as plot_to_device_x places a point);
// a cell of the page covers an area and stands for its middle. An axis
// through a formula or a logarithm keeps its first pass from low to high,
// which the second pass then resamples at these places in plot space.
// The 3-D view takes the raster as a grid of nodes from low to high.
void cell_positions(double low, double high, int n, double *first, double *last)
{
    if (From_Plot_Ftrace) {
        *first = low;
        *last = high;
        return;
    }
    const double half = HARDCOPY ? 0.5 : 0.0, step = (high - low) / std::max(n, 1);
    *first = low + half * step;
    *last = low + (n - 1 + half) * step;
}

// Second pass of a logarithmic or formula axis: the first pass lies evenly
// in data units, the pixels evenly in plot space.
float *to_plot_space(LocalWindow *T, GraphWindow &g, float *image, int cols, int rows)
{
    AxisSettings &ax = g.axis[AXIS_X], &ay = g.axis[AXIS_Y];
    const bool fx = ax.type == 1 || ax.type == 2, fy = ay.type == 1 || ay.type == 2;
    if (!fx && !fy)
        return image;
    std::vector<double> p(static_cast<size_t>(cols) + 1), q(static_cast<size_t>(rows) + 1);
    const double xl = T->low_x, xh = T->high_x, yl = T->low_y, yh = T->high_y;
    for (int i = 0; i <= cols; ++i) {
        float v = static_cast<float>(xl + i * (xh - xl) / std::max(cols - 1, 1));
        if (fx) {
            float out = v;
            xplot_convert_1(0, ax.type, v, v, &out, ax.formula);
            v = out;
        }
        p[i] = v;
    }
    for (int j = 0; j <= rows; ++j) {
        float v = static_cast<float>(yh - j * (yh - yl) / std::max(rows - 1, 1));
        if (fy) {
            float out = v;
            xplot_convert_1(1, ay.type, v, v, &out, ay.formula);
            v = out;
        }
        q[j] = v;
    }
    double x_first = T->ps_low_x, x_last = T->ps_high_x, y_first = T->ps_high_y, y_last = T->ps_low_y;
    if (fx)
        cell_positions(T->ps_low_x, T->ps_high_x, cols, &x_first, &x_last);
    if (fy)
        cell_positions(T->ps_high_y, T->ps_low_y, rows, &y_first, &y_last);
    xplot_interparraybi(&image, cols, rows, cols, rows, x_first, y_first, x_last, y_last, 0, rows - 1, 0, cols - 1,
                        p.data(), q.data(), g.mapping.nearpix);
    return image;
}

float *raster1(LocalWindow *T, GraphWindow &g, int cols, int rows)
{
    const AxisSettings &ax = g.axis[AXIS_X], &ay = g.axis[AXIS_Y];
    double xl = T->low_x, xh = T->high_x, yh = T->high_y, yl = T->low_y;
    if (ax.type != 1 && ax.type != 2)
        cell_positions(T->low_x, T->high_x, cols, &xl, &xh);
    if (ay.type != 1 && ay.type != 2)
        cell_positions(T->high_y, T->low_y, rows, &yh, &yl);
    float *image = sample_set(g, cols, rows, xl, yh, xh, yl);
    return image ? to_plot_space(T, g, image, cols, rows) : nullptr;
}

// Through an axis formula of both x and y: tiles of the data rectangle
// are sampled and each sample is put at the pixel its point falls on.
float *raster2(LocalWindow *T, int w, GraphWindow &g, int cols, int rows)
{
    const size_t n = static_cast<size_t>(cols) * rows;
    auto *image = static_cast<float *>(Ard_alloc_block(sizeof(float) * n));
    if (!image)
        return nullptr;
    std::fill(image, image + n, kMissing);
    xplot_check_sampling(&g, T->low_x, T->high_x, T->low_y, T->high_y, T->ps_low_x, T->ps_high_x, T->ps_low_y,
                         T->ps_high_y);
    const double sx = (static_cast<double>(T->ps_high_x) - T->ps_low_x) / std::max(cols - 1, 1);
    const double sy = (static_cast<double>(T->ps_high_y) - T->ps_low_y) / std::max(rows - 1, 1);
    AxisSettings &ax = g.axis[AXIS_X], &ay = g.axis[AXIS_Y];
    for (int k = 0; k < sampling.count && sampling.nx; ++k) {
        const int tn = sampling.nx[k], tm = sampling.ny[k];
        if (tn <= 0 || tm <= 0)
            continue;
        const double xl = sampling.x_low[k], xr = sampling.x_high[k], yb = sampling.y_low[k], yt = sampling.y_high[k];
        float *tile = sample_set(g, tn, tm, xl, yt, xr, yb);
        if (!tile)
            continue;
        for (int l = 0; l < tm; ++l)
            for (int kk = 0; kk < tn; ++kk) {
                const float val = tile[static_cast<size_t>(l) * tn + kk];
                const float x = static_cast<float>(xl + kk * (xr - xl) / std::max(tn - 1, 1));
                const float y = static_cast<float>(yt - l * (yt - yb) / std::max(tm - 1, 1));
                if (!HARDCOPY) {
                    double px = x, py = y;
                    xplot_interpSAMESURF(w, x, y, &px, &py);
                    const double cf = (px - T->ps_low_x) / sx, rf = (T->ps_high_y - py) / sy;
                    if (!(cf >= 0 && cf < cols && rf >= 0 && rf < rows))
                        continue;
                    const int c = static_cast<int>(cf), r = static_cast<int>(rf);
                    image[static_cast<size_t>(r) * cols + c] = val;
                    if (c + 1 < cols && r + 1 < rows)
                        image[static_cast<size_t>(r + 1) * cols + c + 1] = val;
                } else {
                    float px = x, py = y;
                    xplot_convert_1(0, ax.type, x, y, &px, ax.formula);
                    const double cf = (px - T->ps_low_x) / sx;
                    if (!(cf + 0.5 >= 0 && cf + 0.5 < cols))
                        continue;
                    const int c = static_cast<int>(cf + 0.5);
                    xplot_convert_1(1, ay.type, x, y, &py, ay.formula);
                    const double h = (T->ps_high_y - py) / sy;
                    if (!(h + 0.5 >= 0 && h + 0.5 < rows))
                        continue;
                    const int r = static_cast<int>(h + 0.5);
                    image[static_cast<size_t>(r) * cols + c] = val;
                    if (h >= 0 && cf >= 0 && h < rows && cf < cols)
                        image[static_cast<size_t>(h) * cols + static_cast<size_t>(cf)] = val;
                }
            }
        Ard_free_block(tile);
    }
    if (g.DOMAINXS >= 1 && g.DOMAINYS >= 1)
        for (int r = 1; r < rows - 1; ++r) {
            float *line = image + static_cast<size_t>(r) * cols;
            for (int c = 1; c < cols - 1; ++c)
                if (line[c] == kMissing && line[c - 1] != kMissing && line[c + 1] != kMissing)
                    line[c] = line[c - 1];
        }
    return image;
}

}  // namespace

uint16_t *Ard_compute_raster(LocalWindow *T, int w)
{
    if (!T || !Ard_valid_window(w))
        return nullptr;
    GraphWindow &g = GRAPH[w];
    SurfaceMapping &m = g.mapping;
    if (!m.shown)
        return nullptr;
    int cols, rows;
    image_box(T, &cols, &rows);
    m.img_width = cols;
    m.img_height = rows;
    m.img_left = T->left;
    m.img_top = T->top;
    if (cols < 1 || rows < 1)
        return nullptr;
    AxisSettings &ax = g.axis[AXIS_X], &ay = g.axis[AXIS_Y];
    const bool xy = (ax.type == 2 && plot_axis_chexkxy(ax.formula)) || (ay.type == 2 && plot_axis_chexkxy(ay.formula));
    float *image = xy ? raster2(T, w, g, cols, rows) : raster1(T, g, cols, rows);
    if (!image)
        return nullptr;
    const size_t n = static_cast<size_t>(cols) * rows;
    clear_RealComputedSurface(w);
    ComputedSurface &cs = RealComputedSurface[w];
    cs.columns = cols;
    cs.rows = rows;
    cs.value_low = cs.value_high = 0;
    cs.x_low = T->low_x;
    cs.y_low = T->low_y;
    cs.x_high = T->high_x;
    cs.y_high = T->high_y;
    // The raster itself becomes the window's surface.
    cs.values = image;
    const bool stretch = g.stretch_min != g.stretch_max;
    auto *levels = static_cast<uint16_t *>(Ard_alloc_block(sizeof(uint16_t) * n));
    if (!levels)
        return nullptr;
    return xplot_conv_floatMAP_view(cs.values, static_cast<int64_t>(n), 0, 0, kMissing, nullptr, &cs.mapped_low,
                                    &cs.mapped_high, stretch ? g.stretch_min : 0.0, stretch ? g.stretch_max : 0.0,
                                    stretch ? g.stretch_first : 0, stretch ? g.stretch_last : 255, levels);
}

void Ard_draw_raster(LocalWindow *T, int w)
{
    uint16_t *levels = Ard_compute_raster(T, w);
    if (!levels)
        return;
    if (From_Plot_Ftrace) {
        Ard_free_block(levels);
        return;
    }
    GraphWindow &g = GRAPH[w];
    T->dev.image(T->dev.user, T->left, T->top, g.mapping.img_width, g.mapping.img_height, T->right - T->left,
                 T->bottom - T->top, levels, g.lut_red, g.lut_green, g.lut_blue, mainplotwindow[w].back_pixmap,
                 shell_hooks.image_context(), kMissing, 2);
}
