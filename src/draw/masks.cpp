// Bit masks, triangle masking, region outline, raster resampling and the
// value-table line fill (see masks.h).
#include "draw/masks.h"

#include "base/shared_block.h"
#include "draw/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

void xplot_check_tri(const int32_t *tri, int T, const float *X, const float *Y, double limit, double m,
                     uint8_t *mask)
{
    for (int i = 0; i < T; ++i) {
        const int a = tri[3 * i], b = tri[3 * i + 1], c = tri[3 * i + 2];
        auto edge = [&](int u, int v) {
            const double dx = static_cast<double>(X[u]) - X[v], dy = static_cast<double>(Y[u]) - Y[v];
            return m * dx * dx + dy * dy;
        };
        if (edge(b, c) <= limit && edge(a, c) <= limit && edge(a, b) <= limit)
            bitclear(i, mask);
        else
            bitset(i, mask);
    }
}

namespace {

// A triangle beyond which no region lies: the hull or a masked one.
bool closed_side(int neighbour, const uint8_t *mask) { return neighbour < 0 || bitread(neighbour, mask); }

// Vertex and neighbour indices all inside their arrays.
bool indices_sound(const SurfaceMapping &m)
{
    const int T = m.triangle_count, n = m.point_count;
    if (T <= 0 || n <= 0 || !m.triangles || !m.neighbours || !m.x || !m.y || !m.z)
        return false;
    for (long k = 0; k < 3L * T; ++k) {
        if (m.triangles[k] < 0 || m.triangles[k] >= n)
            return false;
        if (m.neighbours[k] < -1 || m.neighbours[k] >= T)
            return false;
    }
    return true;
}

}  // namespace

void xplot_region2(SurfaceMapping *map)
{
    if (!map || !indices_sound(*map) || !map->valid)
        return;
    const int T = map->triangle_count;
    const int32_t *tri = map->triangles, *nb = map->neighbours;
    const uint8_t *mask = map->valid;
    std::vector<int32_t> list;
    list.reserve(static_cast<size_t>(T) + 8);
    std::vector<int32_t> mark(static_cast<size_t>(map->point_count), -1);
    // A walk around one loop passes each boundary edge once and turns at
    // most three times per triangle it crosses; beyond that the data are
    // not a triangulation and the loop is closed where it stands.
    const long max_steps = 6L * T + 6;
    int loop = 0;
    for (int j = 0; j < T; ++j) {
        if (bitread(j, mask))
            continue;
        for (int a0 = 0; a0 < 3; ++a0) {
            const int v = tri[3 * j + (a0 + 1) % 3];
            if (!closed_side(nb[3 * j + a0], mask) || mark[v] != -1)
                continue;
            ++loop;
            list.push_back(v);
            int n = j, a = a0, cur = v;
            for (long step = 0; step < max_steps; ++step) {
                const int across = nb[3 * n + a];
                if (closed_side(across, mask)) {
                    mark[cur] = loop;
                    a = (a + 1) % 3;
                    cur = tri[3 * n + (a + 1) % 3];
                    list.push_back(cur);
                } else {
                    int found = -1;
                    for (int k = 0; k < 3; ++k)
                        if (tri[3 * across + (k + 1) % 3] == cur)
                            found = k;
                    if (found < 0)
                        break;
                    n = across;
                    a = found;
                }
                if (mark[cur] == loop && n == j)
                    break;
            }
            list.push_back(-1);
            break;   // at most one loop starts per triangle
        }
    }
    if (list.empty())
        return;
    const size_t count = list.size();
    auto *ox = static_cast<float *>(std::malloc(count * sizeof(float)));
    auto *oy = static_cast<float *>(std::malloc(count * sizeof(float)));
    if (!ox || !oy) {
        std::free(ox);
        std::free(oy);
        return;
    }
    for (size_t k = 0; k < count; ++k) {
        const int p = list[k];
        ox[k] = p < 0 ? ARD_MISSING : map->x[p];
        oy[k] = p < 0 ? ARD_MISSING : map->y[p];
    }
    std::free(map->outline_x);
    std::free(map->outline_y);
    map->outline_x = ox;
    map->outline_y = oy;
    map->outline_count = static_cast<int32_t>(count);
}

namespace {

struct Walker {
    const int32_t *tri, *nb;
    const float *X, *Y;
    long max_steps;

    // Orientation of P against the edge u -> w: outside when -1e-9 or less.
    bool outside(int u, int w, double px, double py) const
    {
        const double o = (static_cast<double>(X[w]) - X[u]) * (py - Y[u]) -
                         (px - X[u]) * (static_cast<double>(Y[w]) - Y[u]);
        return o <= -1e-9;
    }
    // The triangle holding P, walking from `from`; -1 when the walk meets
    // the hull or would go back where it came from.
    int locate(int from, double px, double py) const
    {
        int t = from, came = -1;
        for (long step = 0; step < max_steps; ++step) {
            int next = -2;
            for (int k = 0; k < 3; ++k) {
                if (outside(tri[3 * t + k], tri[3 * t + (k + 1) % 3], px, py)) {
                    next = nb[3 * t + (k + 2) % 3];
                    break;
                }
            }
            if (next == -2)
                return t;
            if (next < 0 || next == came)
                return -1;
            came = t;
            t = next;
        }
        return -1;
    }
};

double dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

float value_in(const int32_t *v, const float *X, const float *Y, const float *Z, double px, double py, int nearest)
{
    const int a = v[0], b = v[1], c = v[2];
    const double ax = X[a], ay = Y[a], bx = X[b], by = Y[b], cx = X[c], cy = Y[c];
    if (nearest) {
        const double da = dist(px, py, ax, ay), db = dist(px, py, bx, by), dc = dist(px, py, cx, cy);
        if (da > dc && db > dc)
            return Z[c];
        if (da > db && db < dc)
            return Z[b];
        return Z[a];
    }
    // I: where the line from c through P meets the line through a and b.
    const double ux = px - cx, uy = py - cy;   // c + u * (P - c)
    const double wx = bx - ax, wy = by - ay;   // a + s * (b - a)
    const double det = ux * (-wy) - uy * (-wx);
    if (det == 0)
        return Z[c];
    const double rx = ax - cx, ry = ay - cy;
    const double u = (rx * (-wy) - ry * (-wx)) / det;
    const double ix = cx + u * ux, iy = cy + u * uy;
    const double ab = dist(ax, ay, bx, by), ci = dist(cx, cy, ix, iy);
    if (ab == 0 || ci == 0)
        return Z[c];
    const double s = dist(ax, ay, ix, iy) / ab;
    const double t = dist(px, py, ix, iy) / ci;
    return static_cast<float>((1 - s) * (1 - t) * Z[a] + s * (1 - t) * Z[b] + t * Z[c]);
}

}  // namespace

void xplot_fill_tri(const int32_t *tri, const int32_t *nb, int T, const float *X, const float *Y, const float *Z,
                    float *raster, const uint8_t *mask, int W, int H, double x0, double y0, double width,
                    double height, int nearest)
{
    if (T <= 0 || W <= 0 || H <= 0)
        return;
    const float dx = W > 1 ? static_cast<float>(width / (W - 1)) : 0.0f;
    const float dy = H > 1 ? static_cast<float>(height / (H - 1)) : 0.0f;
    const Walker walk{tri, nb, X, Y, 2L * T + 8};
    // A point less than half a step outside the vertices' bounding box
    // stands for a raster cell that the set still covers in part: it is
    // moved onto the box, so that the cell takes the value at the set's
    // edge (the box is the hull of a set on a full grid).
    double x_lo = X[tri[0]], x_hi = x_lo, y_lo = Y[tri[0]], y_hi = y_lo;
    for (long k = 1; k < 3L * T; ++k) {
        x_lo = std::min(x_lo, static_cast<double>(X[tri[k]]));
        x_hi = std::max(x_hi, static_cast<double>(X[tri[k]]));
        y_lo = std::min(y_lo, static_cast<double>(Y[tri[k]]));
        y_hi = std::max(y_hi, static_cast<double>(Y[tri[k]]));
    }
    auto onto_box = [](double v, double lo, double hi, double half) {
        return v < lo && lo - v < half ? lo : v > hi && v - hi < half ? hi : v;
    };
    auto point_x = [&](int k) { return onto_box(x0 + static_cast<double>(k) * dx, x_lo, x_hi, std::fabs(dx) / 2); };
    auto point_y = [&](int r) { return onto_box(y0 + static_cast<double>(r) * dy, y_lo, y_hi, std::fabs(dy) / 2); };
    int row_start = 0;
    for (int r = 0; r < H; ++r) {
        const double py = point_y(r);
        for (int k = 0; k < W; ++k) {
            const int t = walk.locate(row_start, point_x(k), py);
            if (t >= 0) {
                row_start = t;
                break;
            }
        }
        int last = row_start;
        float *row = raster + static_cast<long>(r) * W;
        for (int k = 0; k < W; ++k) {
            const double px = point_x(k);
            const int t = walk.locate(last, px, py);
            if (t < 0)
                continue;
            last = t;
            if (bitread(t, mask))
                continue;
            row[k] = value_in(tri + 3 * t, X, Y, Z, px, py, nearest);
        }
    }
}

int xplot_interpolate(SurfaceMapping *map, float **raster, int W, int H, double x0, double y0, double width,
                      double height, int rebuild, int nearest, int mode)
{
    if (!map || !raster)
        return 0;
    std::free(*raster);
    *raster = nullptr;
    if (W <= 0 || H <= 0)
        return 0;
    const bool sound = indices_sound(*map);
    if (rebuild && sound) {
        const int T = map->triangle_count;
        ard_release(map->valid);
        map->valid = static_cast<uint8_t *>(std::calloc(static_cast<size_t>(T + 8) / 8, 1));
        if (!map->valid)
            return 0;
        const double d = map->regdist, e = map->edge_scale;
        double limit = d * d * e, m = 1;
        if (mode == 2 && map->columns > 1 && map->rows > 1) {
            const double ratio = static_cast<double>(map->columns - 1) / (map->rows - 1);
            const float q = static_cast<float>(ratio * ratio);
            m = q;
            if (q < 1)
                limit *= q;
        }
        xplot_check_tri(map->triangles, T, map->x, map->y, limit, m, map->valid);
        xplot_region2(map);
    }
    const size_t n = static_cast<size_t>(W) * static_cast<size_t>(H);
    auto *out = static_cast<float *>(std::malloc(n * sizeof(float)));
    if (!out)
        return 0;
    for (size_t k = 0; k < n; ++k)
        out[k] = ARD_MISSING;
    *raster = out;
    if (sound && map->valid)
        xplot_fill_tri(map->triangles, map->neighbours, map->triangle_count, map->x, map->y, map->z, out,
                       map->valid, W, H, x0, y0, width, height, nearest);
    return 1;
}

void xplot_loadvec(double x0, double y0, double x1, double y1, float *table, int size)
{
    if (!table || size <= 0 || !std::isfinite(x0) || !std::isfinite(x1))
        return;
    if (x0 == x1) {
        if (x0 >= 0 && x0 < size)
            table[static_cast<int>(x0)] = static_cast<float>(y1);
        return;
    }
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // The loop runs from trunc(x0) while i < x1 + 1, kept to the table.
    const double first = std::max(std::trunc(x0), 0.0);
    const double stop = std::min(x1 + 1, static_cast<double>(size));
    if (first >= stop)
        return;
    for (int i = static_cast<int>(first); i < stop; ++i) {
        const double v = y0 == y1 ? y0 : y0 + (i - x0) * (y1 - y0) / (x1 - x0);
        table[i] = static_cast<float>(v);
    }
}
