// FFT low-pass smoothing of the visible curves. The single-precision
// transforms below define its results.
#include "analysis/fit_frame.h"
#include "analysis/fit_internal.h"
#include "analysis/fits.h"
#include "analysis/tri_nuag.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>


// Smooths curves by damping their high frequencies: the points are sorted along the independent
// variable, padded with zeros to a power of two, transformed, weighted and transformed back.
// smoo_histo does this curve by curve, smoo_histo_all once on the merged points; both size the
// transform here and pass the points to smooth_points, which calls histo_smoo and stores the
// result. The transforms do not scale, so the division by half the length is made along with the
// damping.
int Ard_fft_padded_length(float w, long c)
{
    // The transform treats its input as periodic, so the 2|w| extra places, filled with zeros,
    // keep one end of the data from being smoothed into the other. With w = 5 and 100 points, want
    // is 110 and m becomes 128.
    const double want = std::trunc(2.0 * std::fabs(static_cast<double>(w)) + static_cast<double>(c));
    long m = 2;
    while (m < want && m < (1L << 30))
        m *= 2;
    return static_cast<int>(m);
}

namespace {

// Sorts the points along the independent variable, smooths the dependent
// one and stores the fit curve. False when the run must stop.
bool smooth_points(fitcore::Points &pts, float w, int m, int source)
{
    const int n = static_cast<int>(pts.x.size());
    if (n == 0)
        return true;
    std::vector<float> &u0 = COMPXFY ? pts.y : pts.x;
    std::vector<float> &v0 = COMPXFY ? pts.x : pts.y;
    std::unique_ptr<int[]> order(new int[static_cast<size_t>(n)]);
    tri_nuag(u0.data(), order.get(), n);
    std::vector<float> u, v;
    // An ascending permutation is the identity. Moving the arrays out leaves pts without usable
    // contents, so it must be cleared and filled again before another call.
    if (std::is_sorted(order.get(), order.get() + n)) {
        // Already in order: the collected arrays serve as they are.
        u = std::move(u0);
        v = std::move(v0);
        v.resize(static_cast<size_t>(m) + 10, 0.0f);
    } else {
        u.resize(static_cast<size_t>(n));
        v.resize(static_cast<size_t>(m) + 10, 0.0f);
        for (int i = 0; i < n; ++i) {
            u[i] = u0[order[i]];
            v[i] = v0[order[i]];
        }
    }
    order.reset();
    // One point has no trend to remove: it is kept as it is.
    if (n > 1)
        histo_smoo(u.data(), v.data(), &n, &w, &m);
    v.resize(static_cast<size_t>(n));
    const fitcore::StoreResult s = COMPXFY ? fitcore::store(v, u, source) : fitcore::store(u, v, source);
    return s != fitcore::kNoRoom;
}

// Forgets the fit curves of a run that ended before its end.
void drop_run()
{
    for (int16_t &f : fit_curves[windownum]) {
        if (f == -1)
            continue;
        clear_curve(windownum, f);
        f = -1;
    }
}

}  // namespace

void histo_four1(float *data, int count, int sign)
{
    // Indices as in the textbook form, from 1.
    float *d = data;
    auto D = [d](long i) -> float & { return d[i - 1]; };
    const long n = static_cast<long>(count) << 1;
    long j = 1;
    for (long i = 1; i < n; i += 2) {
        if (j > i) {
            std::swap(D(j), D(i));
            std::swap(D(j + 1), D(i + 1));
        }
        // Adds one to j in bit-reversed order, the carry running from the top bit down. For count
        // 4, j is 1, 5, 3, 7 while i is 1, 3, 5, 7, so only the second and third complex values
        // change places.
        long m = count;
        while (m >= 2 && j > m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }
    auto butterfly = [&D](long i, long mmax, double wr, double wi) {
        const long k = i + mmax;
        const float tempr = static_cast<float>(wr * D(k) - wi * D(k + 1));
        const float tempi = static_cast<float>(wr * D(k + 1) + wi * D(k));
        D(k) = D(i) - tempr;
        D(k + 1) = D(i + 1) - tempi;
        D(i) += tempr;
        D(i + 1) += tempi;
    };
    // The butterflies of one block length are independent of each other:
    // while the blocks are short, they run block after block (through the
    // memory in order) with the twiddle factors of the recurrence taken
    // from a table, and give the same values as running them factor after
    // factor, as the long blocks do.
    constexpr long kShortBlock = 4096;
    std::vector<double> twiddle;
    long mmax = 2;
    while (n > mmax) {
        const long istep = mmax << 1;
        const double theta = 6.28318530717959 / static_cast<double>(sign * mmax);
        double wtemp = std::sin(0.5 * theta);
        const double wpr = -2.0 * wtemp * wtemp, wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        if (mmax <= kShortBlock) {
            twiddle.resize(static_cast<size_t>(mmax));
            for (long m = 1; m < mmax; m += 2) {
                twiddle[m - 1] = wr;
                twiddle[m] = wi;
                // wtemp keeps the old wr, which the next line still needs for wi.
                wr = (wtemp = wr) * wpr - wi * wpi + wr;
                wi = wi * wpr + wtemp * wpi + wi;
            }
            for (long block = 0; block < n; block += istep)
                for (long m = 1; m < mmax; m += 2)
                    butterfly(block + m, mmax, twiddle[m - 1], twiddle[m]);
        } else {
            for (long m = 1; m < mmax; m += 2) {
                for (long i = m; i <= n; i += istep)
                    butterfly(i, mmax, wr, wi);
                wr = (wtemp = wr) * wpr - wi * wpi + wr;
                wi = wi * wpr + wtemp * wpi + wi;
            }
        }
        mmax = istep;
    }
}

// Works on the reals as half complex values and separates or rejoins the two interleaved halves.
// In the packed result data[0] is frequency zero and data[1] the highest one, both real; the
// others follow as real and imaginary pairs. Forward and inverse together multiply the data by
// half.
void histo_realft(float *data, int half, int sign)
{
    auto D = [data](long i) -> float & { return data[i - 1]; };
    const long n = 2L * half;
    const float c1 = 0.5f;
    float c2;
    double theta = 3.141592653589795 / static_cast<double>(half);
    if (sign == 1) {
        c2 = -0.5f;
        histo_four1(data, half, 1);
    } else {
        c2 = 0.5f;
        theta = -theta;
    }
    double wtemp = std::sin(0.5 * theta);
    const double wpr = -2.0 * wtemp * wtemp, wpi = std::sin(theta);
    double wr = 1.0 + wpr, wi = wpi;
    const long np3 = n + 3;
    for (long i = 2; i <= (n >> 2); ++i) {
        // A frequency and its mirror are done together: with half = 8, i = 2 takes places 3, 4
        // with 15, 16, and i = 4 takes 7, 8 with 11, 12. Places 9 and 10 mirror themselves and
        // would not change, so the loop leaves them out.
        const long i1 = i + i - 1, i2 = 1 + i1, i3 = np3 - i2, i4 = 1 + i3;
        const float h1r = c1 * (D(i1) + D(i3));
        const float h1i = c1 * (D(i2) - D(i4));
        const float h2r = -c2 * (D(i2) + D(i4));
        const float h2i = c2 * (D(i1) - D(i3));
        D(i1) = static_cast<float>(h1r + wr * h2r - wi * h2i);
        D(i2) = static_cast<float>(h1i + wr * h2i + wi * h2r);
        D(i3) = static_cast<float>(h1r - wr * h2r + wi * h2i);
        D(i4) = static_cast<float>(-h1i + wr * h2i + wi * h2r);
        wr = (wtemp = wr) * wpr - wi * wpi + wr;
        wi = wi * wpr + wtemp * wpi + wi;
    }
    if (sign == 1) {
        const float h1r = D(1);
        D(1) = h1r + D(2);
        D(2) = h1r - D(2);
    } else {
        const float h1r = D(1);
        D(1) = c1 * (h1r + D(2));
        D(2) = c1 * (h1r - D(2));
        histo_four1(data, half, -1);
    }
}

// The weight at j is (1 - (w j / m)^2) / h, cut off at zero. With w = 8 and m = 64 it is 0.75 / 32
// at j = 4 and 0 from j = 8 on. It falls as j grows, so k stays 0 once it gets there.
void histo_damping(float w, int m, float *f)
{
    const int h = m / 2;
    const float c = static_cast<float>(static_cast<double>(w / static_cast<float>(m)) *
                                       static_cast<double>(w / static_cast<float>(m)));
    float k = 1;
    for (int j = 1; j <= h - 1; ++j) {
        if (k != 0) {
            const double v = (1.0 - static_cast<double>(c) * static_cast<double>(j) * j) / h;
            k = v > 0 ? static_cast<float>(v) : 0.0f;
        }
        f[j] = k;
    }
    const double top = (1.0 - 0.25 * static_cast<double>(w) * w) / h;
    f[h] = top > 0 ? static_cast<float>(top) : 0.0f;
}

void histo_smoo(const float *, float *y, const int *np, const float *wp, const int *mp)
{
    const int n = *np, m = *mp, h = m / 2;
    const float y1 = y[0], yn = y[n - 1];
    const float r = static_cast<float>(1.0 / (n - 1));
    // Takes away the line through the first and last points, so that the data meets the zero
    // padding without a jump: 2, 5, 6 becomes 0, 1, 0. The divisor n - 1 requires at least two
    // points.
    for (int i = 1; i <= n; ++i)
        y[i - 1] -= ((n - i) * y1 + (i - 1) * yn) * r;
    for (int i = n; i < m; ++i)
        y[i] = 0;
    histo_realft(y, h, 1);
    // Frequency zero is not damped; it gets only the scaling that the inverse transform leaves
    // out.
    y[0] /= static_cast<float>(h);
    std::vector<float> f(static_cast<size_t>(h) + 1);
    histo_damping(*wp, m, f.data());
    for (int j = 1; j <= h - 1; ++j) {
        y[2 * j] *= f[j];
        y[2 * j + 1] *= f[j];
    }
    y[1] *= f[h];
    histo_realft(y, h, -1);
    for (int i = 1; i <= n; ++i)
        y[i - 1] += ((n - i) * y1 + (i - 1) * yn) * r;
}

void smoo_histo(float *window)
{
    float w = *window;
    try {
        fitcore::Points pts;
        for (int c = 0; c < ARD_MAXCURVES; ++c) {
            const int count = fitcore::count_of(c);
            if (!is_a_curve(c, windownum) || count <= 2)
                continue;
            // The lowered window also holds for the curves after this one: with a window of 10, a
            // curve of 9 points sets it to 4 for the rest of the run. As count is at least 3, this
            // never makes it 0.
            if (w > count / 2) {
                w = static_cast<float>(count / 2);
                *window = w;
            }
            if (w == 0) {
                drop_run();
                return;
            }
            const int m = Ard_fft_padded_length(w, count);
            // Needed for each curve: smooth_points may have moved the arrays away, and leftover
            // points would merge into the next curve.
            pts.clear();
            fitcore::collect(c, pts);
            if (!smooth_points(pts, w, m, c))
                break;
        }
    } catch (const std::bad_alloc &) {
        fitcore::out_of_memory();
    }
    fitcore::show_all();
}

void smoo_histo_all(float *window)
{
    long total = 0;
    const int source = fitcore::visible_sources(&total);
    if (total < 2)
        return;
    if (*window > total / 2)
        *window = static_cast<float>(total / 2);
    if (*window == 0)
        return;
    try {
        const int m = Ard_fft_padded_length(*window, total);
        fitcore::Points pts;
        // pts is not cleared between curves, so their points pile up into one set, which
        // smooth_points then sorts as a whole.
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            if (is_a_curve(c, windownum))
                fitcore::collect(c, pts);
        smooth_points(pts, *window, m, source);
    } catch (const std::bad_alloc &) {
        fitcore::out_of_memory();
    }
    fitcore::show_all();
}
