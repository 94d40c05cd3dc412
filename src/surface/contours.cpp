// Contour tracing over triangles.
//
// A line is built in two halves from its start crossing: backward in
// descending slots, forward in ascending ones, in one work array twice the
// triangle count long with the start in the middle, so that a line through
// every triangle fits either way. A crossing that falls on a grid point
// turns the walk around that point to the next unvisited triangle.
#include "surface/contours.h"

#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/masks.h"
#include "model/limits.h"
#include "model/surface_sets.h"
#include "surface/triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Tri reads the triangles: StoredTriangles or RegularSplit.
template <class Tri>
struct Tracer {
    const Tri &tri;
    int32_t count;
    const float *x, *y, *z;
    double L;
    unsigned char *visited;
    float *A, *B;

    bool marked(int32_t t) const { return bitread(t, visited) != 0; }
    void mark(int32_t t) { bitset(t, visited); }
    double dz(int32_t v) const { return static_cast<double>(z[v]) - L; }

    // Closes the line at slot p: -1 in both halves, so that every entry
    // handed out is written.
    void end_line(int64_t p)
    {
        A[p] = -1;
        B[p] = -1;
    }

    // Crossing of the level on the edge a-b. When both ends lie on the
    // level the crossing is the end b (the pivot), never 0/0.
    void crossing(int32_t a, int32_t b, float &cx, float &cy) const
    {
        if (z[a] == z[b]) {
            cx = x[b];
            cy = y[b];
            return;
        }
        const float f = static_cast<float>((L - z[a]) / (static_cast<double>(z[b]) - z[a]));
        const double g = f;
        cx = static_cast<float>((1.0 - g) * x[a] + g * x[b]);
        cy = static_cast<float>((1.0 - g) * y[a] + g * y[b]);
    }

    int position(int32_t t, int32_t v) const
    {
        for (int i = 0; i < 3; ++i)
            if (tri.vertex(t, i) == v) return i;
        return -1;
    }

    // Walks from triangle c entered by edge e, writing at p + d, p + 2d, ...
    // until an end marker is written; returns the slot of that marker.
    int64_t walk(int32_t c, int e, int64_t p, int d)
    {
        while (A[p] >= 0) {
            int j = e;
            int32_t a = -1, b = -1;
            bool found = false;
            int32_t v[3];
            tri.vertices(c, v);
            for (int s = 1; s <= 2; ++s) {
                j = (e + s) % 3;
                a = v[(j + 1) % 3];
                b = v[(j + 2) % 3];
                if (dz(a) * dz(b) <= 0) {
                    found = true;
                    break;
                }
            }
            int32_t pivot = -1;
            if (found) {
                p += d;
                crossing(a, b, A[p], B[p]);
                if (z[a] == L) pivot = a;
                if (z[b] == L) pivot = b;
            } else {
                j = e;
            }
            mark(c);
            if (pivot < 0) {
                const int32_t next = tri.neighbour(c, j);
                if (next < 0 || marked(next)) {
                    p += d;
                    end_line(p);
                    continue;
                }
                const int i = next_edge(next, c);
                if (i < 0) {
                    p += d;
                    end_line(p);
                    continue;
                }
                e = i;
                c = next;
                continue;
            }
            // Turn around the pivot to the next unvisited triangle.
            const bool at_a = pivot == a;
            int32_t found_t = -1;
            int found_e = 0;
            int32_t cn = at_a ? tri.neighbour(c, (j + 2) % 3) : tri.neighbour(c, j);
            int32_t guard = count;
            while (cn >= 0 && cn != c && guard-- > 0) {
                const int i = position(cn, pivot);
                if (i < 0) { cn = -1; break; }
                if (!marked(cn)) {
                    found_t = cn;
                    found_e = (i + 2) % 3;
                    break;
                }
                cn = tri.neighbour(cn, (i + 1) % 3);
            }
            if (found_t < 0 && cn < 0) {
                cn = at_a ? tri.neighbour(c, j) : tri.neighbour(c, (j + 1) % 3);
                guard = count;
                while (cn >= 0 && cn != c && guard-- > 0) {
                    const int i = position(cn, pivot);
                    if (i < 0) break;
                    if (!marked(cn)) {
                        found_t = cn;
                        found_e = (i + 2) % 3;
                        break;
                    }
                    cn = tri.neighbour(cn, (i + 2) % 3);
                }
            }
            if (found_t < 0) {
                p += d;
                end_line(p);
            } else {
                c = found_t;
                e = found_e;
            }
        }
        return p;
    }

    int next_edge(int32_t t, int32_t from) const
    {
        for (int i = 0; i < 3; ++i)
            if (tri.neighbour(t, i) == from) return i;
        return -1;
    }
};

// Pass 1: marks the triangles that cannot hold a line, eight (one byte of
// marks) at a time.
template <class Tri>
void mark_flat_triangles(const Tri &tri, Tracer<Tri> &tr, int32_t count, const float *z, double level,
                         const uint8_t *side, unsigned char *visited)
{
    for (int32_t first = 0; first < count; first += 8) {
        const int32_t last = static_cast<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(first) + 8));
        const uint8_t &byte = visited[first / 8];
        uint8_t quick = 0;
        for (int32_t t = first; t < last; ++t) {
            const unsigned bit = 0x80u >> (t % 8);
            if ((byte | quick) & bit) continue;
            int32_t v[3];
            tri.vertices(t, v);
            // Wholly above or below the level: no crossing, no vertex on it.
            if (side[v[0]] & side[v[1]] & side[v[2]]) {
                quick = static_cast<uint8_t>(quick | bit);
                continue;
            }
            bool stopped = false;
            for (int k = 0; k < 3 && !stopped; ++k) {
                const int32_t a = v[k], b = v[(k + 1) % 3], c = v[(k + 2) % 3];
                if (tr.dz(a) * tr.dz(b) < 0) {
                    stopped = true;
                } else if (z[a] == level && z[b] == level && z[c] != level) {
                    const int32_t n = tri.neighbour(t, (k + 2) % 3);
                    if (n >= 0) tr.mark(n);
                    stopped = true;
                }
            }
            if (!stopped) tr.mark(t);
        }
        visited[first / 8] = static_cast<uint8_t>(visited[first / 8] | quick);
    }
}

// Pass 2: traces the lines from each triangle not yet visited that the
// level crosses; their points go to out_x and out_y. May throw
// std::bad_alloc.
template <class Tri>
void trace_lines(const Tri &tri, Tracer<Tri> &tr, int32_t count, const float *z, double level,
                 const unsigned char *visited, float *A, float *B, std::vector<float> &out_x,
                 std::vector<float> &out_y)
{
    // The start slot sits in the middle of the work arrays.
    const int64_t start = static_cast<int64_t>(count) + 3;
    for (int32_t t = 0; t < count; ++t) {
        // Eight triangles at once where all are visited.
        while (t % 8 == 0 && t <= count - 8 && visited[t / 8] == 0xff)
            t += 8;
        if (t >= count) break;
        if (tr.marked(t)) continue;
        int32_t v[3];
        tri.vertices(t, v);
        int k = -1;
        for (int kk = 0; kk < 3; ++kk) {
            const int32_t a = v[(kk + 1) % 3], b = v[(kk + 2) % 3];
            if (tr.dz(a) * tr.dz(b) <= 0 && z[b] != level && z[a] != z[b]) {
                k = kk;
                break;
            }
        }
        tr.mark(t);
        if (k < 0) continue;
        const int32_t a = v[(k + 1) % 3], b = v[(k + 2) % 3];
        int64_t p = start;
        tr.crossing(a, b, A[p], B[p]);
        const int64_t lo = tr.walk(t, k, p, -1);
        p = start - 1;
        p = tr.walk(t, (k + 2) % 3, p, +1);
        for (int64_t s = lo + 1; s <= p; ++s) {
            out_x.push_back(A[s]);
            out_y.push_back(B[s]);
        }
    }
}

// The work arrays of one trace, freed when it ends: the marks of the
// triangles visited, the two halves of a line, and the side of the level
// each point lies on (kAbove, kBelow, or 0: on the level, or NaN). Null
// where memory ran out.
struct WorkArrays {
    unsigned char *visited;
    float *A, *B;
    uint8_t *side;
    WorkArrays(size_t bytes, size_t slots, size_t points)
        : visited(static_cast<unsigned char *>(std::malloc(bytes))),
          A(static_cast<float *>(std::malloc(slots * sizeof(float)))),
          B(static_cast<float *>(std::malloc(slots * sizeof(float)))),
          side(static_cast<uint8_t *>(std::malloc(points)))
    {
    }
    WorkArrays(const WorkArrays &) = delete;
    WorkArrays &operator=(const WorkArrays &) = delete;
    ~WorkArrays()
    {
        std::free(visited);
        std::free(A);
        std::free(B);
        std::free(side);
    }
};

// Traces level L over the count triangles that tri reads (see contour3).
template <class Tri>
int trace_level(const Tri &tri, int32_t count, const float *x, const float *y, const float *z, double level,
                const uint8_t *mask, std::vector<float> &out_x, std::vector<float> &out_y, int32_t point_count)
{
    const size_t bytes = (static_cast<size_t>(count) + 8) / 8;
    const size_t slots = 2 * static_cast<size_t>(count) + 8;
    WorkArrays work(bytes, slots, static_cast<size_t>(point_count) + 1);
    if (!work.visited || !work.A || !work.B || !work.side) {
        std::fputs("Out of memory \n", stdout);
        return 0;
    }
    unsigned char *const visited = work.visited;
    float *const A = work.A, *const B = work.B;
    uint8_t *const side = work.side;
    constexpr uint8_t kAbove = 1, kBelow = 2;
    for (int32_t v = 0; v < point_count; ++v)
        side[v] = static_cast<uint8_t>((z[v] > level ? kAbove : 0) | (z[v] < level ? kBelow : 0));
    if (mask)
        std::memcpy(visited, mask, bytes);
    else
        std::memset(visited, 0, bytes);
    Tracer<Tri> tr{tri, count, x, y, z, level, visited, A, B};

    mark_flat_triangles(tri, tr, count, z, level, side, visited);
    try {
        trace_lines(tri, tr, count, z, level, visited, A, B, out_x, out_y);
    } catch (const std::bad_alloc &) {
        std::fputs("Out of memory \n", stdout);
        return 0;
    }
    return 1;
}

}  // namespace

int contour3(const int32_t *triangles, const int32_t *neighbours, int32_t count, const float *x,
             const float *y, const float *z, double level, const uint8_t *mask, std::vector<float> &out_x,
             std::vector<float> &out_y, int32_t point_count)
{
    if (count <= 0 || !triangles || !neighbours)
        return 1;
    if (point_count < 0) {
        point_count = 0;
        for (int64_t k = 0; k < 3 * static_cast<int64_t>(count); ++k)
            point_count = std::max(point_count, triangles[k] + 1);
    }
    return trace_level(StoredTriangles{triangles, neighbours}, count, x, y, z, level, mask, out_x, out_y,
                       point_count);
}

int contour_set_level(const SurfaceData &set, double level, std::vector<float> &out_x, std::vector<float> &out_y)
{
    const SetTriangles tri(set);
    if (!tri.has_neighbours())
        return 1;
    if (tri.regular())
        return trace_level(tri.split(), tri.count(), set.x, set.y, set.z, level, set.excluded, out_x, out_y,
                           set.point_count);
    return trace_level(tri.stored(), tri.count(), set.x, set.y, set.z, level, set.excluded, out_x, out_y,
                       set.point_count);
}

int fill_contours_space(float **x, float **y, int64_t n, int64_t m)
{
    const size_t total = static_cast<size_t>(m + n > 0 ? m + n : 1);
    if (m == 0) {
        float *nx = static_cast<float *>(std::malloc(total * sizeof(float)));
        float *ny = static_cast<float *>(std::malloc(total * sizeof(float)));
        if (!nx || !ny) {
            std::free(nx);
            std::free(ny);
            return 0;
        }
        std::free(*x);
        std::free(*y);
        *x = nx;
        *y = ny;
        return 1;
    }
    float *nx = static_cast<float *>(std::realloc(*x, total * sizeof(float)));
    if (!nx) return 0;
    *x = nx;
    float *ny = static_cast<float *>(std::realloc(*y, total * sizeof(float)));
    if (!ny) return 0;
    *y = ny;
    return 1;
}

int fill_label_space(ContourLabelSpan **spans, int64_t m)
{
    const size_t total = static_cast<size_t>(m + 4);
    if (m == 0) {
        auto *s = static_cast<ContourLabelSpan *>(std::malloc(total * sizeof(ContourLabelSpan)));
        if (!s) return 0;
        std::free(*spans);
        *spans = s;
        return 1;
    }
    auto *s = static_cast<ContourLabelSpan *>(std::realloc(*spans, total * sizeof(ContourLabelSpan)));
    if (!s) return 0;
    *spans = s;
    return 1;
}

void computecontours(SurfaceData &set, double from, double to, double step)
{
    std::free(set.traced_x);
    std::free(set.traced_y);
    std::free(set.spans);
    set.traced_x = set.traced_y = nullptr;
    set.spans = nullptr;
    set.traced_count = 0;
    set.label_count = 0;

    // Level values are given in the displayed z range of the current set.
    double dmin = 0, dmax = 0;
    if (setpointer >= 0 && setpointer < ARD_MAXSETS) {
        dmin = Gfx[setpointer].zmin;
        dmax = Gfx[setpointer].zmax;
    }
    const double zmin = set.zmin, zmax = set.zmax;
    const char *format = GRWIN && GRWIN->clabel_format ? GRWIN->clabel_format : "%.3g";

    std::vector<float> lx, ly;
    int64_t m = 0, s = 0, f = 0;
    float v = static_cast<float>(from);
    const float fstep = static_cast<float>(step);
    const float fto = static_cast<float>(to);
    while (v <= fto) {
        // An empty displayed range maps nothing: the level is taken as it is.
        const double L = dmax != dmin ? (v - dmin) * (zmax - zmin) / (dmax - dmin) + zmin : v;
        lx.clear();
        ly.clear();
        contour_set_level(set, L, lx, ly);
        const int64_t n = static_cast<int64_t>(lx.size());
        if (n > 0 && m + n <= INT32_MAX && fill_contours_space(&set.traced_x, &set.traced_y, n, m) &&
            (s % 4 != 0 || fill_label_space(&set.spans, s))) {
            for (int64_t i = 0; i < n; ++i) {
                const bool pen = lx[static_cast<size_t>(i)] < 0;
                set.traced_x[m + i] = pen ? ARD_MISSING : lx[static_cast<size_t>(i)];
                set.traced_y[m + i] = pen ? ARD_MISSING : ly[static_cast<size_t>(i)];
            }
            ContourLabelSpan &span = set.spans[s];
            span.first = static_cast<int32_t>(f);
            span.last = static_cast<int32_t>(m + n - 1);
            char text[64];
            if (!Ard_format_label(text, sizeof text, format, v))
                Ard_format_label(text, sizeof text, "%.3g", v);
            std::memcpy(span.text, text, 11);
            span.text[11] = 0;
            ++s;
            m += n;
            f = m;
            set.traced_count = static_cast<int32_t>(m);
            set.label_count = static_cast<int32_t>(s);
        }
        if (!(fstep > 0) || !std::isfinite(fstep)) break;
        const float next = v + fstep;
        if (next == v) break;
        v = next;
    }
}
