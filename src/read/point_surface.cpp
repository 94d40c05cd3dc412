// Point-density surfaces from a text file (see point_surface.h): the point
// reader over the shared row engine, and ReadXYandBuildSurface, which
// grids the points into set 0 and shows it as the window's surface.
#include "read/point_surface.h"

#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "draw/graph.h"
#include "model/surface_sets.h"
#include "read/compress.h"
#include "read/lexer.h"
#include "read/readers.h"
#include "read/readers_internal.h"
#include "surface/builders.h"
#include "surface/contour_draw.h"
#include "surface/point_grid.h"
#include "surface/surface_view.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Rows of a simple read: X and each Y column, row by row. Break lines
// leave a pen-up row that is dropped afterwards.
struct SimpleSink : RowSink {
    int xcol = -1;           // column of X; -1: the row number
    std::vector<int> ycols;  // Y columns in file order
    int last = 0;            // last column of a row
    bool undefSet = false;
    float undef = 0;
    size_t base = 0;         // rows of the earlier curve sets
    std::vector<float> xs;
    std::vector<std::vector<float>> ys;
    std::vector<unsigned char> penUp;

    bool hold(int row) override
    {
        const size_t need = base + static_cast<size_t>(row) + 1;
        if (xs.size() >= need)
            return true;
        // Grown by halves at least, so a read of n rows costs O(n) copies.
        const size_t size = std::max({need, xs.size() + xs.size() / 2 + 4096, std::min(xs.capacity(), need + 65536)});
        try {
            xs.resize(size);
            penUp.resize(size);
            for (auto &v : ys) v.resize(size);
        } catch (const std::bad_alloc &) {
            return false;
        }
        return true;
    }
    // Room for the rows the file can hold (a number takes two bytes with its
    // separator), so that large reads do not move their arrays.
    void reserve(long long bytes, int ncols, int limit)
    {
        long long most = (bytes + 1) / 2 / ncols + 2;
        if (most > limit) most = limit;
        try {
            xs.reserve(static_cast<size_t>(most));
            penUp.reserve(static_cast<size_t>(most));
            for (auto &v : ys) v.reserve(static_cast<size_t>(most));
        } catch (const std::bad_alloc &) {
            // The arrays then grow as the rows come.
        }
    }
    void pen_up(int row) override { penUp[base + static_cast<size_t>(row)] = 1; }
    bool store(int row, const float *values, unsigned char *marks) override
    {
        const size_t at = base + static_cast<size_t>(row);
        if (undefSet)
            for (int c = 0; c <= last; ++c)
                if (values[c] == undef) marks[c] = 1;
        penUp[at] = 0;
        xs[at] = xcol < 0 ? static_cast<float>(at + 1) : values[xcol];
        for (size_t k = 0; k < ycols.size(); ++k) ys[k][at] = values[ycols[k]];
        return !marks[last];
    }
};

// The points of the rows read: for each Y column every row's (X, Y), pen-up
// rows left out, with their limits and count; 0 when memory ran out.
int collect_points(SimpleSink &sink, const char *path, float *xmin, float *xmax, float *ymin, float *ymax,
                   std::vector<float> *x, std::vector<float> *y, int *lines)
{
    const size_t rows = sink.base;
    size_t kept = 0;
    for (size_t r = 0; r < rows; ++r) kept += !sink.penUp[r];
    const size_t points = kept * sink.ys.size();
    if (sink.ys.size() == 1 && kept == rows) {
        // One Y column and no pen-up row: the row arrays are the points.
        sink.xs.resize(rows);
        sink.ys[0].resize(rows);
        *x = std::move(sink.xs);
        *y = std::move(sink.ys[0]);
        float x0 = FLT_MAX, x1 = -FLT_MAX, y0 = FLT_MAX, y1 = -FLT_MAX;
        for (size_t r = 0; r < rows; ++r) {
            const float xv = (*x)[r], yv = (*y)[r];
            x0 = std::min(x0, xv);
            x1 = std::max(x1, xv);
            y0 = std::min(y0, yv);
            y1 = std::max(y1, yv);
        }
        *xmin = x0;
        *xmax = x1;
        *ymin = y0;
        *ymax = y1;
        *lines = rows > INT32_MAX ? INT32_MAX : static_cast<int>(rows);
        return 1;
    }
    try {
        x->clear();
        y->clear();
        x->reserve(points);
        y->reserve(points);
    } catch (const std::bad_alloc &) {
        ard_report_memory(path);
        return 0;
    }
    float x0 = FLT_MAX, x1 = -FLT_MAX, y0 = FLT_MAX, y1 = -FLT_MAX;
    for (size_t k = 0; k < sink.ys.size(); ++k) {
        const std::vector<float> &col = sink.ys[k];
        for (size_t r = 0; r < rows; ++r) {
            if (sink.penUp[r]) continue;
            const float xv = sink.xs[r], yv = col[r];
            x->push_back(xv);
            y->push_back(yv);
            if (xv < x0) x0 = xv;
            if (xv > x1) x1 = xv;
            if (yv < y0) y0 = yv;
            if (yv > y1) y1 = yv;
        }
    }
    *xmin = x0;
    *xmax = x1;
    *ymin = y0;
    *ymax = y1;
    *lines = points > INT32_MAX ? INT32_MAX : static_cast<int>(points);
    return 1;
}

}  // namespace

int ReadsimpleFile(int *lines, int *columns, int skip, int xcolumn, int ycolumn, double undefined,
                   const char *path, float *xmin, float *xmax, float *ymin, float *ymax, std::vector<float> *x,
                   std::vector<float> *y)
{
    ard_clear_counters();
    // Refused before the columns are counted, which would find none.
    if (Ard_data_file_kind(path) == DataFileKind::Other) {
        Ard_not_regular_file(path);
        return 0;
    }
    if (*columns <= 0) {
        int head = 0;
        *columns = 0;
        filecolumnnb(path, columns, &head);
    }
    const int ncols = *columns;
    if (ncols <= 0) {
        ard_wide_text_said(path);   // none found in a text of another encoding
        return 0;
    }
    if (xcolumn > ncols) xcolumn = 1;
    if (ycolumn > ncols) ycolumn = ncols;
    if (ycolumn < 0) ycolumn = 0;
    const int xcol = xcolumn >= 1 && ncols > 1 ? xcolumn - 1 : -1;
    if (xcol >= 0 && ycolumn - 1 == xcol) {
        Plot_message("Error: X column = Y column");
        return 0;
    }

    File file;
    if (ard_open_text(path, nullptr, &file) != 1)
        return 0;

    SimpleSink sink;
    sink.xcol = xcol;
    sink.last = ncols - 1;
    if (ycolumn >= 1) {
        sink.ycols.push_back(ycolumn - 1);
    } else {
        for (int c = 0; c < ncols && c < ARD_MAX_COLUMNS; ++c)
            if (c != xcol) sink.ycols.push_back(c);
    }
    sink.ys.resize(sink.ycols.size());
    sink.undef = ard_undef_float(undefined, &sink.undefSet);

    const int limit = *lines > 0 ? *lines : ARD_DEFAULT_ROW_LIMIT;
    const bool limitMessage = *lines <= 0;
    if (!Plot_jumphead(file.get(), skip))
        return 0;
    ard_clear_counters();

    sink.reserve(Ard_data_bytes(file.get()), ncols, limit);
    TextInput in(file.get(), nullptr);
    int attempts = 0;
    for (;;) {
        int count = 0;
        const SetEnd end = ard_read_set(in, ncols, limit, limitMessage, false, &attempts, &count, sink);
        if (end == SetEnd::Memory) {
            ard_report_memory(path);
            return 0;
        }
        sink.base += static_cast<size_t>(count);
        if (end != SetEnd::NewCurve)
            break;
    }

    return collect_points(sink, path, xmin, xmax, ymin, ymax, x, y, lines);
}

void Ftrace_drawdatacompsurF2(const char *path, int columns, int lines, int skip, int xcolumn, int ycolumn,
                              double undefined, double xmin, double xmax, double xstep, double ymin, double ymax,
                              double ystep, int percent)
{
    if (!path || !*path)
        return;
    std::vector<float> x, y;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!ReadsimpleFile(&lines, &columns, skip, xcolumn, ycolumn, undefined, path, &x0, &x1, &y0, &y1, &x, &y))
        return;

    // Set 0, prepared as a grid with holes in the current window.
    const int w = windownum;
    setpointer = 0;
    Tria[0].in_use = 1;
    clear_DataStructure(0);
    Plot_clearVIEWSURF(0);
    clear_GfxStructure(0);
    Ard_clear_window_overlays(w);
    std::memset(DOPL, 0, sizeof DOPL);
    ContourSet &c = Gfx[0];
    for (int i = 0; i < ARD_MAXLEVELS; ++i)
        c.level_curves[i] = -1;
    c.mode = 2;
    c.def_color = c.def_line = 98;
    c.def_mark = 98;
    c.def_label = 99;
    c.xzoom = c.yzoom = c.zzoom = 1.0f;
    c.undefined = Ard_to_float(undefined);
    c.window = w;

    PointBox box{Ard_to_float(xmin), Ard_to_float(xmax), Ard_to_float(xstep),
                 Ard_to_float(ymin), Ard_to_float(ymax), Ard_to_float(ystep)};
    const std::vector<PointRun> runs{{x.data(), y.data(), x.size(), false}};
    int total = 0;
    const PointGridStatus st = Ard_grid_points_to_set(runs, &box, x0, x1, y0, y1, false, percent, &total);
    if (st != PointGridStatus::Built)
        return;
    Tria[0].regdist = 1.0f;
    Ard_show_point_surface();
}
