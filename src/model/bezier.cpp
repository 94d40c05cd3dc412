// Cubic Bezier smoothing of polylines: each window of four consecutive
// points gives a Bezier segment, of which the samples that move towards
// the window's second point are kept; the next window starts from the last
// of them, so the smoothed line stays continuous.
#include "model/bezier.h"

#include "model/limits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kSteps = 10;
constexpr int kMaxSteps = 20;

bool is_break(float x, float y) { return x == ARD_MISSING || y == ARD_MISSING; }

}  // namespace

void bezier4(int steps, const float *px, const float *py, float *bx, float *by)
{
    for (int k = 1; k <= steps; ++k) {
        const double t = (1.0 / steps) * k;
        const double b0 = 3 * t * t + (1 - 3 * t) - t * t * t;
        const double b1 = 3 * t - 6 * t * t + 3 * t * t * t;
        const double b2 = 3 * t * t - 3 * t * t * t;
        const double b3 = t * t * t;
        bx[k - 1] = static_cast<float>(px[0] * b0 + px[1] * b1 + px[2] * b2 + px[3] * b3);
        by[k - 1] = static_cast<float>(py[0] * b0 + py[1] * b1 + py[2] * b2 + py[3] * b3);
    }
}

namespace {

// transforbezier on n >= 4 points and 1 <= steps <= kMaxSteps, working on
// a copy of the points in x, y (room for n + 4 values each), where the
// windows' starts move and a closed polyline's points are appended.
int smooth_run(const float *x0, const float *y0, int n, float *out_x, float *out_y, int steps, float *x, float *y)
{
    std::copy(x0, x0 + n, x);
    std::copy(y0, y0 + n, y);
    std::fill(x + n, x + n + 4, 0.0f);
    std::fill(y + n, y + n + 4, 0.0f);
    const bool closed = x0[0] == x0[n - 1] && y0[0] == y0[n - 1];
    int out = 0, e = 0, stop = steps + 1;
    float bx[kMaxSteps], by[kMaxSteps];
    for (int i = 0; i < n - 3; ++i) {
        bezier4(steps, &x[i], &y[i], bx, by);
        float best = std::fabs(bx[0] - x[i + 1]);
        stop = steps + 1;
        for (int k = 1; k <= steps; ++k) {
            const float d = std::fabs(bx[k - 1] - x[i + 1]);
            if (d <= best) {
                best = d;
                if (closed && e <= 3) {
                    x[n] = bx[k - 1];
                    y[n] = by[k - 1];
                    ++n;
                    ++e;
                } else {
                    out_x[out] = bx[k - 1];
                    out_y[out] = by[k - 1];
                    ++out;
                }
            } else {
                if (out > 0) {
                    x[i + 1] = out_x[out - 1];
                    y[i + 1] = out_y[out - 1];
                } else {
                    x[i + 1] = x[n - 1];
                    y[i + 1] = y[n - 1];
                }
                stop = k;
                break;
            }
        }
    }
    if (!closed) {
        for (int k = stop; k <= steps; ++k) {
            out_x[out] = bx[k - 1];
            out_y[out] = by[k - 1];
            ++out;
        }
    } else if (out > 0) {
        out_x[0] = out_x[out - 1];
        out_y[0] = out_y[out - 1];
    }
    return out;
}

// The runs of a polyline with pen-ups: whether it has a pen-up, the most
// points its smoothing gives and the longest run to smooth. Each window of
// four points gives at most kSteps points, kept or appended, and a closed
// run's four appended points at most four windows more: a run of len >= 4
// points gives at most (len + 1) kSteps points, a shorter one its own,
// and with pen-ups each run one more.
struct Runs {
    bool breaks = false;
    size_t room = 0, longest = 0;
};

Runs runs_of(const float *x, const float *y, size_t n)
{
    Runs r;
    size_t start = 0;
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && !is_break(x[i], y[i]))
            continue;
        r.breaks = r.breaks || i < n;
        const size_t len = i - start;
        if (len >= 4) {
            r.room += (len + 1) * kSteps;
            r.longest = std::max(r.longest, len);
        } else {
            r.room += len;
        }
        r.room += len > 0 ? 1 : 0;
        start = i + 1;
    }
    return r;
}

// Smooths the n points of x, y as Ard_bezier_smooth does into out_x,
// out_y (room for r.room values), working in work (2 (r.longest + 4)
// values); returns the count.
size_t smooth_into(const float *x, const float *y, size_t n, const Runs &r, float *out_x, float *out_y, float *work)
{
    float *wx = work, *wy = work + r.longest + 4;
    if (!r.breaks)
        return static_cast<size_t>(smooth_run(x, y, static_cast<int>(n), out_x, out_y, kSteps, wx, wy));
    size_t out = 0, start = 0;
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && !is_break(x[i], y[i]))
            continue;
        const size_t len = i - start;
        if (len >= 4) {
            out += static_cast<size_t>(
                smooth_run(x + start, y + start, static_cast<int>(len), out_x + out, out_y + out, kSteps, wx, wy));
        } else if (len > 0) {
            std::copy(x + start, x + i, out_x + out);
            std::copy(y + start, y + i, out_y + out);
            out += len;
        }
        if (len > 0) {
            out_x[out] = ARD_MISSING;
            out_y[out] = ARD_MISSING;
            ++out;
        }
        start = i + 1;
    }
    return out;
}

}  // namespace

int transforbezier(const float *x0, const float *y0, int n, float *out_x, float *out_y, int *out_n,
                   int steps)
{
    *out_n = 0;
    if (n < 4 || steps < 1)
        return 0;
    steps = steps > kMaxSteps ? kMaxSteps : steps;
    std::vector<float> work(2 * (static_cast<size_t>(n) + 4));
    const int out = smooth_run(x0, y0, n, out_x, out_y, steps, work.data(), work.data() + n + 4);
    *out_n = out;
    return out;
}

void Ard_bezier_smooth(std::vector<float> &x, std::vector<float> &y)
{
    const size_t n = std::min(x.size(), y.size());
    const Runs r = runs_of(x.data(), y.data(), n);
    if (!r.breaks && n < 4)
        return;
    // Only the points written are touched.
    std::unique_ptr<float[]> room(new float[2 * r.room + 2 * (r.longest + 4)]);
    float *rx = room.get(), *ry = rx + r.room;
    const size_t got = smooth_into(x.data(), y.data(), n, r, rx, ry, ry + r.room);
    x.assign(rx, rx + got);
    y.assign(ry, ry + got);
}

int Contour_smooth_curves(float **X, float **Y, int *count)
{
    const size_t n = *count > 0 ? static_cast<size_t>(*count) : 0;
    const Runs r = runs_of(*X, *Y, n);
    if (!r.breaks && n < 4)
        return 1;
    // The result goes straight into the arrays handed back, allocated for
    // the most it can be (the pages never written are never touched) and
    // cut to its size.
    auto *nx = static_cast<float *>(std::malloc(sizeof(float) * std::max<size_t>(r.room, 1)));
    auto *ny = static_cast<float *>(std::malloc(sizeof(float) * std::max<size_t>(r.room, 1)));
    auto *work = static_cast<float *>(std::malloc(sizeof(float) * 2 * (r.longest + 4)));
    if (!nx || !ny || !work) {
        std::free(nx);
        std::free(ny);
        std::free(work);
        return 0;
    }
    const size_t got = smooth_into(*X, *Y, n, r, nx, ny, work);
    std::free(work);
    const size_t keep = sizeof(float) * std::max<size_t>(got, 1);
    if (auto *cut = static_cast<float *>(std::realloc(nx, keep)))
        nx = cut;
    if (auto *cut = static_cast<float *>(std::realloc(ny, keep)))
        ny = cut;
    std::free(*X);
    std::free(*Y);
    *X = nx;
    *Y = ny;
    *count = static_cast<int>(got);
    return 1;
}
