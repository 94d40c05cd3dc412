// The 3-D surface picture (see image3d.h): the surface sampled to the
// picture's size, painted from the front with its fill lines to the
// ground, its holes filled, its faces and the grid over it, and the whole
// drawn on a target. It owns, per window, what a print's measuring drawing
// built (the index image, and what the grid and face curves were built
// for), which the drawing that follows shows again. The grid and face
// curves are built in image3d_curves.cpp, the basic colours of a hardcopy
// picture chosen in image3d_colours.cpp.
#include "view3d/image3d.h"

#include "base/hooks.h"
#include "base/kernel_clones.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "draw/ticks.h"
#include "draw/windows.h"
#include "model/view3d_projection.h"
#include "surface/colour_levels.h"
#include "view3d/image3d_internal.h"
#include "view3d/raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using namespace image3d;

namespace {

// A row or column moved by the shift offset; false when it leaves 0..limit-1.
bool shifted(int pos, double dz, int limit, int *out)
{
    // Truncated, as a position in (-1, limit) is, into 0 .. limit - 1.
    const double p = pos + dz;
    if (!(p > -1.0 && p < limit))
        return false;
    *out = static_cast<int>(p);
    return true;
}

// Per column of a picture, the rows the surface has painted so far. Most
// columns hold one or two runs of painted rows (the outline of the surface
// seen from the front), kept as a short sorted list; a column whose list
// outgrows its room turns into a disjoint-set forest over its rows, whose
// root for row r is the first free row at or below r (H when none is
// left). A new run costs its list length, or in a forest its newly
// painted rows (and near-constant finds), never a walk over all the rows
// painted before.
class ColumnCover {
public:
    ColumnCover(int W, int H) : H_(H), columns_(static_cast<size_t>(W)), single_(static_cast<size_t>(W)) {}

    // True when [from, to) lies within column c's one painted run.
    bool hidden(int c, int from, int to) const
    {
        const Run &single = single_[static_cast<size_t>(c)];
        return (from >= single.start) & (to <= single.end);
    }

    // Calls paint(a, b) for each run [a, b) of [from, to) not painted yet in
    // column c, then marks [from, to) painted (from < to).
    template <class F>
    void take(int c, int from, int to, F &&paint)
    {
        Run &single = single_[static_cast<size_t>(c)];
        if (from >= single.start && to <= single.end)
            return;   // the usual case: hidden behind the one painted run
        Column &col = columns_[static_cast<size_t>(c)];
        int32_t *s = col.spans;
        const int m = col.count;
        if (m < 0) {
            take_forest(forest_.data() + static_cast<size_t>(s[0]), from, to, paint);
            return;
        }
        if (m == 1 && to >= s[0] && from <= s[1]) {
            // The next most usual: the one run grows at either end.
            if (from < s[0])
                paint(from, s[0]);
            if (to > s[1])
                paint(s[1], to);
            s[0] = std::min(s[0], from);
            s[1] = std::max(s[1], to);
            single = Run{s[0], s[1]};
            return;
        }
        // Runs that end before from stay; those that start at or before to
        // merge with [from, to), which paints the gaps between them.
        int k = 0;
        while (k < m && s[2 * k + 1] < from)
            ++k;
        int last = k, cur = from;
        while (last < m && s[2 * last] <= to) {
            if (s[2 * last] > cur)
                paint(cur, s[2 * last]);
            cur = std::max(cur, s[2 * last + 1]);
            ++last;
        }
        if (cur < to)
            paint(cur, to);
        const int32_t start = last > k ? std::min(from, s[2 * k]) : from;
        const int32_t end = last > k ? std::max(to, s[2 * last - 1]) : to;
        const int count = m - (last - k) + 1;
        if (count > kSpans) {
            to_forest(col, start, end);
            single = Run{};
            return;
        }
        // Runs k .. last - 1 become the one run [start, end).
        if (last - k != 1)
            std::memmove(s + 2 * (k + 1), s + 2 * last, sizeof(int32_t) * 2 * static_cast<size_t>(m - last));
        s[2 * k] = start;
        s[2 * k + 1] = end;
        col.count = count;
        single = count == 1 ? Run{start, end} : Run{};
    }

private:
    static constexpr int kSpans = 7;   // with the count: one cache line a column
    // A column's run while it has only one, apart from the lists so that
    // the test for a hidden run reads a small table (none: an empty run).
    struct Run {
        int32_t start = INT_MAX, end = INT_MIN;
    };
    struct Column {
        int32_t count = 0;   // runs in spans; -1: a forest, at offset spans[0]
        int32_t spans[2 * kSpans];
        int32_t pad;
    };

    // The list of col, with run [start, end) in place of its runs from k on
    // that merged with it, as a forest of its own.
    void to_forest(Column &col, int32_t start, int32_t end)
    {
        const size_t at = forest_.size();
        forest_.resize(at + static_cast<size_t>(H_) + 1);
        int32_t *n = forest_.data() + at;
        for (int r = 0; r <= H_; ++r)
            n[r] = r;
        auto cover = [n](int32_t a, int32_t b) {
            for (int32_t r = a; r < b; ++r)
                n[r] = b;   // row b is free (runs never touch) or H
        };
        const int32_t *s = col.spans;
        for (int j = 0; j < col.count; ++j)
            if (s[2 * j + 1] < start || s[2 * j] > end)
                cover(s[2 * j], s[2 * j + 1]);
        cover(start, end);
        col.count = -1;
        col.spans[0] = static_cast<int32_t>(at);
    }

    template <class F>
    static void take_forest(int32_t *n, int from, int to, F &paint)
    {
        int r = find(n, from);
        while (r < to) {
            int e = r + 1;
            while (e < to && n[e] == e)
                ++e;   // free rows in a row: one run
            paint(r, e);
            for (int q = r; q < e; ++q)
                n[q] = e;
            r = find(n, e);
        }
        find(n, from);   // the painted rows now point past their end
    }

    // The root of r, every row on the way made to point at it.
    static int find(int32_t *n, int r)
    {
        int root = r;
        while (n[root] != root)
            root = n[root];
        while (n[r] != root) {
            const int next = n[r];
            n[r] = root;
            r = next;
        }
        return root;
    }

    int H_;
    std::vector<Column> columns_;
    std::vector<Run> single_;
    std::vector<int32_t> forest_;
};

// The line kernels below are built for AVX2 beside the baseline
// (base/kernel_clones.h).
// Columns before truncation of n points from their terms a (x cos R) and
// c (y sin R): along x (a grid row) c is one term for all, else a is.
ARD_KERNEL_CLONES void column_positions(const Projection &pr, int n, const double *a, const double *c, bool along_x,
                                        double *X)
{
    const Projection p = pr;
    if (along_x) {
        const double c0 = *c;
        for (int q = 0; q < n; ++q)
            X[q] = p.column(a[q], c0);
    } else {
        const double a0 = *a;
        for (int q = 0; q < n; ++q)
            X[q] = p.column(a0, c[q]);
    }
}

// Rows before truncation of n points from their height terms z (z cos U;
// one for all with z_step 0) and terms b (x sin U sin R) and d (y cos R
// sin U): along x d is one term for all, else b is.
template <bool kHeights, bool kAlongX>
[[gnu::always_inline]] inline void row_loop(const Projection &p, int n, const double *z, const double *b,
                                            const double *d, double *Y)
{
    const double z0 = *z, b0 = *b, d0 = *d;
    for (int q = 0; q < n; ++q)
        Y[q] = p.row(kHeights ? z[q] : z0, kAlongX ? b[q] : b0, kAlongX ? d0 : d[q]);
}

ARD_KERNEL_CLONES void row_positions(const Projection &pr, int n, const double *z, int z_step, const double *b,
                                     const double *d, bool along_x, double *Y)
{
    const Projection p = pr;
    if (z_step == 0)
        along_x ? row_loop<false, true>(p, n, z, b, d, Y) : row_loop<false, false>(p, n, z, b, d, Y);
    else
        along_x ? row_loop<true, true>(p, n, z, b, d, Y) : row_loop<true, false>(p, n, z, b, d, Y);
}

// Heights of n values (flat: all 0) and their height terms z cos U;
// flags 1 for a defined value, 2 for a height that is not 0.
ARD_KERNEL_CLONES void height_terms(int n, const float *value, bool flat, float low, float range, float stretch,
                              double cos_u, float *Z, double *term, int32_t *flags)
{
    for (int q = 0; q < n; ++q)
        Z[q] = flat ? 0.0f : static_cast<float>((value[q] - low) / range) * stretch - 1.0f;
    for (int q = 0; q < n; ++q) {
        term[q] = static_cast<double>(Z[q]) * cos_u;
        flags[q] = (value[q] != kMissing ? 1 : 0) | (Z[q] != 0.0f ? 2 : 0);
    }
}

// Truncated, into a range a little wider than 0 .. limit - 1: a position
// lies inside (-1, limit) exactly when its truncation lies in 0 .. limit -
// 1 (not a number lies above it).
ARD_KERNEL_CLONES void truncate_positions(int n, const double *P, double limit, int32_t *out)
{
    const double high = limit + 1;
    for (int q = 0; q < n; ++q) {
        const double below = P[q] < high ? P[q] : high;
        out[q] = static_cast<int>(below > -2.0 ? below : -2.0);
    }
}

// The rows of the fill runs of a grid line from the truncated positions
// (see Painter::run_line), eight points a step on vectors: the arrays hold
// a multiple of eight entries. (Loads and stores are written out: eight
// ints are wider than the baseline's vectors, which a call could not
// pass.)
ARD_KERNEL_CLONES void fill_runs(int count, const int32_t *xi, const int32_t *yi, const int32_t *gi,
                                 const int32_t *flags, int32_t cols, int32_t rows, int32_t h, int32_t shift,
                                 int32_t *column, int32_t *pixel_row, int32_t *from, int32_t *to)
{
    using i8 = int32_t __attribute__((vector_size(32)));
    const i8 zero = {}, one = zero + 1, two = zero + 2, none = zero - 1, c = zero + cols, r = zero + rows,
             top = zero + h, last = zero + (h - 1), move = zero + shift;
    for (int q = 0; q < count; q += 8) {
        i8 x, y, g, f;
        std::memcpy(&x, xi + q, sizeof x);
        std::memcpy(&y, yi + q, sizeof y);
        std::memcpy(&g, gi + q, sizeof g);
        std::memcpy(&f, flags + q, sizeof f);
        // Moved by the shift (whole rows).
        const i8 row = y + move;
        const i8 in = ((f & one) != zero) & (x >= zero) & (x < c) & (y >= zero) & (y < r) & (row >= zero) &
                      (row < top);
        const i8 fill = ((f & two) != zero) & (g >= zero) & (g < r);
        i8 gr = g + move;
        gr = gr < none ? none : gr;
        gr = gr > top ? top : gr;
        const i8 line = fill & (gr != row);
        const i8 low = row < gr ? row : gr, high = row < gr ? gr : row;
        const i8 low_row = low < zero ? zero : low, high_row = high > last ? last : high;
        const i8 next = row + one;
        const i8 out_column = in ? x : none;
        const i8 out_from = line ? (low_row < row ? low_row : row) : row;
        const i8 out_to = line ? (high_row > next ? high_row : next) : next;
        std::memcpy(column + q, &out_column, sizeof out_column);
        std::memcpy(pixel_row + q, &row, sizeof row);
        std::memcpy(from + q, &out_from, sizeof out_from);
        std::memcpy(to + q, &out_to, sizeof out_to);
    }
}

// Painting state of one picture.
struct Painter {
    const float *values;
    const uint16_t *levels;
    uint16_t *image;
    int32_t *source;
    int W, H;
    float lo, hi, stretch;
    const View3D *v;

    float height(float value) const
    {
        if (!(hi > lo))
            return 0.0f;   // a flat surface lies at height 0
        return static_cast<float>((value - lo) / (hi - lo)) * stretch - 1.0f;
    }
    float xpos(int j) const { return static_cast<float>(j) / static_cast<float>(W / 2) - 1.0f; }
    float ypos(int i) const { return static_cast<float>(i) / static_cast<float>(H / 2) - 1.0f; }

    // The terms of proj_trd that depend on the grid column alone (x cos R,
    // x sin U sin R) and on the grid row alone (y sin R, y cos R sin U),
    // computed once per picture, and the record's constants.
    std::vector<double> col_a{}, col_b{}, row_a{}, row_b{};
    Projection pr{View3D{}};
    double height_px = 0, width_px = 0;
    void prepare()
    {
        const double *p = v->proj;
        col_a.resize(W), col_b.resize(W), row_a.resize(H), row_b.resize(H);
        for (int j = 0; j < W; ++j) {
            const double fx = xpos(j);
            col_a[j] = fx * p[0];
            col_b[j] = fx * p[4];
        }
        for (int i = 0; i < H; ++i) {
            const double fy = ypos(i);
            row_a[i] = fy * p[2];
            row_b[i] = fy * p[5];
        }
        pr = Projection(*v);
        width_px = v->image_width, height_px = v->image_height;
        if (v->image_width < 1 || v->image_height < 1)
            width_px = -1;   // nothing lies inside an empty picture
    }
    // proj_trd(xpos(j), ypos(i), z); false when the pixel lies outside.
    bool project(int i, int j, float z, int *column, int *row) const
    {
        const double X = pr.column(col_a[j], row_a[i]);
        const double Y = pr.row(Projection::z_term(z, *v), col_b[j], row_b[i]);
        if (!Projection::inside(X, width_px) || !Projection::inside(Y, height_px))
            return false;
        *column = static_cast<int>(X);
        *row = static_cast<int>(Y);
        return true;
    }

    // Visits the lines of grid points in the drawing order (from the front
    // with back): grid rows for orders 0 and 2, grid columns for 1 and 3.
    // f(rows, o) gets the line's grid row (rows) or column and walks it
    // itself: first to last in the drawing order, last to first from the
    // front.
    template <class F>
    void lines(bool back, F &&f) const
    {
        const int order = v->order;
        const bool rows = order != 1 && order != 3;
        const int count = rows ? H : W;
        bool up = order == 0 || order == 1;
        if (back)
            up = !up;
        for (int a = 0; a < count; ++a)
            f(rows, up ? a : count - 1 - a);
    }

    // Scratch arrays of one grid line, for the line kernels.
    struct LineScratch {
        std::vector<float> value, z;
        std::vector<double> term, X, Y, G;
        std::vector<int32_t> column, row, ground, flags;
        explicit LineScratch(size_t n)
            : value(n), z(n), term(n), X(n), Y(n), G(n), column(padded(n)),
              row(padded(n)), ground(padded(n)), flags(padded(n))
        {
        }
        // Room for whole steps of eight.
        static size_t padded(size_t n) { return (n + 7) / 8 * 8; }
    };

    // The values of line o (grid row o with rows, else grid column o), in
    // a row, and the projection terms of its points: a (x cos R), b (x sin
    // U sin R), c (y sin R) and d (y cos R sin U), of which the line's own
    // (c and d along x, a and b along y) are one term for all.
    struct LineTerms {
        const float *value;
        const double *a, *b, *c, *d;
        bool along_x;
    };
    LineTerms line_terms(bool rows, int o, LineScratch &s) const
    {
        const size_t k = static_cast<size_t>(o);
        if (rows)
            return {values + k * W, col_a.data(), col_b.data(), &row_a[k], &row_b[k], true};
        const int count = H;
        const float *from = values + o;
        float *to = s.value.data();
        for (int q = 0; q < count; ++q)
            to[q] = from[static_cast<size_t>(q) * W];
        return {to, &col_a[k], &col_b[k], row_a.data(), row_b.data(), false};
    }

    // Picture column and row of each point of line o on the face at height
    // term zc, column -1 where the point is undefined or falls outside the
    // picture.
    void face_line(bool rows, int o, double zc, LineScratch &s) const
    {
        const int count = rows ? W : H;
        const LineTerms t = line_terms(rows, o, s);
        const float *V = t.value;
        column_positions(pr, count, t.a, t.c, t.along_x, s.X.data());
        row_positions(pr, count, &zc, 0, t.b, t.d, t.along_x, s.Y.data());
        int32_t *column = s.column.data(), *row = s.row.data();
        truncate_positions(count, s.X.data(), width_px, column);
        truncate_positions(count, s.Y.data(), height_px, row);
        const int32_t columns = static_cast<int32_t>(width_px), picture_rows = static_cast<int32_t>(height_px);
        for (int q = 0; q < count; ++q) {
            const bool in = (V[q] != kMissing) & (column[q] >= 0) & (column[q] < columns) & (row[q] >= 0) &
                            (row[q] < picture_rows);
            column[q] = in ? column[q] : -1;
        }
    }

    // Face at height z: each defined point's pixel takes its level + 1000.
    void face(float z)
    {
        const double zc = Projection::z_term(z, *v);
        const size_t L = static_cast<size_t>(std::max(W, H));
        LineScratch scratch(L);
        lines(false, [&](bool rows, int o) {
            face_line(rows, o, zc, scratch);
            const int count = rows ? W : H;
            const int32_t *column = scratch.column.data(), *row = scratch.row.data();
            const uint16_t *level = levels + (rows ? static_cast<size_t>(o) * W : static_cast<size_t>(o));
            const size_t step = rows ? 1 : static_cast<size_t>(W), w = static_cast<size_t>(W);
            uint16_t *const img = image;
            for (int q = 0; q < count; ++q) {
                if (column[q] < 0)
                    continue;
                img[static_cast<size_t>(row[q]) * w + column[q]] =
                    static_cast<uint16_t>(level[static_cast<size_t>(q) * step] + kPix3DFace);
                COUNT_INDEX_STORES(1);
            }
        });
    }

    // The fill runs of line o: for each point its picture column (-1 when
    // it is undefined or falls outside the picture, before or after the
    // shift dz, whole rows), its row, and the rows [from, to) of its pixel
    // and of its fill line to the ground, shifted.
    void run_line(bool rows, int o, float ground, int dz, LineScratch &s, int32_t *column, int32_t *pixel_row,
                  int32_t *from, int32_t *to) const
    {
        const int count = rows ? W : H;
        const LineTerms t = line_terms(rows, o, s);
        int32_t *flags = s.flags.data();
        height_terms(count, t.value, !(hi > lo), lo, hi - lo, stretch, v->proj[1], s.z.data(), s.term.data(), flags);
        // The ground point lies in the same column (the column does not
        // depend on the height).
        const double ground_term = Projection::z_term(ground, *v);
        column_positions(pr, count, t.a, t.c, t.along_x, s.X.data());
        row_positions(pr, count, s.term.data(), 1, t.b, t.d, t.along_x, s.Y.data());
        row_positions(pr, count, &ground_term, 0, t.b, t.d, t.along_x, s.G.data());
        int32_t *xi = s.column.data(), *yi = s.row.data(), *gi = s.ground.data();
        truncate_positions(count, s.X.data(), width_px, xi);
        truncate_positions(count, s.Y.data(), height_px, yi);
        truncate_positions(count, s.G.data(), height_px, gi);
        fill_runs(count, xi, yi, gi, flags, static_cast<int32_t>(width_px), static_cast<int32_t>(height_px), H, dz,
                  column, pixel_row, from, to);
    }
};

}  // namespace

void draw_line3D(int x0, int y0, int x1, int y1, uint16_t *image, int32_t *source, int W, int H, int colour,
                 int index)
{
    if (!source && colour == kPix3DEmpty)
        return;
    auto put = [&](int x, int y) {
        const size_t k = static_cast<size_t>(y) * W + x;
        if (source) {
            if (colour != kPix3DEmpty) {
                image[k] = static_cast<uint16_t>(colour);
                COUNT_INDEX_STORES(1);
            }
            source[k] = index;
        } else {
            image[k] = static_cast<uint16_t>(colour);
            COUNT_INDEX_STORES(1);
        }
    };
    if (x0 == x1) {
        if (y0 == y1 || x0 < 0 || x0 >= W)
            return;
        const int a = std::max(std::min(y0, y1), 0), b = std::min(std::max(y0, y1), H - 1);
        for (int y = a; y < b; ++y)
            put(x0, y);
        return;
    }
    if (y0 == y1) {
        const int a = std::max(std::min(x0, x1), 0), b = std::min(std::max(x0, x1), W - 1);
        if (y0 < 0 || y0 >= H || std::min(x0, x1) >= W)
            return;
        for (int x = a; x < b; ++x)
            put(x, y0);
        return;
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const double slope = static_cast<double>(y1 - y0) / (x1 - x0);
    const double intercept = y0 - slope * x0;
    for (int x = std::max(x0, 0); x < std::min(x1, W - 1); ++x) {
        const double y = std::trunc(x * slope + intercept);
        if (y >= 0 && y < H)
            put(x, static_cast<int>(y));
    }
}

namespace {

// One row of the column pass of proj_smooth3D over the w columns, each
// with its own state (last surface pixel and its source, and whether one
// was met since the last gap too wide to fill). Every pixel is written
// back, filled or not, and the rows ahead are read whatever the pixel, so
// that the loop runs eight columns a step on vectors without a branch.
template <bool kSource>
[[gnu::always_inline]] inline void smooth_columns(size_t w, uint16_t *row, int32_t *src, const uint16_t *n0,
                                                  const uint16_t *n1, const uint16_t *n2, const uint16_t *n3,
                                                  uint16_t *last, uint16_t *have, int32_t *last_source)
{
    using u16 = uint16_t __attribute__((vector_size(16)));
    using i32 = int32_t __attribute__((vector_size(32)));
    auto load = [](const auto *p, auto v) {
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    auto store = [](auto *p, auto v) { std::memcpy(p, &v, sizeof v); };
    auto pick = [](auto mask, auto a, auto b) { return (a & mask) | (b & ~mask); };
    const u16 level = {255, 255, 255, 255, 255, 255, 255, 255}, one = level / level,
              empty_pixel = one * kPix3DEmpty, zero = {};
    size_t j = 0;
    for (; j + 8 <= w; j += 8) {
        const u16 p = load(row + j, u16{}), lt = load(last + j, u16{}), hv = load(have + j, u16{});
        const u16 surface = (u16)(p <= level), empty = (u16)(p == empty_pixel), had = (u16)(hv != zero);
        const u16 near = (u16)((load(n0 + j, u16{}) <= level) | (load(n1 + j, u16{}) <= level) |
                               (load(n2 + j, u16{}) <= level) | (load(n3 + j, u16{}) <= level));
        const u16 fill = empty & had & near;
        store(row + j, pick(fill, lt, p));
        store(have + j, (surface | (had & ~(empty & ~near))) & one);
        store(last + j, pick(surface, p, lt));
#ifdef ARDENO_COUNT_INDEX_STORES
        for (int lane = 0; lane < 8; ++lane)
            COUNT_INDEX_STORES(fill[lane] != 0);
#endif
        if constexpr (kSource) {
            using s16 = int16_t __attribute__((vector_size(16)));
            // Written out: eight ints are wider than the baseline's vectors.
            const i32 fill32 = __builtin_convertvector((s16)fill, i32),
                      surface32 = __builtin_convertvector((s16)surface, i32);
            i32 q, ls;
            std::memcpy(&q, src + j, sizeof q);
            std::memcpy(&ls, last_source + j, sizeof ls);
            const i32 new_src = (ls & fill32) | (q & ~fill32), new_last = (q & surface32) | (ls & ~surface32);
            std::memcpy(src + j, &new_src, sizeof new_src);
            std::memcpy(last_source + j, &new_last, sizeof new_last);
        }
    }
    for (; j < w; ++j) {
        const uint16_t p = row[j];
        const bool surface = p <= 255, empty = p == kPix3DEmpty, had = have[j] != 0;
        const bool near = (n0[j] <= 255) | (n1[j] <= 255) | (n2[j] <= 255) | (n3[j] <= 255);
        const bool fill = empty & had & near;
        row[j] = fill ? last[j] : p;
        COUNT_INDEX_STORES(fill);
        have[j] = static_cast<uint16_t>(surface | (had & !(empty & !near)));
        last[j] = surface ? p : last[j];
        if constexpr (kSource) {
            const int32_t q = src[j];
            src[j] = fill ? last_source[j] : q;
            last_source[j] = surface ? q : last_source[j];
        }
    }
}

// The rows ahead of a row (next, four of them) past the picture's end
// are a row of empty pixels (beyond), none of them surface.
ARD_KERNEL_CLONES void smooth_column_step(size_t w, uint16_t *row, int32_t *src, const uint16_t *const next[4],
                                          uint16_t *last, uint16_t *have, int32_t *last_source)
{
    if (src)
        smooth_columns<true>(w, row, src, next[0], next[1], next[2], next[3], last, have, last_source);
    else
        smooth_columns<false>(w, row, src, next[0], next[1], next[2], next[3], last, have, last_source);
}

}  // namespace

void proj_smooth3D(uint16_t *image, int32_t *source, int W, int H)
{
    auto surface = [](uint16_t p) { return p <= 255; };
    // One line of n pixels, step apart, starting at offset base.
    auto line = [&](size_t base, size_t step, int count) {
        auto at = [&](int k) -> uint16_t & { return image[base + static_cast<size_t>(k) * step]; };
        int end;
        if (surface(at(count - 1))) {
            end = count - 1;
        } else {
            end = -1;
            for (int k = count - 2; k >= 1; --k)
                if (surface(at(k))) {
                    end = k;
                    break;
                }
            if (end < 0)
                return;
        }
        bool have = false;
        uint16_t last = 0;
        int32_t last_source = 0;
        for (int k = 0; k < end; ++k) {
            const uint16_t p = at(k);
            if (surface(p)) {
                have = true;
                last = p;
                if (source)
                    last_source = source[base + static_cast<size_t>(k) * step];
                continue;
            }
            if (p != kPix3DEmpty || !have)
                continue;
            bool near = false;
            for (int m = k + 1; m <= k + 4 && m <= end; ++m)
                if (surface(at(m))) {
                    near = true;
                    break;
                }
            if (near) {
                at(k) = last;
                COUNT_INDEX_STORES(1);
                if (source)
                    source[base + static_cast<size_t>(k) * step] = last_source;
            } else {
                have = false;
            }
        }
    };
    if (W < 1 || H < 1)
        return;
    for (int i = 0; i < H; ++i)
        line(static_cast<size_t>(i) * W, 1, W);
    // The columns, all at once a row at a time, each with its own state:
    // the same steps as one column after the other, in rows that lie one
    // after the other in memory. The bound of a column's walk (its last
    // surface pixel) needs no finding here: an empty pixel is filled only
    // when a surface pixel follows within four rows, which then lies at or
    // before that bound, and past it nothing is filled.
    const size_t w = static_cast<size_t>(W);
    std::vector<uint16_t> last(w, 0), have(w, 0), beyond(w, kPix3DEmpty);
    std::vector<int32_t> last_source(w, 0);
    for (int i = 0; i < H; ++i) {
        uint16_t *row = image + static_cast<size_t>(i) * w;
        int32_t *src = source ? source + static_cast<size_t>(i) * w : nullptr;
        const uint16_t *next[4];
        for (int m = 1; m <= 4; ++m)
            next[m - 1] = i + m < H ? row + static_cast<size_t>(m) * w : beyond.data();
        smooth_column_step(w, row, src, next, last.data(), have.data(), last_source.data());
    }
}

namespace {

// A buffer of one value a pixel: from 1 MB on it lies on huge pages (see
// Ard_alloc_block), so that filling it costs a few page faults, not one
// for every 4 kB.
template <class T> struct PictureAllocator {
    using value_type = T;
    PictureAllocator() = default;
    template <class U> PictureAllocator(const PictureAllocator<U> &) {}
    T *allocate(size_t n)
    {
        void *p = n <= SIZE_MAX / sizeof(T) ? Ard_alloc_block(n * sizeof(T)) : nullptr;
        if (!p)
            throw std::bad_alloc();
        return static_cast<T *>(p);
    }
    void deallocate(T *p, size_t) { Ard_free_block(p); }
    friend bool operator==(const PictureAllocator &, const PictureAllocator &) { return true; }
};
// Which surface point painted each pixel.
using PixelSources = std::vector<int32_t, PictureAllocator<int32_t>>;

// The surface and grid pass: the runs of the grid points, painted into
// image (and source) from the front.
void paint_runs(const Painter &P, const uint16_t *levels, uint16_t *image, PixelSources &source, int W,
                int H, float ground, double dz, bool surf)
{
    // Each point paints its pixel and the fill line down (up) to the
    // ground in its column, one run of rows; a nearer point's run
    // covers a farther one's. Visited from the front, each pixel is
    // painted once, by the nearest run that covers it, as painting
    // every run from the back would leave it. The source (the grid row
    // or column of the point that painted a pixel) is kept only for
    // the grid's hiding test over the surface. Without the surface
    // each point's own pixel is left empty, whatever covers it.
    ColumnCover cover(W, H);
    const size_t L = static_cast<size_t>(std::max(W, H));
    Painter::LineScratch scratch(L);
    const size_t L4 = Painter::LineScratch::padded(L);
    std::vector<int32_t> line_col(L4), line_row(L4), line_from(L4), line_to(L4), line_order(L4);
    int32_t *const cols = line_col.data(), *const prow = line_row.data(), *const from = line_from.data(),
                   *const to = line_to.data();
    const size_t w = static_cast<size_t>(W);
    uint16_t *const img0 = image;
    int32_t *const src0 = source.empty() ? nullptr : source.data();
    const uint16_t *const lev = levels;
    int32_t *const order = line_order.data();
    P.lines(true, [&, cols, prow, from, to, order, w, img0, src0, lev](bool rows, int o) {
        P.run_line(rows, o, ground, static_cast<int>(dz), scratch, cols, prow, from, to);
        const int32_t index = o;   // the grid row (orders 0 and 2) or column
        const size_t k0 = rows ? static_cast<size_t>(o) * w : static_cast<size_t>(o);
        const size_t k_step = rows ? 1 : w;
        const int count = rows ? W : H;
        if (!surf) {
            for (int q = count - 1; q >= 0; --q)
                if (cols[q] >= 0) {
                    img0[static_cast<size_t>(prow[q]) * w + cols[q]] = kPix3DEmpty;
                    COUNT_INDEX_STORES(1);
                }
            return;
        }
        // The points not hidden behind what the line found painted, in
        // the order of the walk (from the front): the hidden ones stay
        // hidden, and the test for them, without branches, spares the
        // walk its guesses.
        int open = 0;
        for (int q = count - 1; q >= 0; --q) {
            order[open] = q;
            open += cols[q] >= 0 && !cover.hidden(std::max(cols[q], 0), from[q], to[q]);
        }
        for (int a = 0; a < open; ++a) {
            const int q = order[a], col = cols[q];
            const uint16_t colour = lev[k0 + static_cast<size_t>(q) * k_step];
            uint16_t *const img = img0 + col;
            int32_t *const src = src0 ? src0 + col : nullptr;
            cover.take(col, from[q], to[q], [img, src, colour, index, w](int a, int b) {
                for (int r = a; r < b; ++r)
                    img[static_cast<size_t>(r) * w] = colour;
                if (src)
                    for (int r = a; r < b; ++r)
                        src[static_cast<size_t>(r) * w] = index;
                COUNT_INDEX_STORES(b - a);
            });
        }
    });
}

// The part of the picture the grid covers.
struct GridCrop {
    int x0, x1, y0, y1;
};

// The grid lines over the crop of the picture, hidden where the surface
// covers them: segments of curves of window w when T is given (sent as
// the grid's curves), else lines painted into image.
void draw_grid(LocalWindow *T, int w, const float *values, uint16_t *image, const PixelSources &source,
               int W, int H, GridCrop crop, const View3D &v, const Painter &P, double dz, bool surf,
               SlotSource &slots)
{
    GridLine line;
    const int N = v.grid_size > 0 ? v.grid_size : 20;
    const int gcolour = pixcolor[std::clamp(v.grid_color, 0, 17)] + 256;
    // A grid point at (row, column) on the picture; false when it is
    // undefined, outside or hidden.
    auto point = [&](int r, int c, int grid_row, int grid_col, int *px, int *py) {
        const float val = values[static_cast<size_t>(r) * W + c];
        if (val == kMissing)
            return false;
        if (!P.project(r, c, P.height(val), px, py) || !shifted(*py, dz, H, py))
            return false;
        return !surf || check_posit3D(grid_row, grid_col, *py, *px, source.data(), W, v.order) != 0;
    };
    auto segment = [&](int ax, int ay, int bx, int by) {
        if (T)
            line.segment(ax, ay, bx, by);
        else
            proj_line3D(ax, ay, bx, by, gcolour, 1, image, W, H);
    };
    for (int k = 0; k <= N; ++k) {
        const int r = grid_line_position(crop.y0, crop.y1, N, k);
        if (r >= crop.y1)
            continue;   // more lines than rows: rounded past the last
        for (int j = crop.x0; j < crop.x1 - 1; ++j) {
            int ax, ay, bx, by;
            if (point(r, j, r, j, &ax, &ay) && point(r, j + 1, r, j, &bx, &by))
                segment(ax, ay, bx, by);
        }
    }
    for (int k = 0; k <= N; ++k) {
        const int c = grid_line_position(crop.x0, crop.x1, N, k);
        if (c >= crop.x1)
            continue;
        for (int m = crop.y0; m < crop.y1 - 1; ++m) {
            int ax, ay, bx, by;
            if (point(m, c, m, c, &ax, &ay) && point(m + 1, c, m, c, &bx, &by))
                segment(ax, ay, bx, by);
        }
    }
    if (T)
        send_xxxyyy(w, W, H, v, line, slots);
}

// compute_image3D; with keep_curves the window's grid and face curves are
// left as they are, neither deleted nor built.
void paint_image3D(LocalWindow *T, int w, const float *values, const uint16_t *levels, uint16_t *image, int W,
                   int H, double value_low, double value_high, View3D *v, bool keep_curves)
{
    if (Ard_valid_window(w) && !keep_curves)
        clear_grid3d_keeping_arrays(w);
    slot_reported = false;
    if (W < 2 || H < 2) {
        free_spare_arrays();
        return;
    }
    uint8_t *add = v->adding;
    if (!add[3] && !add[2] && !add[4] && !add[5])
        add[3] = 1;
    const bool top = add[0], bottom = add[1], grid = add[2], surf = add[3];
    int c0, r0, c1, r1;
    proj_trd(0, 0, v->shift, &c1, &r1, v);
    proj_trd(0, 0, 0, &c0, &r0, v);
    const double dz = static_cast<float>(static_cast<double>(r1) - r0);

    const size_t n = static_cast<size_t>(W) * H;
    // Which surface point painted each pixel: only the grid over the
    // surface asks.
    PixelSources source(surf && grid ? n : 0, kPix3DEmpty);
    std::fill(image, image + n, kPix3DEmpty);
    COUNT_INDEX_STORES(n);
    Painter P{values, levels, image, source.data(), W, H, static_cast<float>(value_low),
              static_cast<float>(value_high), v->stretch, v};
    P.prepare();
    const float ground = P.height(v->ground);

    if (bottom)
        P.face(-1.0f);
    // The shift moves every row by whole rows; one of a billion rows or
    // more moves every point out of the picture.
    const bool shifted_inside = std::fabs(dz) < (1 << 30);
    if ((surf || grid) && shifted_inside)
        paint_runs(P, levels, image, source, W, H, ground, dz, surf);
    int x0 = 0, x1 = W, y0 = 0, y1 = H;
    if (grid)
        crop_image(&x0, &x1, &y0, &y1, values, W, H);
    if (surf)
        proj_smooth3D(image, source.empty() ? nullptr : source.data(), W, H);

    const int saved_window = windownum;
    if (T && saved_window != w)
        Ard_set_current_window(w);
    SlotSource slots;
    if (grid && !(T && keep_curves))
        draw_grid(T, w, values, image, source, W, H, {x0, x1, y0, y1}, *v, P, dz, surf, slots);
    if (top)
        P.face(1.0f);
    if (T && !keep_curves) {
        if (add[5])
            add_base_plot3D(w, W, H, -1.0, v);
        if (add[4])
            add_base_plot3D(w, W, H, 1.0, v);
    }
    free_spare_arrays();
    if (T && saved_window != w)
        Ard_set_current_window(saved_window);
    // Every pixel is written back, changed or not, so that the pass runs
    // on vectors without a branch.
    for (size_t k = 0; k < n; ++k) {
        const uint16_t p = image[k];
        const uint16_t q = p == kPix3DEmpty ? kPix3DWhite : p > 999 ? static_cast<uint16_t>(p - kPix3DFace) : p;
        image[k] = q;
        COUNT_INDEX_STORES(q != p);
    }
}

// What a print's measuring drawing built window w's grid and face curves
// for. The drawing that follows it (HARDCOPY_PASS 2) paints the same
// picture when all of this is unchanged, and so would build the same
// curves from the same window: it keeps them instead, and the bounding box
// measured with them is the box of what it draws.
struct CurvesBuiltFor {
    bool valid = false;
    int W = 0, H = 0;
    View3D v{};
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int x_type = 0, y_type = 0, fit_frame = 0;
    const float *values = nullptr;
    int columns = 0, rows = 0;
    float value_low = 0, value_high = 0;
    float stretch_min = 0, stretch_max = 0;   // and the picture's colour levels
    int stretch_first = 0, stretch_last = 0;

    bool same(const CurvesBuiltFor &o) const
    {
        auto same_view = [](const View3D &a, const View3D &b) {
            return a.order == b.order && a.image_width == b.image_width && a.image_height == b.image_height &&
                   std::memcmp(a.adding, b.adding, sizeof a.adding) == 0 && a.ground == b.ground &&
                   a.shift == b.shift && a.stretch == b.stretch && a.up_down == b.up_down &&
                   a.right_left == b.right_left && std::memcmp(a.proj, b.proj, sizeof a.proj) == 0 &&
                   a.scale_x == b.scale_x && a.scale_y == b.scale_y && a.offset_x == b.offset_x &&
                   a.offset_y == b.offset_y && a.grid_color == b.grid_color && a.grid_size == b.grid_size &&
                   a.grid_thickness == b.grid_thickness;
        };
        return valid && o.valid && W == o.W && H == o.H && same_view(v, o.v) && xmin == o.xmin &&
               xmax == o.xmax && ymin == o.ymin && ymax == o.ymax && x_type == o.x_type && y_type == o.y_type &&
               fit_frame == o.fit_frame && values == o.values && columns == o.columns && rows == o.rows &&
               value_low == o.value_low && value_high == o.value_high && stretch_min == o.stretch_min &&
               stretch_max == o.stretch_max && stretch_first == o.stretch_first && stretch_last == o.stretch_last;
    }
};

CurvesBuiltFor measured_curves[12];

CurvesBuiltFor curves_key(int w, int W, int H, const View3D &v)
{
    const GraphWindow &g = GRAPH[w];
    const ComputedSurface &cs = RealComputedSurface[w];
    CurvesBuiltFor k;
    k.valid = true;
    k.W = W, k.H = H, k.v = v;
    k.xmin = g.xmin, k.xmax = g.xmax, k.ymin = g.ymin, k.ymax = g.ymax;
    k.x_type = g.axis[AXIS_X].type, k.y_type = g.axis[AXIS_Y].type, k.fit_frame = g.fit_frame;
    k.values = cs.values, k.columns = cs.columns, k.rows = cs.rows;
    k.value_low = cs.value_low, k.value_high = cs.value_high;
    k.stretch_min = g.stretch_min, k.stretch_max = g.stretch_max;
    k.stretch_first = g.stretch_first, k.stretch_last = g.stretch_last;
    return k;
}

// The index image a print's measuring drawing painted for window w (before
// the print's colour entries are chosen): the drawing that follows, when it
// keeps the measured curves, shows it instead of painting it again.
uint16_t *measured_image[12];

// Takes window w's measured image when this drawing keeps the measured
// curves; frees it otherwise. Null when there is none to show.
uint16_t *take_measured_image(int w, bool keep)
{
    uint16_t *image = measured_image[w];
    measured_image[w] = nullptr;
    if (!keep) {
        Ard_free_block(image);
        image = nullptr;
    }
    return image;
}

// True when this drawing of window w keeps the curves its print's
// measuring drawing built; call after the record is projected.
bool keeps_measured_curves(int w, int W, int H, const View3D &v)
{
    CurvesBuiltFor &m = measured_curves[w];
    const bool keep = HARDCOPY_PASS == 2 && m.same(curves_key(w, W, H, v));
    m.valid = false;
    return keep;
}

// After window w's curves are built: what for, when this is a measuring
// drawing.
void note_built_curves(int w, int W, int H, const View3D &v)
{
    measured_curves[w] = HARDCOPY_PASS == 1 ? curves_key(w, W, H, v) : CurvesBuiltFor{};
}

}  // namespace

void compute_image3D(LocalWindow *T, int w, const float *values, const uint16_t *levels, uint16_t *image, int W,
                     int H, double value_low, double value_high, View3D *v)
{
    paint_image3D(T, w, values, levels, image, W, H, value_low, value_high, v, false);
    if (Ard_valid_window(w))
        measured_curves[w].valid = false;
}

namespace {

// Colour levels of n values through the window's stretch (malloc'd).
uint16_t *surface_levels(const GraphWindow &g, const float *values, size_t n)
{
    const bool stretch = g.stretch_min != g.stretch_max;
    return xplot_conv_floatMAP_view(values, static_cast<int64_t>(n), 0, 0, kMissing, nullptr, nullptr, nullptr,
                                    stretch ? g.stretch_min : 0.0, stretch ? g.stretch_max : 0.0,
                                    stretch ? g.stretch_first : 0, stretch ? g.stretch_last : 255);
}

}  // namespace

bool sample_surface3D(int w, int W, int H, std::unique_ptr<float[]> &values, uint16_t **levels)
{
    *levels = nullptr;
    if (!Ard_valid_window(w) || W < 1 || H < 1)
        return false;
    const ComputedSurface &cs = RealComputedSurface[w];
    if (!cs.values || cs.columns < 1 || cs.rows < 1)
        return false;
    const GraphWindow &g = GRAPH[w];
    const size_t n = static_cast<size_t>(W) * H;
    // Not cleared first: every value is written below.
    values.reset(new (std::nothrow) float[n]);
    if (!values)
        return false;
    const double kx = static_cast<double>(W) / cs.columns, ky = static_cast<double>(H) / cs.rows;
    std::vector<int> from(W);
    for (int j = 0; j < W; ++j)
        from[j] = std::min(static_cast<int>(j / kx), cs.columns - 1);
    for (int i = 0; i < H; ++i) {
        const int r = std::min(static_cast<int>(i / ky), cs.rows - 1);
        const float *src = cs.values + static_cast<size_t>(r) * cs.columns;
        float *dst = values.get() + static_cast<size_t>(i) * W;
        for (int j = 0; j < W; ++j)
            dst[j] = src[from[j]];
    }
    *levels = surface_levels(g, values.get(), n);
    return *levels != nullptr;
}

void Ard_draw_image3d(LocalWindow *T, int w)
{
    if (!T || !Ard_valid_window(w))
        return;
    GraphWindow &g = GRAPH[w];
    View3D &v = VIEW3D[w];
    sanitize_view3D(&v);
    const int dw = T->right - T->left, dh = T->bottom - T->top;
    const int cell = Ard_image_cell(dw, dh);
    const int W = HARDCOPY ? (dw + cell / 2) / cell : dw, H = HARDCOPY ? (dh + cell / 2) / cell : dh;
    g.mapping.img_width = W;
    g.mapping.img_height = H;
    g.mapping.img_left = T->left;
    g.mapping.img_top = T->top;
    ComputedSurface &cs = RealComputedSurface[w];
    // The levels of a raster computed here are the picture's own when the
    // picture is the raster's size.
    std::unique_ptr<uint16_t, decltype(&Ard_free_block)> raster_levels(nullptr, &Ard_free_block);
    if (!cs.values) {
        From_Plot_Ftrace = 1;
        raster_levels.reset(Ard_compute_raster(T, w));
        From_Plot_Ftrace = 0;
        set_method3D(w, v.up_down, v.right_left, v.ground, &v);
    } else if (cs.value_low == cs.value_high) {
        set_method3D(w, v.up_down, v.right_left, v.ground, &v);
    }
    if (W < 2 || H < 2)
        return;
    v.image_width = W;
    v.image_height = H;
    proj_persp3D(v.right_left, v.up_down, &v);
    const bool keep = keeps_measured_curves(w, W, H, v);
    uint16_t *kept = take_measured_image(w, keep);
    if (!cs.values || cs.columns < 1 || cs.rows < 1) {
        // Nothing to paint: the curves on the faces still come.
        Ard_free_block(kept);
        if (keep)
            return;
        clear_grid3d(w);
        slot_reported = false;
        const int saved = windownum;
        Ard_set_current_window(w);
        if (v.adding[5])
            add_base_plot3D(w, W, H, -1.0, &v);
        if (v.adding[4])
            add_base_plot3D(w, W, H, 1.0, &v);
        Ard_set_current_window(saved);
        note_built_curves(w, W, H, v);
        return;
    }
    const size_t n = static_cast<size_t>(W) * H;
    uint16_t *image = kept;
    if (!image) {
        // A surface of the picture's size is its own value grid (sampling
        // would copy it value for value).
        std::unique_ptr<float[]> sampled;
        const float *values = cs.values;
        uint16_t *levels = nullptr;
        if (cs.columns == W && cs.rows == H) {
            levels = raster_levels ? raster_levels.release() : surface_levels(g, values, n);
            if (!levels)
                return;
        } else {
            if (!sample_surface3D(w, W, H, sampled, &levels))
                return;
            values = sampled.get();
        }
        // Handed to the target's image operation, which frees it.
        image = static_cast<uint16_t *>(Ard_alloc_block(sizeof(uint16_t) * n));
        if (!image) {
            Ard_free_block(levels);
            return;
        }
        paint_image3D(T, w, values, levels, image, W, H, cs.value_low, cs.value_high, &v, keep);
        if (!keep)
            note_built_curves(w, W, H, v);
        Ard_free_block(levels);
    }
    if (HARDCOPY_PASS == 1) {
        // A measuring drawing: only the picture's place counts. The image
        // waits for the drawing that follows.
        measured_image[w] = image;
        T->dev.image(T->dev.user, T->left, T->top, W, H, dw, dh, nullptr, nullptr, nullptr, nullptr,
                     mainplotwindow[w].back_pixmap, shell_hooks.image_context(), kMissing, 2);
        return;
    }
    // The picture's basic colours take entries of a copy of the colour
    // table: the window's own table stays as the user set it.
    uint16_t red[256], green[256], blue[256];
    std::memcpy(red, g.lut_red, sizeof red);
    std::memcpy(green, g.lut_green, sizeof green);
    std::memcpy(blue, g.lut_blue, sizeof blue);
    if (HARDCOPY)
        Ard_superpos_bank(static_cast<long>(n), image, red, green, blue);
    T->dev.image(T->dev.user, T->left, T->top, W, H, dw, dh, image, red, green, blue,
                 mainplotwindow[w].back_pixmap, shell_hooks.image_context(), kMissing, 2);
}
