// The box passes of point_box.h, four points at a time where SSE is there.
//
// The minimum and maximum instructions return their second operand unless
// the first is strictly smaller (larger), which is the rule of the scalar
// loops, with skipped values turned into NaN. Each lane keeps its own box,
// and the lanes are joined at the end: the smallest of a set of values is
// the same whatever the order, except that -0 and +0 compare equal and the
// first met would stay. A box that ends on a zero therefore takes the
// first zero met.
#include "draw/point_box.h"

#include "model/limits.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline void keep_smaller(float v, float &kept)
{
    if (v < kept)
        kept = v;
}
inline void keep_larger(float v, float &kept)
{
    if (v > kept)
        kept = v;
}

void coordinates_one_by_one(const float *X, const float *Y, long n, float box[4], int stride = 1)
{
    float b[4] = {box[0], box[1], box[2], box[3]};
    for (long i = 0; i < n; i += stride) {
        const float x = X[i], y = Y[i];
        if (x != ARD_MISSING) {
            keep_smaller(x, b[0]);
            keep_larger(x, b[2]);
        }
        if (y != ARD_MISSING) {
            keep_smaller(y, b[1]);
            keep_larger(y, b[3]);
        }
    }
    for (int k = 0; k < 4; ++k)
        box[k] = b[k];
}

// Every point but one whose X and Y are both missing, and with FiniteOnly
// only those whose X and Y are both finite.
template <bool FiniteOnly>
void points_one_by_one(const float *X, const float *Y, long n, float box[4], int stride = 1)
{
    float b[4] = {box[0], box[1], box[2], box[3]};
    for (long i = 0; i < n; i += stride) {
        const float x = X[i], y = Y[i];
        if (x == ARD_MISSING && y == ARD_MISSING)
            continue;
        if (FiniteOnly && (!std::isfinite(x) || !std::isfinite(y)))
            continue;
        keep_smaller(x, b[0]);
        keep_larger(x, b[2]);
        keep_smaller(y, b[1]);
        keep_larger(y, b[3]);
    }
    for (int k = 0; k < 4; ++k)
        box[k] = b[k];
}

#if defined(__SSE2__)

// The lanes' boxes joined, lane 0 first, by keep_smaller or keep_larger.
template <class Keep>
float join(__m128 v, Keep keep)
{
    alignas(16) float l[4];
    _mm_store_ps(l, v);
    float kept = l[0];
    for (int k = 1; k < 4; ++k)
        keep(l[k], kept);
    return kept;
}

// The four lanes' boxes; take() widens them by x and y, where a NaN lane
// changes nothing.
struct LaneBox {
    __m128 xmin, ymin, xmax, ymax;
    void take(__m128 x, __m128 y)
    {
        xmin = _mm_min_ps(x, xmin);
        xmax = _mm_max_ps(x, xmax);
        ymin = _mm_min_ps(y, ymin);
        ymax = _mm_max_ps(y, ymax);
    }
};

// v with NaN in the lanes of mask.
inline __m128 nan_where(__m128 mask, __m128 v)
{
    return _mm_or_ps(_mm_and_ps(mask, _mm_set1_ps(std::numeric_limits<float>::quiet_NaN())), _mm_andnot_ps(mask, v));
}

// Runs the four-lane pass `lanes` over the whole fours of the points and
// the rest one by one (all of them one by one when stride is not 1);
// first_zero(V, W, n) gives the first zero of V that the rule counts (W
// holds the other coordinate of each point).
template <class Lanes, class OneByOne, class FirstZero>
void widen(const float *X, const float *Y, long n, float box[4], int stride, Lanes lanes, OneByOne one_by_one,
           FirstZero first_zero)
{
    if (stride != 1 || n < 4) {
        one_by_one(X, Y, n, box, stride);
        return;
    }
    const long whole = n & ~3L;
    LaneBox l{_mm_set1_ps(box[0]), _mm_set1_ps(box[1]), _mm_set1_ps(box[2]), _mm_set1_ps(box[3])};
    for (long i = 0; i < whole; i += 4)
        lanes(_mm_loadu_ps(X + i), _mm_loadu_ps(Y + i), l);
    float b[4] = {join(l.xmin, keep_smaller), join(l.ymin, keep_smaller), join(l.xmax, keep_larger),
                  join(l.ymax, keep_larger)};
    one_by_one(X + whole, Y + whole, n - whole, b, 1);
    for (int k = 0; k < 4; ++k) {
        // A zero: the one kept before the points when it was one, else the
        // first zero that counted.
        if (b[k] == 0 && box[k] != 0)
            b[k] = first_zero(k % 2 ? Y : X, k % 2 ? X : Y, n);
        else if (b[k] == 0)
            b[k] = box[k];
    }
    for (int k = 0; k < 4; ++k)
        box[k] = b[k];
}

// The first zero of V (for passes where every zero counts).
float first_zero_of(const float *V, const float *, long count)
{
    long i = 0;
    while (i < count - 1 && V[i] != 0)
        ++i;
    return V[i];
}

#endif

}  // namespace

void widen_box_by_coordinates(const float *X, const float *Y, long n, float box[4], int stride)
{
#if defined(__SSE2__)
    const __m128 missing = _mm_set1_ps(ARD_MISSING);
    auto lanes = [&](__m128 x, __m128 y, LaneBox &l) {
        // A missing coordinate becomes NaN, which changes nothing.
        l.take(nan_where(_mm_cmpeq_ps(x, missing), x), nan_where(_mm_cmpeq_ps(y, missing), y));
    };
    widen(X, Y, n, box, stride, lanes, coordinates_one_by_one, first_zero_of);
#else
    coordinates_one_by_one(X, Y, n, box, stride);
#endif
}

void widen_box_by_finite_points(const float *X, const float *Y, long n, float box[4], int stride)
{
#if defined(__SSE2__)
    const __m128 missing = _mm_set1_ps(ARD_MISSING);
    const __m128 zero = _mm_setzero_ps();
    auto lanes = [&](__m128 x, __m128 y, LaneBox &l) {
        // x - x is 0 for a finite x, NaN for an infinite or NaN one.
        const __m128 finite = _mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(x, x), zero), _mm_cmpeq_ps(_mm_sub_ps(y, y), zero));
        const __m128 both_missing = _mm_and_ps(_mm_cmpeq_ps(x, missing), _mm_cmpeq_ps(y, missing));
        const __m128 skip = _mm_or_ps(both_missing, _mm_xor_ps(finite, _mm_cmpeq_ps(zero, zero)));
        l.take(nan_where(skip, x), nan_where(skip, y));
    };
    auto first_zero = [](const float *V, const float *W, long count) {
        long i = 0;
        while (i < count - 1 && !(V[i] == 0 && std::isfinite(W[i])))
            ++i;
        return V[i];
    };
    widen(X, Y, n, box, stride, lanes, points_one_by_one<true>, first_zero);
#else
    points_one_by_one<true>(X, Y, n, box, stride);
#endif
}

void widen_box_by_points(const float *X, const float *Y, long n, float box[4], int stride)
{
#if defined(__SSE2__)
    const __m128 missing = _mm_set1_ps(ARD_MISSING);
    auto lanes = [&](__m128 x, __m128 y, LaneBox &l) {
        const __m128 skip = _mm_and_ps(_mm_cmpeq_ps(x, missing), _mm_cmpeq_ps(y, missing));
        l.take(nan_where(skip, x), nan_where(skip, y));
    };
    // A zero is never missing, so its point counts.
    widen(X, Y, n, box, stride, lanes, points_one_by_one<false>, first_zero_of);
#else
    points_one_by_one<false>(X, Y, n, box, stride);
#endif
}
