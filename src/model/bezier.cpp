// Cubic Bezier smoothing of polylines: each window of four consecutive
// points gives a Bezier segment, of which the samples that move towards
// the window's second point are kept; the next window starts from the last
// of them, so the smoothed line stays continuous.
#include "model/bezier.h"

#include "model/limits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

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

int transforbezier(const float *x0, const float *y0, int n, float *out_x, float *out_y, int *out_n,
                   int steps)
{
    *out_n = 0;
    if (n < 4 || steps < 1)
        return 0;
    steps = steps > kMaxSteps ? kMaxSteps : steps;
    // A copy with room for the points a closed polyline appends.
    std::vector<float> x(x0, x0 + n), y(y0, y0 + n);
    x.resize(static_cast<size_t>(n) + 4);
    y.resize(static_cast<size_t>(n) + 4);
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
    *out_n = out;
    return out;
}

void Ard_bezier_smooth(std::vector<float> &x, std::vector<float> &y)
{
    const size_t n = std::min(x.size(), y.size());
    bool breaks = false;
    for (size_t i = 0; i < n && !breaks; ++i)
        breaks = is_break(x[i], y[i]);
    std::vector<float> rx, ry, bx, by;
    auto smooth_run = [&](const float *px, const float *py, int count) {
        bx.resize((static_cast<size_t>(count) + 5) * kSteps);
        by.resize(bx.size());
        int got = 0;
        transforbezier(px, py, count, bx.data(), by.data(), &got, kSteps);
        rx.insert(rx.end(), bx.begin(), bx.begin() + got);
        ry.insert(ry.end(), by.begin(), by.begin() + got);
    };
    if (!breaks) {
        if (n < 4)
            return;
        smooth_run(x.data(), y.data(), static_cast<int>(n));
    } else {
        size_t start = 0;
        for (size_t i = 0; i <= n; ++i) {
            if (i < n && !is_break(x[i], y[i]))
                continue;
            const size_t len = i - start;
            if (len >= 4) {
                smooth_run(&x[start], &y[start], static_cast<int>(len));
            } else if (len > 0) {
                rx.insert(rx.end(), x.begin() + static_cast<long>(start), x.begin() + static_cast<long>(i));
                ry.insert(ry.end(), y.begin() + static_cast<long>(start), y.begin() + static_cast<long>(i));
            }
            if (len > 0) {
                rx.push_back(ARD_MISSING);
                ry.push_back(ARD_MISSING);
            }
            start = i + 1;
        }
    }
    x.swap(rx);
    y.swap(ry);
}

int Contour_smooth_curves(float **X, float **Y, int *count)
{
    try {
        std::vector<float> x(*X, *X + *count), y(*Y, *Y + *count);
        Ard_bezier_smooth(x, y);
        const size_t n = x.size();
        float *nx = static_cast<float *>(std::malloc(sizeof(float) * (n ? n : 1)));
        float *ny = static_cast<float *>(std::malloc(sizeof(float) * (n ? n : 1)));
        if (!nx || !ny) {
            std::free(nx);
            std::free(ny);
            return 0;
        }
        std::memcpy(nx, x.data(), sizeof(float) * n);
        std::memcpy(ny, y.data(), sizeof(float) * n);
        std::free(*X);
        std::free(*Y);
        *X = nx;
        *Y = ny;
        *count = static_cast<int>(n);
        return 1;
    } catch (const std::bad_alloc &) {
        return 0;
    }
}
