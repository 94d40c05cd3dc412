// Angles, drawing order, ground level and the fitted parallel projection of
// the 3-D view.
#include "model/view3d_projection.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <cstdlib>

namespace {

// Turns a window's 3-D settings into numbers ready for drawing. set_method3D normalises the
// angles, has get_minmax3D find the value range, places the ground level in it and derives the
// drawing order. proj_persp3D fills the projection terms, scales and offsets of a View3D, and
// proj_trdnot and proj_trd read them, so it must run before points are projected and again after
// the image size or an angle changes. The value range is kept in the window's RealComputedSurface
// and reused by later calls.
constexpr float kMissing = -8421.0f;

bool valid_window(int w) { return w >= 0 && w < 12; }

// Lowers *lo and raises *hi to the extremes of the n values that are
// defined (neither -8421 nor NaN), as a scan one value at a time with
// strict comparisons leaves them: four values a step on vectors, each lane
// with its own extremes; equal values are the same number but for the
// sign of a zero, which is then taken from the first zero met.
void defined_extremes(const float *values, long n, float *lo, float *hi)
{
    using f4 = float __attribute__((vector_size(16)));
    using i4 = int32_t __attribute__((vector_size(16)));
    const float l0 = *lo, h0 = *hi;
    const f4 undefined = {kMissing, kMissing, kMissing, kMissing};
    const f4 high_start = {h0, h0, h0, h0}, low_start = {l0, l0, l0, l0};
    f4 mn = low_start, mx = high_start;
    auto step = [&](f4 v) {
        // NaN differs from itself, so v == v is false in its lanes. Undefined lanes are then
        // replaced by the starting extremes, which leave mn and mx as they are.
        const i4 defined = (v == v) & (v != undefined);
        const f4 low = defined ? v : low_start, high = defined ? v : high_start;
        mn = low < mn ? low : mn;
        mx = high > mx ? high : mx;
    };
    long k = 0;
    for (; k + 4 <= n; k += 4) {
        f4 v;
        std::memcpy(&v, values + k, sizeof v);
        step(v);
    }
    if (k < n) {
        f4 v = undefined;   // lanes past the end count as undefined
        std::memcpy(&v, values + k, sizeof(float) * static_cast<size_t>(n - k));
        step(v);
    }
    float l = l0, h = h0;
    for (int lane = 0; lane < 4; ++lane) {
        l = mn[lane] < l ? mn[lane] : l;
        h = mx[lane] > h ? mx[lane] : h;
    }
    // Lanes meet values out of order, and 0.0 equals -0.0, so the sign of a zero extreme may come
    // from a later zero. A starting extreme that was itself zero needs no rescan: strict
    // comparisons would have kept it.
    if ((l == 0.0f && l0 != 0.0f) || (h == 0.0f && h0 != 0.0f))
        for (long q = 0; q < n; ++q)
            if (values[q] == 0.0f) {
                if (l == 0.0f && l0 != 0.0f)
                    l = values[q];
                if (h == 0.0f && h0 != 0.0f)
                    h = values[q];
                break;
            }
    *lo = l;
    *hi = h;
}

}  // namespace

float normalise_angle3D(double degrees)
{
    if (!std::isfinite(degrees))
        return 30.0f;
    float a = static_cast<float>(degrees);
    // A finite double such as 1e300 can become infinite as a float, hence the second test.
    if (!std::isfinite(a))
        return 30.0f;
    // fmod is exact: a - trunc(a / 360) * 360 without an integer that
    // could overflow.
    if (a > 360.0f || a < -360.0f)
        a = static_cast<float>(std::fmod(static_cast<double>(a), 360.0));
    // At this point a lies in -360..360, so a single turn is enough: 270 becomes -90 and 360
    // becomes 0. Both ends are kept, so -540 leaves fmod as -180 and stays there.
    if (a > 180.0f)
        a -= 360.0f;
    if (a < -180.0f)
        a += 360.0f;
    return a;
}

int order_from_angles3D(float up_down, float right_left)
{
    const float R = right_left;
    int order;
    // Each quarter includes its lower bound and excludes its upper one: -45 gives 0, 45 gives 1
    // and -135 gives 3. Order 2 takes the rest, from 135 through 180 and from -180 up to -135.
    if (R >= -45.0f && R < 45.0f)
        order = 0;
    else if (R >= 45.0f && R < 135.0f)
        order = 1;
    else if (R >= -135.0f && R < -45.0f)
        order = 3;
    else
        order = 2;
    const bool level = up_down >= -90.0f && up_down <= 90.0f;
    if (level)
        return order;
    // Upside down: the same grid axis walked the other way, so the painting
    // still runs from the back to the front.
    static constexpr int kReversed[4] = {2, 3, 0, 1};
    // The opposite order is two places on: with right_left 0, an up_down of 120 turns order 0 into
    // 2.
    return kReversed[order];
}

void get_minmax3D(int window, float *middle)
{
    *middle = 0.0f;
    if (!valid_window(window))
        return;
    ComputedSurface &s = RealComputedSurface[window];
    // A range that is already known is used without a scan. A surface whose defined values are all
    // equal stores equal ends, so it is scanned again at each call.
    if (s.value_low != s.value_high) {
        *middle = (s.value_low + s.value_high) / 2.0f;
        return;
    }
    // The ends start inverted, so that the first defined value replaces both.
    float lo = 3.4028235e38f, hi = -3.4028235e38f;
    if (s.values && s.columns > 0 && s.rows > 0)
        defined_extremes(s.values, static_cast<long>(s.columns) * s.rows, &lo, &hi);
    // Stored even when no value was defined. The inverted ends then differ, so later calls take
    // the early return, where they cancel to a middle of 0.
    s.value_low = lo;
    s.value_high = hi;
    *middle = lo <= hi ? lo / 2.0f + hi / 2.0f : 0.0f;
}

void set_method3D(int window, double up_down, double right_left, double ground, View3D *v)
{
    v->up_down = normalise_angle3D(up_down);
    v->right_left = normalise_angle3D(right_left);
    float middle = 0.0f;
    // Must come before the clamping below, which reads the value_low and value_high that this call
    // may fill in.
    get_minmax3D(window, &middle);
    v->ground = middle;
    if (valid_window(window) && std::isfinite(ground) && static_cast<float>(ground) != kMissing) {
        const ComputedSurface &s = RealComputedSurface[window];
        // A constant or wholly undefined surface has no range to clamp into and keeps the middle.
        // With a range of 10..50, a ground of 70 becomes 50, and -8421 gives 30.
        if (s.value_low != s.value_high && s.value_low <= s.value_high) {
            float g = static_cast<float>(ground);
            if (g < s.value_low)
                g = s.value_low;
            if (g > s.value_high)
                g = s.value_high;
            v->ground = g;
        }
    }
    v->order = order_from_angles3D(v->up_down, v->right_left);
}

void proj_trdnot(double x, double y, double z, float *column, float *row, const View3D *v)
{
    const double fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    const double* p = v->proj;   // cos R, cos U, sin R, sin U, sin U sin R, cos R sin U
    const double X = (fx * p[0] - fy * p[2] + 1.0) * v->scale_x + v->offset_x;
    // Rows count downward from the top of the image, so the upward height is taken from
    // image_height; while cos U is positive, a larger z gives a smaller row.
    const double Y = v->image_height - (fz * p[1] - fx * p[4] - fy * p[5] + 1.0) * v->scale_y - v->offset_y;
    *column = static_cast<float>(X);
    *row = static_cast<float>(Y);
}

int proj_trd(double x, double y, double z, int *column, int *row, const View3D *v)
{
    const double fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    const double* p = v->proj;
    const double X = (fx * p[0] - fy * p[2] + 1.0) * v->scale_x + v->offset_x + 0.5;
    const double Y =
        v->image_height - (fz * p[1] - fx * p[4] - fy * p[5] + 1.0) * v->scale_y - v->offset_y + 0.5;
    // A point beyond the int range (or not a number) lies outside.
    auto to_int = [](double d, bool *ok) {
        // Written as a negated test so that NaN fails it too and ends as INT_MIN. Converting such
        // a value straight to int would be undefined.
        if (!(d > INT_MIN && d < INT_MAX)) {
            *ok = false;
            return d > 0 ? INT_MAX : INT_MIN;
        }
        return static_cast<int>(d);
    };
    bool ok = true;
    *column = to_int(X, &ok);
    *row = to_int(Y, &ok);
    return ok && *column >= 0 && *column < v->image_width && *row >= 0 && *row < v->image_height;
}

void proj_persp3D(double right_left, double up_down, View3D *v)
{
    v->right_left = static_cast<float>(right_left);
    v->up_down = static_cast<float>(up_down);
    // Taken from the stored floats, not the double arguments, so the terms match the angles kept
    // in the record.
    const double R = v->right_left * CPI, U = v->up_down * CPI;
    v->proj[0] = std::cos(R);
    v->proj[1] = std::cos(U);
    v->proj[2] = std::sin(R);
    v->proj[3] = std::sin(U);
    v->proj[4] = v->proj[3] * v->proj[2];
    v->proj[5] = v->proj[0] * v->proj[3];
    const int W = v->image_width, H = v->image_height;
    // A provisional scale with no offset, used only to measure how far the turned cube reaches;
    // the final values replace it below.
    v->scale_x = static_cast<float>(W / 2);
    v->scale_y = static_cast<float>(H / 2);
    v->offset_x = v->offset_y = 0.0f;
    float X0, Y0;
    proj_trdnot(0, 0, 0, &X0, &Y0, v);
    float minx = X0, maxx = X0, miny = Y0, maxy = Y0;
    // Twenty-one steps of 0.1 take each axis from -1 to about 1. The projection is linear, so the
    // extremes come from the cube's corners.
    float x = -1.0f;
    for (int i = 0; i < 21; ++i, x += 0.1f) {
        float y = -1.0f;
        for (int j = 0; j < 21; ++j, y += 0.1f) {
            float z = -1.0f;
            for (int k = 0; k < 21; ++k, z += 0.1f) {
                float X, Y;
                proj_trdnot(x, y, z, &X, &Y, v);
                minx = X < minx ? X : minx;
                maxx = X > maxx ? X : maxx;
                miny = Y < miny ? Y : miny;
                maxy = Y > maxy ? Y : maxy;
            }
        }
    }
    // Stretches the measured extent to the full image; an empty extent gives 1 instead of a
    // division by zero.
    const float ky = maxy > miny ? static_cast<float>(H / static_cast<double>(maxy - miny)) : 1.0f;
    const float kx = maxx > minx ? static_cast<float>(W / static_cast<double>(maxx - minx)) : 1.0f;
    v->scale_y = static_cast<float>((H / 2) * static_cast<double>(ky));
    v->scale_x = static_cast<float>((W / 2) * static_cast<double>(kx));
    // Puts the cube's centre back in the middle of the image. With W 400, right_left 45 and
    // up_down 0, the extent is about 565.7 and kx 0.707, so scale_x is 141.4, offset_x 58.6 and
    // the centre column 200.
    v->offset_x = static_cast<float>(W / 2 - static_cast<double>(kx) * X0);
    v->offset_y = static_cast<float>(H / 2 - static_cast<double>(ky) * Y0);
}

// Angles are only checked for being finite here; bringing them into -180..180 is left to
// set_method3D.
void sanitize_view3D(View3D *v)
{
    auto finite_or = [](float &f, float fallback) {
        if (!std::isfinite(f))
            f = fallback;
    };
    finite_or(v->up_down, 30.0f);
    finite_or(v->right_left, 30.0f);
    finite_or(v->stretch, 2.0f);
    finite_or(v->shift, 0.0f);
    finite_or(v->ground, kGroundMiddle);
    if (v->grid_color < 0 || v->grid_color > 17) {
        // The sign is dropped and the rest taken modulo 16, except that 16 itself survives: 40
        // gives 8, -3 gives 3, -16 gives 16 and 32 gives 0.
        const long c = std::labs(static_cast<long>(v->grid_color));
        v->grid_color = c == 16 ? 16 : static_cast<int>(c % 16);
    }
    if (v->grid_size < 1 || v->grid_size > 500)
        v->grid_size = 20;
    if (v->grid_thickness < 1)
        v->grid_thickness = 1;
    if (v->grid_thickness > 100)
        v->grid_thickness = 100;
    // The order is only brought into range, not worked out again from the angles.
    if (v->order < 0 || v->order > 3)
        v->order = 0;
}
